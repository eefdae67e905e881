// Statements: ';', if, while, blocks and expression statements. A branch or
// body that does not run is passed over with skipStatement, whose walk the
// language's if/else pairing relies on. Expression statements and conditions
// run from their compiled form, compiled when they first run.
#include <bit>
#include <cstdint>
#include <type_traits>

#include "base/error.h"
#include "script/compiled_operands.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/nesting.h"
#include "script/number_runners.h"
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
            compiled->run(*this, *compiled);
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

// The compiled statements: each does what runStatement does for the same
// tokens. A body or branch that is a block of one statement is that
// statement itself: the block's line is set over at once by the statement's.
struct Interpreter::StatementRunners {
    using Fetch = NumberRunners::Fetch;

    static void empty(Interpreter& interpreter, const StatementNode& statement) { interpreter.line_ = statement.line; }
    static void number(Interpreter& interpreter, const StatementNode& statement) {
        interpreter.line_ = statement.line;
        statement.expression->runNumber(interpreter, *statement.expression);
    }
    // An assignment of an operator to a variable that was a scalar already,
    // the whole statement: the assignment sets the statement's line first,
    // its variable being the statement's first token.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    struct IntoSlot {
        static void run(Interpreter& interpreter, const StatementNode& statement) {
            NumberRunners::intoSlot<kKind, kLeft, kRight>(interpreter, *statement.expression);
        }
    };
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    struct IntoSlotIndexed {
        static void run(Interpreter& interpreter, const StatementNode& statement) {
            NumberRunners::intoSlotIndexed<kKind, kLeft, kRight>(interpreter, *statement.expression);
        }
    };
    // Whether the statement's one expression assigns an operator's value and
    // sets the statement's line first, its variable being the first token.
    static bool assignsOperator(const StatementNode& statement) {
        const Node* expression = statement.expression;
        return expression != nullptr && expression->op == NodeOp::Assign && expression->a->op == NodeOp::Binary &&
               expression->line == statement.line;
    }
    static StatementRunner expressionsFor(const StatementNode& statement) {
        const Node* expression = statement.expression;
        if (expression == nullptr) return expressions;
        if (!assignsOperator(statement)) return number;
        if (expression->slot != nullptr) return NumberRunners::formOf<IntoSlot>(*expression->a);
        if (expression->index != nullptr && expression->index->shape == OperandShape::Slot) {
            return NumberRunners::formOf<IntoSlotIndexed>(*expression->a);
        }
        return number;
    }
    static void expressions(Interpreter& interpreter, const StatementNode& statement) {
        interpreter.line_ = statement.line;
        interpreter.runExpressions(*statement.unit);
    }
    [[gnu::always_inline]] static void blockOf(Interpreter& interpreter, const StatementNode& statement) {
        interpreter.line_ = statement.line;
        // The list ends with a null.
        for (const StatementNode* const* inner = statement.list; *inner != nullptr; ++inner) {
            (*inner)->run(interpreter, **inner);
        }
    }
    static void block(Interpreter& interpreter, const StatementNode& statement) { blockOf(interpreter, statement); }
    // A loop's body, a block run in the loop itself.
    [[gnu::always_inline]] static void runBody(Interpreter& interpreter, const StatementNode& body) {
        if (body.op == StatementOp::Block) {
            blockOf(interpreter, body);
        } else {
            body.run(interpreter, body);
        }
    }

    // The conditions of if and while, truncated toward zero: a value, a
    // number from its runner, or a comparison tested as it is evaluated.
    struct ValueCondition {
        static bool holds(Interpreter& interpreter, const StatementNode& statement) {
            return truncateToInt(interpreter.conditionValue(*statement.unit)) != 0;
        }
    };
    struct NumberCondition {
        [[gnu::always_inline]] static bool holds(Interpreter& interpreter, const StatementNode& statement) {
            return truncateToInt(statement.expression->runNumber(interpreter, *statement.expression)) != 0;
        }
    };
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    struct Comparison {
        [[gnu::always_inline]] static bool holds(Interpreter& interpreter, const StatementNode& statement) {
            return NumberRunners::holds<kKind, kLeft, kRight>(interpreter, *statement.expression);
        }
    };

    // How a conditional statement goes on from its condition: a loop, an if
    // that runs its branch or else, and an if whose branch and else apply one
    // operator to the same variable and a literal, differing only in the
    // literal and the lines (x = x + 1 / x = x - 1). That one computes the
    // branch it takes with the values selected, not with a jump: an
    // unforeseeable condition then costs no mispredicted jump, and the
    // selection waits for the condition only as its last step.
    enum class Flow { Loop, Branch, EitherLiteral };

    template <Flow kFlow, class Condition>
    struct Conditional {
        static void run(Interpreter& interpreter, const StatementNode& statement) {
            interpreter.line_ = statement.line;
            if constexpr (kFlow == Flow::Loop) {
                while (Condition::holds(interpreter, statement)) runBody(interpreter, *statement.body);
            } else if constexpr (kFlow == Flow::EitherLiteral) {
                eitherLiteral(interpreter, *statement.body->expression, *statement.otherwise->expression,
                              Condition::holds(interpreter, statement));
            } else if (Condition::holds(interpreter, statement)) {
                statement.body->run(interpreter, *statement.body);
            } else if (statement.otherwise != nullptr) {
                statement.otherwise->run(interpreter, *statement.otherwise);
            }
        }
    };
    // What IntoSlot runs for whichever of the two assignments the condition
    // selects: the line of its left operand, the check of that operand, the
    // operator with its literal, the checked store.
    [[gnu::always_inline]] static void eitherLiteral(Interpreter& interpreter, const Node& whenTrue,
                                                     const Node& whenFalse, bool condition) {
        const Node& operation = *whenTrue.a;
        interpreter.line_ = selected(condition, whenTrue.a->a->line, whenFalse.a->a->line);
        const Element& left = *operation.a->slot;
        const float right = std::bit_cast<float>(selected(condition, std::bit_cast<std::uint32_t>(operation.b->number),
                                                          std::bit_cast<std::uint32_t>(whenFalse.a->b->number)));
        if (!left.isNumber()) base::raiseError(nonNumberMessage(operation.kind), interpreter.line_);
        NumberRunners::store(interpreter, *whenTrue.slot, binaryValue(operation.kind, left.number(), right));
    }
    // whenTrue or whenFalse by a mask rather than a jump, which the compiler
    // may otherwise choose.
    template <class Bits>
    [[gnu::always_inline]] static Bits selected(bool condition, Bits whenTrue, Bits whenFalse) {
        using Unsigned = std::make_unsigned_t<Bits>;
        const auto mask = static_cast<Unsigned>(Unsigned{0} - static_cast<Unsigned>(condition));
        return static_cast<Bits>((static_cast<Unsigned>(whenTrue) & mask) | (static_cast<Unsigned>(whenFalse) & ~mask));
    }
    // Whether the if's branch and else are such assignments: each an IntoSlot
    // statement of the operator on a scalar already and a literal (division
    // aside, which may keep its left operand), of the same operator, target
    // and left operand.
    static bool assignsEitherLiteral(const StatementNode& statement) {
        if (statement.otherwise == nullptr) return false;
        const StatementNode& body = *statement.body;
        const StatementNode& otherwise = *statement.otherwise;
        if (!isLiteralIntoSlot(body) || !isLiteralIntoSlot(otherwise)) return false;
        const Node& whenTrue = *body.expression;
        const Node& whenFalse = *otherwise.expression;
        return whenTrue.slot == whenFalse.slot && whenTrue.a->kind == whenFalse.a->kind &&
               whenTrue.a->a->slot == whenFalse.a->a->slot;
    }
    static bool isLiteralIntoSlot(const StatementNode& statement) {
        if (statement.op != StatementOp::Expressions || !assignsOperator(statement)) return false;
        const Node& expression = *statement.expression;
        const Node& operation = *expression.a;
        return expression.slot != nullptr && operation.kind != kSlash && operation.a->shape == OperandShape::Slot &&
               operation.b->shape == OperandShape::Constant;
    }

    // The runner for the condition's form and, for a comparison, the shapes
    // of its operands.
    template <Flow kFlow>
    struct ComparisonIn {
        template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
        using Form = Conditional<kFlow, Comparison<kKind, kLeft, kRight>>;
    };
    template <Flow kFlow>
    static StatementRunner conditionalWith(const StatementNode& statement) {
        const Node* condition = statement.expression;
        if (condition == nullptr) return Conditional<kFlow, ValueCondition>::run;
        if (condition->op == NodeOp::Binary) {
            if (const StatementRunner comparison =
                    NumberRunners::comparisonFormOf<ComparisonIn<kFlow>::template Form>(*condition)) {
                return comparison;
            }
        }
        return Conditional<kFlow, NumberCondition>::run;
    }
    // The branches are linked before the if: they are made before it.
    static StatementRunner ifFor(const StatementNode& statement) {
        return assignsEitherLiteral(statement) ? conditionalWith<Flow::EitherLiteral>(statement)
                                               : conditionalWith<Flow::Branch>(statement);
    }
};

StatementRunner Interpreter::statementRunnerOf(const StatementNode& statement) {
    using R = StatementRunners;
    switch (statement.op) {
        case StatementOp::Empty: return R::empty;
        case StatementOp::Expressions: return R::expressionsFor(statement);
        case StatementOp::If: return R::ifFor(statement);
        case StatementOp::While: return R::conditionalWith<R::Flow::Loop>(statement);
        case StatementOp::Block: break;
    }
    return R::block;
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
