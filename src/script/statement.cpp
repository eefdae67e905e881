// Statements: ';', if, while, blocks and expression statements. A branch or
// body that does not run is passed over with skipStatement, whose walk the
// language's if/else pairing relies on. A statement compiled whole runs as
// register code (code_runner.cpp); the others run part by part, their
// expression statements and conditions from their compiled trees.
#include <cstdint>

#include "base/error.h"
#include "script/code_generator.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/nesting.h"
#include "script/script_messages.h"

namespace script {

// The statement at start; the result is the token after it. An else branch
// continues in the same call, so a chain of else-ifs nests no deeper.
const Token* Interpreter::runStatement(const Token* start) {
    const NestingStep step(statementDepth_);
    for (;;) {
        if (start->kind == kNullToken) return start;
        line_ = start->line;
        if (step.tooDeep()) raiseTooDeep();
        // Compiled whole, unless its nesting from here would reach past the
        // limit: the walk then raises where it gets there.
        if (const StatementNode* compiled = compiledStatement(start);
            compiled != nullptr && statementDepth_ - 1 + compiled->depth <= kMaxNesting) {
            runCode(codeOf(start, *compiled));
            return first_ + compiled->end;
        }
        switch (start->kind) {
            case kSemicolon: return start + 1;
            case kIf: {
                // The condition is truncated toward zero: 0.5 and -0.9 are false.
                const Token* branch = nullptr;
                if (truncateToInt(runCondition(start + 1, branch)) != 0) {
                    const Token* after = runStatement(branch);
                    return after->kind == kElse ? skipped(after + 1) : after;
                }
                const Token* after = skipped(branch);
                if (after->kind != kElse) return after;
                start = after + 1;
                continue;
            }
            case kWhile: {
                // The condition and the body run again on every pass.
                for (;;) {
                    const Token* body = nullptr;
                    if (truncateToInt(runCondition(start + 1, body)) == 0) return skipped(body);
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

Code& Interpreter::codeOf(const Token* start, const StatementNode& statement) {
    std::unique_ptr<Code>& code = codes_[indexOf(start)];
    if (code == nullptr) code = CodeGenerator::generate(statement);
    return *code;
}

// '(' expression ')', the expression a number; after is set to the token after ')'.
const CompiledUnit* Interpreter::conditionAt(const Token* start) {
    const CompiledUnit*& unit = conditionUnits_[indexOf(start)];
    if (unit == nullptr) unit = compileCondition(start);
    return unit;
}

const CompiledUnit* Interpreter::expressionStatementAt(const Token* start) {
    const CompiledUnit*& unit = statementUnits_[indexOf(start)];
    if (unit == nullptr) unit = compileExpressionStatement(start);
    return unit;
}

// An expression whose value is a number is evaluated to a plain number,
// which the statement drops.
void Interpreter::runExpressions(const CompiledUnit& unit) {
    for (std::int32_t i = 0; i < unit.count; ++i) {
        const Node& expression = *unit.expressions[i];
        if (expression.runNumber != nullptr) {
            expression.runNumber(*this, expression);
        } else {
            ScriptValue value;
            evaluate(expression, value);
        }
    }
}

float Interpreter::conditionValue(const CompiledUnit& condition) { return operandNumber(*condition.expressions[0]); }

float Interpreter::runCondition(const Token* start, const Token*& after) {
    const CompiledUnit* unit = conditionAt(start);
    if (unit->byTokens) {
        cursor_ = start;
        const float value = condition();
        after = cursor_;
        return value;
    }
    after = first_ + unit->end;
    return conditionValue(*unit);
}

const Token* Interpreter::runExpressionStatement(const Token* start) {
    const CompiledUnit* unit = expressionStatementAt(start);
    if (unit->byTokens) {
        cursor_ = start;
        ScriptValue value;
        expressionStatement(value);
        return cursor_;
    }
    runExpressions(*unit);
    return first_ + unit->end;
}

const Token* Interpreter::skipped(const Token* start) {
    std::int32_t& end = skipEnds_[indexOf(start)];
    if (end < 0) {
        cursor_ = start;
        skipStatement();
        end = static_cast<std::int32_t>(indexOf(cursor_));
    }
    return first_ + end;
}

// The token walk of a condition: '(' expression ')'.
float Interpreter::condition() {
    expect(kOpenParen);
    ScriptValue value;
    expression(value);
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, line_);
    expect(kCloseParen);
    return value.number();
}

// The token walk of an expression statement: expression { ',' expression } ';'
void Interpreter::expressionStatement(ScriptValue& result) {
    for (;;) {
        expression(result);
        if (at(kSemicolon)) {
            advance();
            return;
        }
        if (!at(kComma)) base::raiseError(messages::kExpectedSemicolonAfterStatement, line_);
        advance();
    }
}

}  // namespace script
