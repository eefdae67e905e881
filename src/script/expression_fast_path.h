// The evaluator's hottest entry points, defined inline so that every reader
// of the interpreter (statements, references, arguments) folds them in: a
// loop pass reads most of its operands and expressions through them.
// Included only by the interpreter's own sources.
#pragma once

#include "script/token_walk.h"
#include "script/nesting.h"
#include "script/operator_levels.h"

namespace script {

// primary, with its two commonest cases read on the spot: a number literal,
// and a scalar variable read on its own (exactly what variableExpression
// does for it, without the general walk).
[[gnu::always_inline]] inline void TokenWalk::operand(ScriptValue& result) {
    const Token* token = cursor_;
    if (token->kind == kConstant) {
        cursor_ = token + 1;
        result.makeNumber(token->number);
        return;
    }
    if (token->kind == kVariable) {
        if (token->variable->kind == VariableKind::Scalar && !startsVariableSuffix(token[1].kind)) {
            state_.line = token->line;
            cursor_ = token + 1;
            token->variable->current->copyTo(result);
            return;
        }
        variableExpression(result);
        return;
    }
    primary(result);
}

// expression -> primary [ conditional { ('|' | '^') conditional } ]
[[gnu::always_inline]] inline void TokenWalk::expression(ScriptValue& result) {
    if (!atEnd()) state_.line = cursor_->line;
    const NestingStep step(expressionDepth_);
    if (step.tooDeep()) raiseTooDeep();
    operand(result);
    if (atEnd()) raiseMissingSemicolon();
    // ',' and ';' are no operators: the expression is its first operand.
    if (operatorUpTo(cursor_, kAndLevel)) binaryLevels(result, kAndLevel);
    if (operatorUpTo(cursor_, kOrLevel)) operators(result);
}

}  // namespace script
