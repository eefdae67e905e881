// Passing over code without running it: nothing is evaluated, nothing is
// assigned, no member is called.
#include "base/error.h"
#include "script/interpreter.h"
#include "script/nesting.h"
#include "script/operator_levels.h"
#include "script/script_messages.h"

namespace script {

// Everything up to and including the next ';' outside braces, or one braced
// block and a ';' right after it; it stops in front of a ':' outside braces.
// Parentheses are not counted and an if with an else is not taken as a whole:
// the language's statements rely on exactly this walk.
void Interpreter::skipStatement() {
    int depth = 0;
    while (!atEnd()) {
        const std::int32_t kind = cursor_->kind;
        if (kind == kSemicolon && depth <= 0) break;
        if (kind == kColon && depth == 0) break;
        advance();
        if (kind == kOpenBrace) {
            ++depth;
        } else if (kind == kCloseBrace && --depth <= 0) {
            break;
        }
    }
    if (at(kSemicolon)) advance();
}

// The false alternative of a conditional whose condition held: as far as it
// would have been read on the false path, one primary and the operators of
// levels 2 to 5. The ';' or ')' after it stays for the enclosing reader.
void Interpreter::skipAlternative() {
    skipPrimary();
    skipOperatorsUpToAnd();
}

// The binary operators of levels 2 to 5, each with its right operand.
void Interpreter::skipOperatorsUpToAnd() {
    while (operatorUpTo(cursor_, kAndLevel)) {
        advance();
        skipPrimary();
    }
}

// The tokens expression would read, with the messages it raises for what is
// missing (an operand, a closing token), but none that depends on a value.
void Interpreter::skipExpression() {
    const NestingStep step(expressionDepth_);
    if (step.tooDeep()) raiseTooDeep();
    skipPrimary();
    if (atEnd()) base::raiseError(messages::kExpectedSemicolonInExpression, line_);
    if (cursor_->kind == kComma || cursor_->kind == kSemicolon) return;
    for (;;) {
        skipOperatorsUpToAnd();
        if (operatorLevel(cursor_) == kConditionalLevel) {
            advance();
            skipAlternative();
            if (at(kColon)) {
                advance();
                skipAlternative();
            }
        }
        if (operatorLevel(cursor_) != kOrLevel) return;
        advance();
        skipPrimary();
    }
}

void Interpreter::skipPrimary() {
    if (atEnd()) base::raiseError(messages::kExpectedSomethingMore, line_);
    const std::int32_t kind = cursor_->kind;
    if (kind == kVariable) {
        skipVariable();
        return;
    }
    advance();
    if (takesOperands(kind)) {
        skipOperands(kind);
        return;
    }
    switch (kind) {
        case kConstant:
        case kStringLiteral:
            return;
        case kOpenParen:
            skipExpression();
            expect(kCloseParen);
            return;
        case kFloatType:
        case kStringType:
            for (skipVariable(); at(kComma); skipVariable()) advance();
            return;
        default:
            break;
    }
    if (kind >= kFirstClass && kind - kFirstClass < classCount()) {
        for (skipVariable(); at(kComma); skipVariable()) advance();
    } else {
        base::raiseError(messages::kUnknownTokenKind, line_, kind);
    }
}

// The operands of unary '-' and '!' and of a built-in function, one level
// deeper, as primary reads them.
void Interpreter::skipOperands(std::int32_t kind) {
    const NestingStep step(expressionDepth_);
    if (step.tooDeep()) raiseTooDeep();
    if (kind == kE || kind == kPi) return;
    if (kind != kPow) {
        skipPrimary();
        return;
    }
    expect(kOpenParen);
    skipPrimary();
    expect(kComma);
    skipPrimary();
    expect(kCloseParen);
}

// variable [ '[' expression ']' ] [ '=' expression | member [ '(' arguments ')' ] | '(' arguments ')' ]
void Interpreter::skipVariable() {
    if (!at(kVariable)) base::raiseError(messages::kExpectedVariable, line_);
    advance();
    if (at(kOpenBracket)) {
        advance();
        skipExpression();
        expect(kCloseBracket);
    }
    if (at(kAssign)) {
        advance();
        skipExpression();
    } else if (at(kMember)) {
        advance();
        if (at(kOpenParen)) {
            skipArguments();
            expect(kCloseParen);
        }
    } else if (at(kOpenParen)) {
        skipArguments();
        base::raiseError(messages::kFunctionsUnsupported);
    }
}

void Interpreter::skipArguments() {
    advance();
    int count = 0;
    while (!atEnd() && cursor_->kind != kCloseParen) {
        skipExpression();
        if (at(kComma)) advance();
        if (++count == kMaxArguments) break;
    }
}

}  // namespace script
