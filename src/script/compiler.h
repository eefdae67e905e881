// Compiler: reads a script's tokens once more where they first run and keeps
// their compiled form, by the index of the first token: the tree of each
// expression statement and condition (compiled_node.h), the tree of each
// statement that can be compiled whole, and the register code the code
// generator writes for it (code.h). It raises nothing: wherever the token
// walk would raise a message about the tokens themselves, or would read on
// differently depending on a value, the unit is left to the walk.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "script/code.h"
#include "script/compiled_node.h"
#include "script/runtime_state.h"
#include "script/token.h"

namespace script {

class Compiler {
public:
    explicit Compiler(RuntimeState& state) : state_(state) {}
    Compiler(const Compiler&) = delete;
    Compiler& operator=(const Compiler&) = delete;

    // The tokens the compiled forms refer to (their texts included): each
    // run of a token list starts with its own, and ends with none.
    void reset(const TokenList& tokens);
    // Off, nothing is compiled: every statement runs by the token walk.
    void setCompiling(bool compiling) { compiling_ = compiling; }

    // Each compiled the first time it is asked for. A statement compiled
    // whole, null when it runs part by part; its code.
    const StatementNode* compiledStatement(const Token* start);
    Code& codeOf(const Token* start, const StatementNode& statement);
    // '(' expression ')' and expression { ',' expression } ';', byTokens
    // when they run by the token walk.
    const CompiledUnit* conditionAt(const Token* start);
    const CompiledUnit* expressionStatementAt(const Token* start);
    // Where passing over a statement from start ends.
    const Token* skipped(const Token* start);
    const Token* tokenAt(std::int32_t index) const { return first_ + index; }

private:
    std::size_t indexOf(const Token* token) const { return static_cast<std::size_t>(token - first_); }

    // Statements (statement_compiler.cpp).
    const StatementNode* compileStatement(const Token* start, int nesting);
    const StatementNode* compileIf(const Token* start, int nesting);
    const StatementNode* compileBlock(const Token* start, int nesting);
    StatementNode* newStatement(StatementOp op, const Token* start);
    static const StatementNode* unwrapped(const StatementNode* statement);  // a block of one: its statement

    // Expressions (compiler.cpp). Each returns null when the tokens cannot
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
    void skipStatement();
    Node* newNode(NodeOp op, std::int32_t line);
    const Node* newBinary(NodeOp op, std::int32_t kind, const Node* left, const Node* right);
    const Node* newAddition(const Node* left, float number);
    const Node* const* keepList(const std::vector<const Node*>& nodes);
    void linkRunners();  // every node made since the last call is prepared and linked
    int classCount() const { return state_.names.classCount(); }

    bool atEnd() const { return cursor_->kind == kNullToken; }
    bool at(std::int32_t kind) const { return cursor_->kind == kind; }
    void advance() { ++cursor_; }

    RuntimeState& state_;
    bool compiling_ = true;
    const Token* cursor_ = nullptr;
    int expressionDepth_ = 0;  // nesting inside the unit being read
    const Token* first_ = nullptr;
    // By the index of the unit's first token; null until the unit first
    // runs. skipEnds_ holds where passing over from a token ends (-1 until
    // it is first needed).
    std::vector<const CompiledUnit*> statementUnits_;
    std::vector<const CompiledUnit*> conditionUnits_;
    std::vector<std::int32_t> skipEnds_;
    std::vector<const StatementNode*> statementNodes_;
    std::vector<std::unique_ptr<Code>> codes_;
    std::deque<StatementNode> statements_;
    std::vector<std::unique_ptr<const StatementNode*[]>> statementLists_;
    std::deque<Node> nodes_;
    std::size_t linkedNodes_ = 0;
    std::deque<CompiledUnit> units_;
    std::vector<std::unique_ptr<const Node*[]>> lists_;
};

}  // namespace script
