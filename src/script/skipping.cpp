// Passing over code without running it (token_skipper.h): nothing is
// evaluated, nothing is assigned, no member is called.
#include "script/interpreter.h"
#include "script/token_skipper.h"

namespace script {

void Interpreter::skipStatement() { cursor_ = statementEnd(cursor_); }

// The false alternative of a conditional whose condition held: as far as it
// would have been read on the false path. The ';' or ')' after it stays for
// the enclosing reader.
void Interpreter::skipAlternative() {
    cursor_ = TokenSkipper(classCount(), line_, expressionDepth_).alternativeEnd(cursor_);
}

}  // namespace script
