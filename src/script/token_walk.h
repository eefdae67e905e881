// TokenWalk: the language as it reads its tokens, evaluating while it
// parses: statements, the seven operator levels, operands, built-in
// functions, variables, member calls and declarations. It is the reference
// every compiled form keeps to. A statement first asks the compiler for its
// compiled form: one compiled whole runs as register code, an expression
// statement or condition compiled alone is evaluated from its tree, and
// anything else is read here, token by token.
#pragma once

#include <cstdint>

#include "script/code_runner.h"
#include "script/compiler.h"
#include "script/runtime_state.h"
#include "script/token.h"
#include "script/tree_evaluator.h"

namespace script {

class TokenWalk {
public:
    TokenWalk(RuntimeState& state, Compiler& compiler, TreeEvaluator& tree, CodeRunner& runner)
        : state_(state), compiler_(compiler), tree_(tree), runner_(runner) {}

    // Runs the statement starting at start; the result is the token after it.
    const Token* runStatement(const Token* start);
    // The token the walk stands at (null before it starts), for a failure's place.
    const Token* cursor() const { return cursor_; }

private:
    // Statements (statement.cpp).
    float runCondition(const Token* start, const Token*& after);  // ( expression ), a number
    const Token* runExpressionStatement(const Token* start);
    float conditionValue(const CompiledUnit& condition);
    void expressionStatement(ScriptValue& result);
    float condition();

    // Expressions (expression.cpp; expression, operand and assign are inline
    // in expression_fast_path.h). The level functions take the already
    // evaluated left operand in value and leave their result there:
    //   binaryLevels(value, n)  levels 2 (term), 3 (additive), 4 (comparison)
    //                           up to n, by precedence climbing
    //   andLevel                levels 2 to 5
    //   conditional             level 6, alternatives being its '?' part
    //   orLevel                 level 7, the '|' and '^' after a conditional
    void expression(ScriptValue& result);
    void primary(ScriptValue& result);
    void operand(ScriptValue& result);  // primary, its commonest cases inline
    void operators(ScriptValue& value);  // what follows an expression's binary levels
    [[noreturn]] void raiseMissingSemicolon() const;
    void orLevel(ScriptValue& value);
    void conditional(ScriptValue& value);
    void alternatives(ScriptValue& value);
    void andLevel(ScriptValue& value);
    void binaryLevels(ScriptValue& value, int maxLevel);
    void operatorWithOperands(std::int32_t kind, ScriptValue& result);
    [[noreturn]] void raiseTooDeep() const;
    float numberOperand();
    void expect(std::int32_t kind) {
        if (!at(kind)) raiseExpected(kind);
        advance();
    }
    [[noreturn]] void raiseExpected(std::int32_t kind) const;

    // Built-in functions and constants (built_in_functions.cpp).
    void builtInFunction(std::int32_t kind, ScriptValue& result);
    void applyFunction(std::int32_t kind, ScriptValue& value);

    // Variables (variable_expression.cpp, declarations.cpp).
    void variableExpression(ScriptValue& result);
    void memberCall(Element& element, const char* member, ScriptValue& result);
    int readArguments(ScriptValue* arguments);
    [[noreturn]] void rejectFunctionCall();
    Variable* variableReference();
    Variable* readReference();  // variableReference, folded into variableExpression
    void declareTyped(const ScriptValue& initial, ScriptValue& result);
    void declareObjects(int classIndex, ScriptValue& result);

    // Passing over tokens without evaluating them (skipping.cpp, token_skipper.h).
    void skipStatement();
    void skipAlternative();  // one primary and the operators of levels 2 to 5
    int classCount() const { return state_.names.classCount(); }

    // The cursor walks first() .. end() of the running list; at the end token
    // there is no current token.
    bool atEnd() const { return cursor_->kind == kNullToken; }
    bool at(std::int32_t kind) const { return cursor_->kind == kind; }
    void advance() { ++cursor_; }

    RuntimeState& state_;
    Compiler& compiler_;
    TreeEvaluator& tree_;
    CodeRunner& runner_;
    const Token* cursor_ = nullptr;
    int expressionDepth_ = 0;  // nesting inside the unit being read
    int statementDepth_ = 0;
};

}  // namespace script
