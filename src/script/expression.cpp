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
// operators and functions take one operand, not an expression.
#include "app/error.h"
#include "script/conversions.h"
#include "script/current_line.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

namespace script {

namespace {

void requireNumbers(const ScriptValue& left, const ScriptValue& right, const char* message) {
    if (!left.isNumber() || !right.isNumber()) app::raiseError(message, currentLine);
}

bool isRelation(std::int32_t kind) { return kind >= kEqualEqual && kind <= kNotEqual; }

bool relationHolds(std::int32_t kind, float left, float right) {
    switch (kind) {
        case kEqualEqual: return left == right;
        case kLess: return left < right;
        case kGreater: return left > right;
        case kLessEqual: return left <= right;
        case kGreaterEqual: return left >= right;
        default: return left != right;
    }
}

}  // namespace

// expression -> primary [ conditional { ('|' | '^') conditional } ]
void Interpreter::expression(ScriptValue& result) {
    if (cursor_ != nullptr) currentLine = cursor_->line;
    primary(result);
    if (cursor_ == nullptr) app::raiseError(messages::kExpectedSemicolonInExpression, currentLine);
    if (cursor_->kind == kComma || cursor_->kind == kSemicolon) return;
    conditional(result);
    while (at(kBar) || at(kCaret)) {
        const bool isOr = cursor_->kind == kBar;
        advance();
        ScriptValue right;
        primary(right);
        conditional(right);
        requireNumbers(result, right, messages::kUnknownError);
        const std::int32_t r = truncateToInt(right.number());
        const std::int32_t l = truncateToInt(result.number());
        result.makeNumber(static_cast<float>(isOr ? (r | l) : (r ^ l)));
    }
}

// conditional -> andLevel [ '?' andLevel [ ':' andLevel ] ]
// The condition is compared with 0 exactly. The alternative not taken is
// passed over: the true one like a statement (up to the ':'), the false one
// as far as it would have been read.
void Interpreter::conditional(ScriptValue& value) {
    andLevel(value);
    if (!at(kQuestion)) return;
    advance();
    if (!value.isNumber()) app::raiseError(messages::kUnknownError, currentLine);
    if (value.number() == 0.0f) {
        skipStatement();
        if (at(kColon)) {
            advance();
            primary(value);
            andLevel(value);
        }
        return;
    }
    primary(value);
    andLevel(value);
    if (at(kColon)) {
        advance();
        skipAlternative();
    }
}

// andLevel -> comparison { '&' comparison }
void Interpreter::andLevel(ScriptValue& value) {
    comparison(value);
    while (at(kAmpersand)) {
        advance();
        ScriptValue right;
        primary(right);
        comparison(right);
        requireNumbers(value, right, messages::kUnknownError);
        const std::int32_t bits = truncateToInt(right.number()) & truncateToInt(value.number());
        value.makeNumber(static_cast<float>(bits));
    }
}

// comparison -> additive { relation additive }
void Interpreter::comparison(ScriptValue& value) {
    additive(value);
    while (cursor_ != nullptr && isRelation(cursor_->kind)) {
        const std::int32_t kind = cursor_->kind;
        advance();
        ScriptValue right;
        primary(right);
        if (cursor_ != nullptr) additive(right);
        requireNumbers(value, right, messages::kNonNumericOperation);
        value.makeNumber(relationHolds(kind, value.number(), right.number()) ? 1.0f : 0.0f);
    }
}

// additive -> term { ('+' | '-') term }. Strings cannot be joined.
void Interpreter::additive(ScriptValue& value) {
    if (cursor_ != nullptr) term(value);
    while (at(kPlus) || at(kMinus)) {
        const bool isPlus = cursor_->kind == kPlus;
        advance();
        ScriptValue right;
        primary(right);
        if (cursor_ != nullptr) term(right);
        requireNumbers(value, right, messages::kNonNumericOperation);
        value.makeNumber(isPlus ? value.number() + right.number() : value.number() - right.number());
    }
}

// term -> primary { ('*' | '/' | '%') primary }
// Division and remainder by 0 leave the left operand as it is.
void Interpreter::term(ScriptValue& value) {
    while (at(kStar) || at(kSlash) || at(kPercent)) {
        const std::int32_t kind = cursor_->kind;
        advance();
        ScriptValue right;
        primary(right);
        if (kind == kSlash) {
            if (!right.isNumber()) app::raiseError(messages::kUnknownError, currentLine);
            if (right.number() == 0.0f) continue;
        }
        requireNumbers(value, right, messages::kNonNumericOperation);
        const float l = value.number();
        const float r = right.number();
        if (kind == kStar) {
            value.makeNumber(l * r);
        } else if (kind == kSlash) {
            value.makeNumber(l / r);
        } else {
            // The sign follows the dividend; by 0 the quotient truncates to 0.
            const float quotient = static_cast<float>(truncateToInt(l / r));
            value.makeNumber(l - quotient * r);
        }
    }
}

// primary -> number | string | variable-expression | '(' expression ')'
//          | '-' primary | '!' primary | function primary | pow '(' primary ',' primary ')'
//          | e | pi | declaration
void Interpreter::primary(ScriptValue& result) {
    if (cursor_ == nullptr) app::raiseError(messages::kExpectedSomethingMore, currentLine);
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
        case kMinus:
            result.makeNumber(-numberOperand());
            return;
        case kBang:
            result.makeNumber(roundToInt(numberOperand()) == 0 ? 1.0f : 0.0f);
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
    } else if (isBuiltIn(token->kind)) {
        builtInFunction(token->kind, result);
    } else {
        app::raiseError(messages::kUnknownTokenKind, currentLine, token->kind);
    }
}

// A primary that must be a number.
float Interpreter::numberOperand() {
    ScriptValue operand;
    primary(operand);
    if (!operand.isNumber()) app::raiseError(messages::kUnknownError, currentLine);
    return operand.number();
}

void Interpreter::expect(std::int32_t kind) {
    if (!at(kind)) app::raiseError(messages::kExpectedToken, tokenNames[kind], currentLine);
    advance();
}

}  // namespace script
