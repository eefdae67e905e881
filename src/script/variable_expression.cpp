// The variable expression: a reference and what follows it (an assignment, a
// member call, a member name without a call, or nothing).
#include "app/error.h"
#include "script/current_line.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

namespace script {

// variable-expression -> reference [ '=' expression | member [ '(' arguments ')' ] | '(' arguments ')' ]
// Assignment nests to the right: a = b = 3 stores 3 in both.
void Interpreter::variableExpression(ScriptValue& result) {
    currentLine = cursor_->line;
    Variable* variable = variableReference();
    // The element stays where it is while the rest is evaluated (variable.h).
    ScriptValue& element = *variable->current;
    if (at(kAssign)) {
        advance();
        expression(result);
        assign(element, result);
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
        ScriptValue arguments[kMaxArguments];
        readArguments(arguments);
        app::raiseError(messages::kFunctionsUnsupported);
    }
    result = element;
}

// The arguments are evaluated left to right before the element is checked
// for an object; the result is a copy of what the member filled.
void Interpreter::memberCall(ScriptValue& element, const char* member, ScriptValue& result) {
    ScriptValue arguments[kMaxArguments];
    const int argumentCount = readArguments(arguments);
    expect(kCloseParen);
    if (!element.isObject()) app::raiseError(messages::kNotAnObject, currentLine);
    ScriptValue memberResult;
    result = element.object()->callMember(memberResult, member, argumentCount, arguments);
}

// '(' { expression [ ',' ] }, at most 32 expressions, up to the ')' (which
// is left for the caller). A missing ',' between two arguments is no error.
int Interpreter::readArguments(ScriptValue* arguments) {
    advance();
    int count = 0;
    while (cursor_ != nullptr && cursor_->kind != kCloseParen) {
        expression(arguments[count]);
        if (at(kComma)) advance();
        if (++count == kMaxArguments) break;
    }
    return count;
}

}  // namespace script
