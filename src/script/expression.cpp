// Expressions, evaluated while they are parsed. Levels, tightest first:
//   1 primary: literals, variables, ( expression ), unary - and !, functions, declarations
//   2 term:        * / %              left to right
//   3 additive:    + -                left to right
//   4 comparison:  == < > <= >= !=    left to right, 1 or 0
//   5 andLevel:    &                  left to right, on integers
//   6 conditional: ? :                one, not chainable
//   7 expression:  | ^                left to right, one level, on integers
// Every level receives its already evaluated left operand in value and
// leaves its result there; right operands are read with primary, so unary
// operators and functions take one operand, not an expression. Levels 2 to 5
// are one precedence-climbing loop over the level table of operator_levels.h.
#include "base/error.h"
#include "script/binary_operators.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/token_walk.h"
#include "script/nesting.h"
#include "script/operator_levels.h"
#include "script/script_messages.h"

namespace script {

// Folded into their callers.
#define VK_HOT_INLINE [[gnu::always_inline]] inline

// The operators after an expression's first operand and its binary levels
// (expression itself is in expression_fast_path.h): the rest of a
// conditional, then the '|' level.
void TokenWalk::operators(ScriptValue& result) {
    if (at(kQuestion)) alternatives(result);
    if (at(kBar) || at(kCaret)) orLevel(result);
}

void TokenWalk::raiseMissingSemicolon() const {
    base::raiseError(messages::kExpectedSemicolonInExpression, state_.line);
}

// { ('|' | '^') conditional }: one level, left to right, on integers.
void TokenWalk::orLevel(ScriptValue& result) {
    while (at(kBar) || at(kCaret)) {
        const bool isOr = cursor_->kind == kBar;
        advance();
        ScriptValue right;
        operand(right);
        conditional(right);
        applyOr(isOr, result, right, state_.line);
    }
}

// conditional -> andLevel [ '?' andLevel [ ':' andLevel ] ]
VK_HOT_INLINE void TokenWalk::conditional(ScriptValue& value) {
    andLevel(value);
    if (at(kQuestion)) alternatives(value);
}

// andLevel -> comparison { '&' comparison }
VK_HOT_INLINE void TokenWalk::andLevel(ScriptValue& value) {
    if (operatorUpTo(cursor_, kAndLevel)) binaryLevels(value, kAndLevel);
}

// '?' andLevel [ ':' andLevel ], the condition in value. It is compared with
// 0 exactly. The alternative not taken is passed over: the true one like a
// statement (up to the ':'), the false one as far as it would have been read.
void TokenWalk::alternatives(ScriptValue& value) {
    advance();
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, state_.line);
    if (value.number() == 0.0f) {
        skipStatement();
        if (at(kColon)) {
            advance();
            operand(value);
            andLevel(value);
        }
        return;
    }
    operand(value);
    andLevel(value);
    if (at(kColon)) {
        advance();
        skipAlternative();
    }
}

// The binary levels 2 (term) to maxLevel, at most 5 (andLevel), each left to
// right, by precedence climbing: an operator's right operand is a primary
// with the tighter levels applied to it, exactly as the nested levels
//   andLevel   -> comparison { '&' comparison }
//   comparison -> additive { relation additive }
//   additive   -> term { ('+' | '-') term }
//   term       -> primary { ('*' | '/' | '%') primary }
// read it, in the same order, with the same checks.
void TokenWalk::binaryLevels(ScriptValue& value, int maxLevel) {
    for (;;) {
        const int level = operatorLevel(cursor_);
        if (level == kNoOperator || level > maxLevel) return;
        const std::int32_t kind = cursor_->kind;
        advance();
        ScriptValue right;
        operand(right);
        if (level > kTermLevel && operatorUpTo(cursor_, level - 1)) binaryLevels(right, level - 1);
        applyBinary(kind, value, right, state_.line);
    }
}

// primary -> number | string | variable-expression | '(' expression ')'
//          | '-' primary | '!' primary | function primary | pow '(' primary ',' primary ')'
//          | e | pi | declaration
void TokenWalk::primary(ScriptValue& result) {
    if (atEnd()) base::raiseError(messages::kExpectedSomethingMore, state_.line);
    const Token* token = cursor_;
    if (token->kind == kVariable) {
        variableExpression(result);
        return;
    }
    advance();
    switch (token->kind) {
        case kConstant:
            result.makeNumber(token->number);
            return;
        case kStringLiteral:
            result.makeString(token->text);
            return;
        case kOpenParen:
            expression(result);
            expect(kCloseParen);
            return;
        case kFloatType:
            declareTyped(ScriptValue::ofNumber(0.0f), result);
            return;
        case kStringType:
            declareTyped(ScriptValue::ofString(""), result);
            return;
        default:
            break;
    }
    if (token->kind >= kFirstClass && token->kind - kFirstClass < classCount()) {
        declareObjects(token->kind - kFirstClass, result);
    } else if (takesOperands(token->kind)) {
        operatorWithOperands(token->kind, result);
    } else {
        base::raiseError(messages::kUnknownTokenKind, state_.line, token->kind);
    }
}

// Unary '-' and '!' and the built-in functions: each operand is one level deeper.
void TokenWalk::operatorWithOperands(std::int32_t kind, ScriptValue& result) {
    const NestingStep step(expressionDepth_);
    if (step.tooDeep()) raiseTooDeep();
    if (kind == kMinus) {
        result.makeNumber(-numberOperand());
    } else if (kind == kBang) {
        result.makeNumber(roundToInt(numberOperand()) == 0 ? 1.0f : 0.0f);
    } else {
        builtInFunction(kind, result);
    }
}

void TokenWalk::raiseTooDeep() const { base::raiseError(messages::kTooDeep, state_.line); }

// A primary that must be a number.
float TokenWalk::numberOperand() {
    ScriptValue value;
    operand(value);
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, state_.line);
    return value.number();
}

void TokenWalk::raiseExpected(std::int32_t kind) const {
    base::raiseError(messages::kExpectedToken, tokenNames[kind], state_.line);
}

}  // namespace script
