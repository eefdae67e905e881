// Statements: ';', if, while, blocks and expression statements. A branch or
// body that does not run is passed over with skipStatement, whose walk the
// language's if/else pairing relies on.
#include "base/error.h"
#include "script/conversions.h"
#include "script/current_line.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

namespace script {

void Interpreter::statement(ScriptValue& result) {
    if (atEnd()) {
        result.makeEmpty();
        return;
    }
    currentLine = cursor_->line;
    switch (cursor_->kind) {
        case kSemicolon:
            advance();
            result.makeEmpty();
            return;
        case kIf: ifStatement(result); return;
        case kWhile: whileStatement(result); return;
        case kOpenBrace: block(result); return;
        default: expressionStatement(result); return;
    }
}

// '(' expression ')', the expression a number.
float Interpreter::condition() {
    expect(kOpenParen);
    ScriptValue value;
    expression(value);
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, currentLine);
    expect(kCloseParen);
    return value.number();
}

// if ( expression ) statement [ else statement ]
// The condition is truncated toward zero: 0.5 and -0.9 are false.
void Interpreter::ifStatement(ScriptValue& result) {
    advance();
    if (truncateToInt(condition()) != 0) {
        statement(result);
        if (at(kElse)) {
            advance();
            skipStatement();
        }
        return;
    }
    result.makeEmpty();
    skipStatement();
    if (at(kElse)) {
        advance();
        statement(result);
    }
}

// while ( expression ) statement
// The condition and the body are read again from their tokens on every pass.
void Interpreter::whileStatement(ScriptValue& result) {
    const Token* loop = cursor_ + 1;
    result.makeEmpty();
    for (;;) {
        cursor_ = loop;
        if (truncateToInt(condition()) == 0) {
            skipStatement();
            return;
        }
        statement(result);
    }
}

// '{' { statement } '}'
void Interpreter::block(ScriptValue& result) {
    advance();
    while (!atEnd() && cursor_->kind != kCloseBrace) statement(result);
    expect(kCloseBrace);
    result.makeEmpty();
}

// expression { ',' expression } ';'
void Interpreter::expressionStatement(ScriptValue& result) {
    for (;;) {
        expression(result);
        if (at(kSemicolon)) {
            advance();
            return;
        }
        if (!at(kComma)) base::raiseError(messages::kExpectedSemicolonAfterStatement, currentLine);
        advance();
    }
}

}  // namespace script
