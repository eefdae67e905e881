// Interpreter: the script language. It holds the name tables (keywords,
// registered native classes, variables), turns a script into tokens and runs
// its statements. Each expression statement and each condition is compiled
// into a tree of nodes the first time it runs and evaluated from the tree
// afterwards; the few that the tree cannot represent exactly (code that does
// not read to its end, value-dependent readings of '?') are evaluated while
// they are parsed from the tokens, every time: the token walk is the
// reference the compiled form keeps to. A node whose value is a number
// whenever it has one evaluates to a plain float, a reference to a variable
// that is a scalar already holds its element, and each compiled statement
// runs by a function chosen for its form and the shapes of its operands.
//
// The class is split by concept over several files:
//   name_tables.h          keywords, classes, variables (the lexer's too)
//   lexer.h                tokenize
//   declarations.cpp       the two declaration forms
//   expression_fast_path.h expression, operand (primary's common cases), assign
//   expression.cpp         the operator levels and the operands
//   built_in_functions.cpp the functions and constants of primary
//   variable_expression.cpp variableReference; use, assignment and member calls of a variable
//   skipping.cpp           passing over code without running it (token_skipper.h)
//   statement.cpp          statements, each compiled unit run or the token walk;
//                          the compiled statements' runners
//   statement_compiler.cpp whole statements to the compiled form
//   compiler.cpp           tokens to the compiled form (compiled_node.h)
//   compiled_operands.h    reading references and operands of the compiled form
//   compiled_evaluation.cpp evaluating the compiled form into values
//   number_runners.h/.cpp  evaluating its numeric nodes into plain numbers
//   script_runner.cpp      runScript
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "script/code.h"
#include "script/compiled_node.h"
#include "script/name_tables.h"
#include "script/random_generator.h"
#include "script/script_object.h"
#include "script/script_value.h"
#include "script/token.h"
#include "script/variable.h"

namespace io {
class Archive;
}

namespace script {

class Interpreter {
public:
    Interpreter() = default;  // the keyword table filled; no classes, no variables
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // From now on the lexer turns the prototype's class name into token kind
    // 51 + its index, and declarations of it call its createInstance. The
    // prototype is not owned.
    void registerClass(ScriptObject* prototype) { names_.registerClass(prototype); }
    // Index of the class whose name equals name on at most 32 bytes, or -1.
    int findClass(const char* name) const { return names_.findClass(name); }
    int classCount() const { return names_.classCount(); }

    // The global variable name (found or created) holds an Object value
    // pointing to object, which is not owned.
    void registerObject(const char* name, ScriptObject* object);

    Variable* findVariable(const char* name) const { return names_.findVariable(name); }
    Variable* findOrCreateVariable(const char* name) { return names_.findOrCreateVariable(name); }

    // One limit for everything the script makes as it runs.
    AllocationBudget& allocationBudget() { return names_.budget(); }

    // Reads name (disk first, then archive; null: the disk only), turns NUL
    // bytes into spaces and runs the text. Every failure is raised to the caller.
    void runScript(const std::string& name, io::Archive* archive);
    // Tokenises text and runs its statements to the end: the part of
    // runScript after the file has been read.
    void runText(const char* text);

    // Off, every statement runs by the token walk, as the language reads
    // its tokens: the reference the compiled form is compared with.
    void setCompiling(bool compiling) { compiling_ = compiling; }

    // The line every message of the script and of the native members names:
    // set from the tokens as statements, expressions and variables start.
    std::int32_t currentLine() const { return line_; }

    // The tokens of text; raises the lexer's messages. Leaves the line at 1.
    TokenList tokenize(const char* text);

private:
    friend class CodeGenerator;

    // Statements (statement.cpp): each runs the statement starting at a token
    // and returns the token after it.
    const Token* runStatement(const Token* start);
    float runCondition(const Token* start, const Token*& after);  // ( expression ), a number
    const Token* runExpressionStatement(const Token* start);
    const Token* skipped(const Token* start);  // where skipStatement from start ends
    const StatementNode* compiledStatement(const Token* start);  // null when it has none
    const CompiledUnit* conditionAt(const Token* start);          // compiled the first time
    const CompiledUnit* expressionStatementAt(const Token* start);
    const StatementNode* compileStatement(const Token* start, int nesting);
    const StatementNode* compileIf(const Token* start, int nesting);
    const StatementNode* compileBlock(const Token* start, int nesting);
    StatementNode* newStatement(StatementOp op, const Token* start);
    static const StatementNode* unwrapped(const StatementNode* statement);  // a block of one: its statement
    float conditionValue(const CompiledUnit& condition);
    void runExpressions(const CompiledUnit& unit);
    std::size_t indexOf(const Token* token) const { return static_cast<std::size_t>(token - first_); }
    void resetCompiled(const TokenList& tokens);

    // The register code of a compiled statement (code_runner.cpp), made
    // the first time it runs.
    Code& codeOf(const Token* start, const StatementNode& statement);
    void runCode(Code& code);
    [[noreturn]] void raiseInCode(const Code& code, const Instruction* at, const char* message);
    template <std::int32_t kKind>
    float binaryStep(const Code& code, const Instruction* at);
    template <std::int32_t kKind>
    bool compareStep(const Code& code, const Instruction* at);
    float operandOf(const Code& code, const Instruction* at);
    Element& tableElement(const Code& code, const Instruction* at);
    Element& firstTableElement(const Code& code, const Instruction* at, Variable& variable, std::int32_t index);
    void storeNumber(const Code& code, const Instruction* at, Word* element, Word number);
    void assignWord(const Code& code, const Instruction* at, Element& target, Word value);
    void evaluateInCode(const Code& code, const Instruction* at, ScriptValue& result);
    void checkScalar(const Code& code, const Instruction* at);

    // The token walk of the same two units.
    void expressionStatement(ScriptValue& result);
    float condition();

    // The compiler (compiler.cpp). Each returns null when the tokens cannot
    // be represented exactly; the cursor is then anywhere.
    const CompiledUnit* compileExpressionStatement(const Token* start);
    const CompiledUnit* compileCondition(const Token* start);
    const CompiledUnit* keepUnit(const std::vector<const Node*>& expressions);
    const Node* compileExpression();
    const Node* compilePrimary();
    const Node* compileOperands(std::int32_t kind);
    const Node* compileBinaryLevels(const Node* left, int maxLevel);
    const Node* compileAndLevel(const Node* left);
    const Node* compileAlternatives(const Node* condition);
    const Node* compileOrLevel(const Node* left);
    const Node* compileVariableExpression();
    Node* compileReference(NodeOp op);
    const Node* compileDeclaration(NodeOp op, std::int32_t kind);
    bool skipsAlternativeTo(const Token* end);
    Node* newNode(NodeOp op, std::int32_t line);
    const Node* newBinary(NodeOp op, std::int32_t kind, const Node* left, const Node* right);
    const Node* newAddition(const Node* left, float number);
    const Node* const* keepList(const std::vector<const Node*>& nodes);

    // Evaluating the compiled form (compiled_evaluation.cpp, number_runners.cpp;
    // the operands inline in compiled_operands.h).
    struct NodeRunners;
    struct NumberRunners;
    static NodeRunner runnerOf(const Node& node);
    static NumberRunner numberRunnerOf(const Node& node);  // null for a node without one
    static bool producesNumber(const Node* node);
    static void prepareNode(Node& node);  // its slot and shape
    static void linkNode(Node& node);     // its runners
    static OperandShape shapeOf(const Node& node);
    // The node, or what it evaluates after setting the line, where the line
    // stands at that line already.
    static const Node* withoutLine(const Node* node, std::int32_t line);
    static std::int32_t lineAfterTarget(const Node& assignment);  // 0 when it depends on the index
    void evaluate(const Node& node, ScriptValue& result) { node.run(*this, node, result); }
    void evaluateOperand(const Node& node, ScriptValue& result);
    bool numberOf(const Node& node, float& number);
    bool numberOfValue(const Node& node, float& number);
    float knownNumber(const Node& node);
    float operandNumber(const Node& node);
    void linkRunners();  // every node made since the last call is prepared and linked
    Element& resolve(const Node& reference);
    Element& resolveElement(const Node& reference);
    Element& resolveScalar(const Node& reference);
    Element& elementAt(const Node& reference, float indexNumber);
    Element& elementOf(const Node& reference);  // resolveElement, out of line
    void callMember(const Node& call, Element& element, ScriptValue& result);
    void evaluateDeclaration(const Node& node, ScriptValue& result);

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
    static bool isBuiltIn(std::int32_t kind);
    static bool takesOperands(std::int32_t kind);  // unary '-' and '!' and the built-ins
    void builtInFunction(std::int32_t kind, ScriptValue& result);
    // A function of one operand applied to its evaluated operand, which must
    // be a number; sqrt, log and log10 return a negative one unchanged.
    void applyFunction(std::int32_t kind, ScriptValue& value);
    float functionValue(std::int32_t kind, float operand);  // on a number; rand draws from random_

    // Variables (variable_expression.cpp, declarations.cpp).
    void variableExpression(ScriptValue& result);
    void memberCall(Element& element, const char* member, ScriptValue& result);
    int readArguments(ScriptValue* arguments);
    [[noreturn]] void rejectFunctionCall();
    Variable* variableReference();
    Variable* readReference();  // variableReference, folded into variableExpression
    void declareTyped(const ScriptValue& initial, ScriptValue& result);
    void declareObjects(int classIndex, ScriptValue& result);
    // A declarator's first reading: its selected element must be empty; the
    // scalar or every element of the table gets the initial value, or each
    // its own new instance of the class.
    void initialiseTyped(Variable& variable, const ScriptValue& initial);
    void initialiseObjects(Variable& variable, int classIndex);
    void assign(Element& target, const ScriptValue& value);
    [[noreturn]] void raiseAssignDifferentKind() const;
    [[noreturn]] void raiseAssignToUndefined() const;

    // Passing over tokens without evaluating them (skipping.cpp, token_skipper.h).
    void skipStatement();
    void skipAlternative();  // one primary and the operators of levels 2 to 5
    ScriptObject* newInstance(ScriptObject* prototype);

    // The cursor walks first() .. end() of the running list; at the end token
    // there is no current token.
    bool atEnd() const { return cursor_->kind == kNullToken; }
    bool at(std::int32_t kind) const { return cursor_->kind == kind; }
    void advance() { ++cursor_; }

    NameTables names_;
    // Every instance a declaration made, freed with the interpreter (before
    // the names that still point at them).
    std::vector<std::unique_ptr<ScriptObject>> instances_;
    const Token* cursor_ = nullptr;
    std::int32_t line_ = 1;
    int expressionDepth_ = 0;  // nesting inside the unit being read
    int statementDepth_ = 0;
    RandomGenerator random_;  // rand's sequence, for as long as the interpreter lives

    // The compiled form of the running list, by the index of the unit's first
    // token; null until the unit first runs. skipEnds_ holds where passing
    // over from a token ends (-1 until it is first needed).
    bool compiling_ = true;
    const Token* first_ = nullptr;
    std::vector<const CompiledUnit*> statementUnits_;
    std::vector<const CompiledUnit*> conditionUnits_;
    std::vector<std::int32_t> skipEnds_;
    std::vector<const StatementNode*> statementNodes_;
    std::vector<std::unique_ptr<Code>> codes_;  // by the index of the statement's first token
    std::deque<StatementNode> statements_;
    std::vector<std::unique_ptr<const StatementNode*[]>> statementLists_;
    std::deque<Node> nodes_;
    std::size_t linkedNodes_ = 0;
    std::deque<CompiledUnit> units_;
    std::vector<std::unique_ptr<const Node*[]>> lists_;
};

}  // namespace script
