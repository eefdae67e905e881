// The token walk of the two declaration forms (their first readings are the
// runtime state's).
#include "base/error.h"
#include "script/expression_fast_path.h"
#include "script/token_walk.h"
#include "script/script_messages.h"

#include <memory>
#include <utility>

namespace script {

// (float | int | String) declarator { ',' declarator }, the type already consumed.
// Each declarator is a reference, filled with initial, then read once more as
// a variable expression, so an initialiser stores only into the element named.
void TokenWalk::declareTyped(const ScriptValue& initial, ScriptValue& result) {
    for (;;) {
        const Token* declarator = cursor_;
        state_.initialiseTyped(*variableReference(), initial);
        cursor_ = declarator;
        variableExpression(result);
        if (!at(kComma)) return;
        advance();
    }
}

// Class declarator { ',' declarator }, the class name already consumed. Each
// element gets its own new instance, kept until the interpreter goes.
void TokenWalk::declareObjects(int classIndex, ScriptValue& result) {
    for (;;) {
        state_.initialiseObjects(*variableReference(), classIndex);
        if (!at(kComma)) break;
        advance();
    }
    result.makeEmpty();
}

}  // namespace script
