// Compiling whole statements: an if, a while or a block whose parts are all
// compiled and whose walk ends on one token whatever its conditions give.
// The walk of an if whose branch is itself an if with an else may end on a
// different token after the branch run than after it passed over (the else
// pairing): such a statement, and one whose expressions the compiler leaves
// to the token walk, runs part by part as the language reads it.
#include <algorithm>

#include "script/code_generator.h"
#include "script/compiler.h"
#include "script/tree_evaluator.h"
#include "script/nesting.h"

namespace script {

namespace {

// The mark of a statement that runs part by part.
const StatementNode kPartByPart{};

}  // namespace

const StatementNode* Compiler::compiledStatement(const Token* start) {
    const StatementNode*& compiled = statementNodes_[indexOf(start)];
    if (compiled == nullptr) {
        compiled = compiling_ ? compileStatement(start, 0) : nullptr;
        if (compiled == nullptr) compiled = &kPartByPart;
    }
    return compiled == &kPartByPart ? nullptr : compiled;
}

const StatementNode* Compiler::unwrapped(const StatementNode* statement) {
    while (statement->op == StatementOp::Block && statement->count == 1) statement = statement->list[0];
    return statement;
}

StatementNode* Compiler::newStatement(StatementOp op, const Token* start) {
    StatementNode& statement = statements_.emplace_back();
    statement.op = op;
    statement.line = start->line;
    return &statement;
}

// Null when the statement runs part by part. Nesting deeper than the walk
// allows is left to the walk, which raises the message where it reaches it.
const StatementNode* Compiler::compileStatement(const Token* start, int nesting) {
    if (start->kind == kNullToken || nesting >= kMaxNesting) return nullptr;
    switch (start->kind) {
        case kSemicolon: {
            StatementNode* statement = newStatement(StatementOp::Empty, start);
            statement->end = static_cast<std::int32_t>(indexOf(start + 1));
            return statement;
        }
        case kIf: return compileIf(start, nesting);
        case kWhile: {
            const CompiledUnit* condition = conditionAt(start + 1);
            if (condition->byTokens) return nullptr;
            const Token* body = first_ + condition->end;
            const StatementNode* inner = compileStatement(body, nesting + 1);
            if (inner == nullptr) return nullptr;
            StatementNode* statement = newStatement(StatementOp::While, start);
            statement->unit = condition;
            statement->body = unwrapped(inner);
            statement->end = static_cast<std::int32_t>(indexOf(skipped(body)));
            statement->depth = 1 + inner->depth;
            return statement;
        }
        case kOpenBrace: return compileBlock(start, nesting);
        default: {
            const CompiledUnit* unit = expressionStatementAt(start);
            if (unit->byTokens) return nullptr;
            StatementNode* statement = newStatement(StatementOp::Expressions, start);
            statement->unit = unit;
            statement->end = unit->end;
            return statement;
        }
    }
}

// The branch that runs when true ends where the else (if any) is passed over;
// the one that runs when false ends after the else's statement. Both must
// end on the same token. The else branch runs at the if's own level.
const StatementNode* Compiler::compileIf(const Token* start, int nesting) {
    const CompiledUnit* condition = conditionAt(start + 1);
    if (condition->byTokens) return nullptr;
    const Token* branch = first_ + condition->end;
    const StatementNode* whenTrue = compileStatement(branch, nesting + 1);
    if (whenTrue == nullptr) return nullptr;
    const Token* afterTrue = first_ + whenTrue->end;
    if (afterTrue->kind == kElse) afterTrue = skipped(afterTrue + 1);
    const Token* afterFalse = skipped(branch);
    const StatementNode* whenFalse = nullptr;
    if (afterFalse->kind == kElse) {
        whenFalse = compileStatement(afterFalse + 1, nesting);
        if (whenFalse == nullptr) return nullptr;
        afterFalse = first_ + whenFalse->end;
    }
    if (afterTrue != afterFalse) return nullptr;
    StatementNode* statement = newStatement(StatementOp::If, start);
    statement->unit = condition;
    statement->body = unwrapped(whenTrue);
    statement->otherwise = whenFalse == nullptr ? nullptr : unwrapped(whenFalse);
    statement->end = static_cast<std::int32_t>(indexOf(afterTrue));
    statement->depth = std::max(1 + whenTrue->depth, whenFalse == nullptr ? 1 : whenFalse->depth);
    return statement;
}

// '{' { statement } '}'; a block the script ends inside raises at its end
// only after its statements have run, so it stays with the walk.
const StatementNode* Compiler::compileBlock(const Token* start, int nesting) {
    std::vector<const StatementNode*> inner;
    std::int32_t depth = 0;
    const Token* at = start + 1;
    while (at->kind != kNullToken && at->kind != kCloseBrace) {
        const StatementNode* statement = compileStatement(at, nesting + 1);
        if (statement == nullptr) return nullptr;
        inner.push_back(statement);
        depth = std::max(depth, statement->depth);
        at = first_ + statement->end;
    }
    if (at->kind != kCloseBrace) return nullptr;
    auto list = std::make_unique<const StatementNode*[]>(inner.size() + 1);
    std::copy(inner.begin(), inner.end(), list.get());
    StatementNode* block = newStatement(StatementOp::Block, start);
    block->list = list.get();
    block->count = static_cast<std::int32_t>(inner.size());
    block->end = static_cast<std::int32_t>(indexOf(at + 1));
    block->depth = 1 + depth;
    statementLists_.push_back(std::move(list));
    return block;
}

Code& Compiler::codeOf(const Token* start, const StatementNode& statement) {
    std::unique_ptr<Code>& code = codes_[indexOf(start)];
    if (code == nullptr) code = CodeGenerator::generate(statement);
    return *code;
}

// '(' expression ')', the expression a number; after is set to the token after ')'.
const CompiledUnit* Compiler::conditionAt(const Token* start) {
    const CompiledUnit*& unit = conditionUnits_[indexOf(start)];
    if (unit == nullptr) unit = compileCondition(start);
    return unit;
}

const CompiledUnit* Compiler::expressionStatementAt(const Token* start) {
    const CompiledUnit*& unit = statementUnits_[indexOf(start)];
    if (unit == nullptr) unit = compileExpressionStatement(start);
    return unit;
}

const Token* Compiler::skipped(const Token* start) {
    std::int32_t& end = skipEnds_[indexOf(start)];
    if (end < 0) {
        cursor_ = start;
        skipStatement();
        end = static_cast<std::int32_t>(indexOf(cursor_));
    }
    return first_ + end;
}

// Compiled units refer to the texts of their token list: they go with it.
void Compiler::reset(const TokenList& tokens) {
    first_ = tokens.first();
    const std::size_t count = tokens.size() + 1;
    statementUnits_.assign(count, nullptr);
    conditionUnits_.assign(count, nullptr);
    skipEnds_.assign(count, -1);
    statementNodes_.assign(count, nullptr);
    codes_.clear();
    codes_.resize(count);
    statements_.clear();
    statementLists_.clear();
    nodes_.clear();
    linkedNodes_ = 0;
    units_.clear();
    lists_.clear();
}

}  // namespace script
