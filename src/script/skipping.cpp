// Passing over code without running it (token_skipper.h): nothing is
// evaluated, nothing is assigned, no member is called.
#include "script/token_walk.h"
#include "script/token_skipper.h"

namespace script {

void TokenWalk::skipStatement() { cursor_ = statementEnd(cursor_); }

// The false alternative of a conditional whose condition held: as far as it
// would have been read on the false path. The ';' or ')' after it stays for
// the enclosing reader.
void TokenWalk::skipAlternative() {
    cursor_ = TokenSkipper(classCount(), state_.line, expressionDepth_).alternativeEnd(cursor_);
}

}  // namespace script
