// Statements: ';', if, while, blocks and expression statements. A branch or
// body that does not run is passed over with skipStatement, whose walk the
// language's if/else pairing relies on. A statement compiled whole runs as
// register code (code_runner.cpp); the others run part by part, their
// expression statements and conditions from their compiled trees.
#include <cstdint>

#include "base/error.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/token_walk.h"
#include "script/nesting.h"
#include "script/script_messages.h"

namespace script {

// The statement at start; the result is the token after it. An else branch
// continues in the same call, so a chain of else-ifs nests no deeper.
const Token* TokenWalk::runStatement(const Token* start) {
    const NestingStep step(statementDepth_);
    for (;;) {
        if (start->kind == kNullToken) return start;
        state_.line = start->line;
        if (step.tooDeep()) raiseTooDeep();
        // Compiled whole, unless its nesting from here would reach past the
        // limit: the walk then raises where it gets there.
        if (const StatementNode* compiled = compiler_.compiledStatement(start);
            compiled != nullptr && statementDepth_ - 1 + compiled->depth <= kMaxNesting) {
            runner_.run(compiler_.codeOf(start, *compiled));
            return compiler_.tokenAt(compiled->end);
        }
        switch (start->kind) {
            case kSemicolon: return start + 1;
            case kIf: {
                // The condition is truncated toward zero: 0.5 and -0.9 are false.
                const Token* branch = nullptr;
                if (truncateToInt(runCondition(start + 1, branch)) != 0) {
                    const Token* after = runStatement(branch);
                    return after->kind == kElse ? compiler_.skipped(after + 1) : after;
                }
                const Token* after = compiler_.skipped(branch);
                if (after->kind != kElse) return after;
                start = after + 1;
                continue;
            }
            case kWhile: {
                // The condition and the body run again on every pass.
                for (;;) {
                    const Token* body = nullptr;
                    if (truncateToInt(runCondition(start + 1, body)) == 0) return compiler_.skipped(body);
                    runStatement(body);
                }
            }
            case kOpenBrace: {
                const Token* inner = start + 1;
                while (inner->kind != kNullToken && inner->kind != kCloseBrace) inner = runStatement(inner);
                if (inner->kind != kCloseBrace) raiseExpected(kCloseBrace);
                return inner + 1;
            }
            default: return runExpressionStatement(start);
        }
    }
}

float TokenWalk::conditionValue(const CompiledUnit& condition) { return tree_.operandNumber(*condition.expressions[0]); }

float TokenWalk::runCondition(const Token* start, const Token*& after) {
    const CompiledUnit* unit = compiler_.conditionAt(start);
    if (unit->byTokens) {
        cursor_ = start;
        const float value = condition();
        after = cursor_;
        return value;
    }
    after = compiler_.tokenAt(unit->end);
    return conditionValue(*unit);
}

const Token* TokenWalk::runExpressionStatement(const Token* start) {
    cursor_ = start;
    ScriptValue value;
    expressionStatement(value);
    return cursor_;
}

// The token walk of a condition: '(' expression ')'.
float TokenWalk::condition() {
    expect(kOpenParen);
    ScriptValue value;
    expression(value);
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, state_.line);
    expect(kCloseParen);
    return value.number();
}

// The token walk of an expression statement: expression { ',' expression } ';'
void TokenWalk::expressionStatement(ScriptValue& result) {
    for (;;) {
        expression(result);
        if (at(kSemicolon)) {
            advance();
            return;
        }
        if (!at(kComma)) base::raiseError(messages::kExpectedSemicolonAfterStatement, state_.line);
        advance();
    }
}

}  // namespace script
