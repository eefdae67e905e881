// Variable references and the variable expression: a reference and what
// follows it (an assignment, a member call, a member name without a call, or nothing).
#include "base/error.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/token_walk.h"
#include "script/script_messages.h"

namespace script {

// Folded into the variable expression, which every assignment goes through.
#define VK_REFERENCE_INLINE [[gnu::always_inline]] inline

// variable [ '[' expression ']' ]
// Selects the variable's current element. A name first used with an index
// becomes a table whose highest valid index is that first index.
VK_REFERENCE_INLINE Variable* TokenWalk::readReference() {
    if (!at(kVariable)) base::raiseError(messages::kExpectedVariable, state_.line);
    Variable* variable = cursor_->variable;
    advance();
    if (!at(kOpenBracket)) {
        if (variable->kind == VariableKind::Unset) variable->kind = VariableKind::Scalar;
        if (variable->kind == VariableKind::Table) base::raiseError(messages::kBadTablePosition, state_.line);
        return variable;
    }
    advance();
    ScriptValue indexValue;
    expression(indexValue);  // most often a single operand, read on the spot
    if (!indexValue.isNumber()) base::raiseError(messages::kUnknownError, state_.line);
    const std::int32_t index = truncateToInt(indexValue.number());
    if (variable->kind == VariableKind::Unset) {
        variable->kind = VariableKind::Table;
        variable->size = std::int64_t{index} + 1;
    }
    if (variable->kind == VariableKind::Scalar) base::raiseError(messages::kScalarAsArray, state_.line);
    if (index < 0 || index >= variable->size) base::raiseError(messages::kBadTablePosition, state_.line);
    // A table's storage already holds every valid index (variable.h).
    variable->current = index < variable->elements.count() ? &variable->elements.at(index) : &variable->element(index);
    expect(kCloseBracket);
    return variable;
}

Variable* TokenWalk::variableReference() { return readReference(); }

// variable-expression -> reference [ '=' expression | member [ '(' arguments ')' ] | '(' arguments ')' ]
// Assignment nests to the right: a = b = 3 stores 3 in both.
void TokenWalk::variableExpression(ScriptValue& result) {
    state_.line = cursor_->line;
    Variable* variable = readReference();
    // The element stays where it is while the rest is evaluated (variable.h).
    Element& element = *variable->current;
    if (at(kAssign)) {
        advance();
        expression(result);
        state_.assign(element, result);
        return;
    }
    if (at(kMember)) {
        const char* member = cursor_->text;
        advance();
        if (at(kOpenParen)) {
            memberCall(element, member, result);
            return;
        }
    } else if (at(kOpenParen)) {
        rejectFunctionCall();
    }
    element.copyTo(result);
}

// A call of a plain name: its arguments are read, then it is refused. Kept
// out of line, like memberCall, so that the argument slots take stack space
// only in a call.
[[gnu::noinline]] void TokenWalk::rejectFunctionCall() {
    ScriptValue arguments[kMaxArguments];
    readArguments(arguments);
    base::raiseError(messages::kFunctionsUnsupported);
}

// The arguments are evaluated left to right before the element is checked
// for an object; the result is a copy of what the member filled.
[[gnu::noinline]] void TokenWalk::memberCall(Element& element, const char* member, ScriptValue& result) {
    ScriptValue arguments[kMaxArguments];
    const int argumentCount = readArguments(arguments);
    expect(kCloseParen);
    if (!element.isObject()) base::raiseError(messages::kNotAnObject, state_.line);
    ScriptValue memberResult;
    result = element.object()->callMember(memberResult, member, argumentCount, arguments, state_.line);
}

// '(' { expression [ ',' ] }, at most 32 expressions, up to the ')' (which
// is left for the caller). A missing ',' between two arguments is no error.
int TokenWalk::readArguments(ScriptValue* arguments) {
    advance();
    int count = 0;
    while (!atEnd() && cursor_->kind != kCloseParen) {
        expression(arguments[count]);
        if (at(kComma)) advance();
        if (++count == kMaxArguments) break;
    }
    return count;
}

}  // namespace script
