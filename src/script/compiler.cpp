// The compiler: reads a unit's tokens exactly as the token walk reads them
// and builds the nodes that do, when evaluated, what the walk does. It raises
// nothing: wherever the walk would raise a message about the tokens
// themselves (a missing token, one that starts no operand, nesting too deep),
// or would read on differently depending on a value, the unit is left to the
// token walk, which then raises or reads exactly as it always has.
#include <cmath>
#include <numbers>

#include "script/compiler.h"
#include "script/tree_evaluator.h"
#include "script/nesting.h"
#include "script/token_skipper.h"
#include "script/operator_levels.h"
#include "script/token_skipper.h"

namespace script {

namespace {

// The unit that runs by the token walk.
const CompiledUnit kByTokens{nullptr, 0, 0, true};

}  // namespace

void Compiler::skipStatement() { cursor_ = statementEnd(cursor_); }

Node* Compiler::newNode(NodeOp op, std::int32_t line) {
    Node& node = nodes_.emplace_back();
    node.op = op;
    node.line = line;
    return &node;
}

// An operator of kind between two operands; it sets no line of its own.
const Node* Compiler::newBinary(NodeOp op, std::int32_t kind, const Node* left, const Node* right) {
    Node* node = newNode(op, 0);
    node->kind = kind;
    node->a = left;
    node->b = right;
    return node;
}

const Node* const* Compiler::keepList(const std::vector<const Node*>& nodes) {
    auto list = std::make_unique<const Node*[]>(nodes.size() + 1);
    for (std::size_t i = 0; i < nodes.size(); ++i) list[i] = nodes[i];
    lists_.push_back(std::move(list));
    return lists_.back().get();
}

// Every node is prepared before any is linked: a node is made before its
// operands or after them, and its runners depend on their shapes.
void Compiler::linkRunners() {
    for (std::size_t i = linkedNodes_; i < nodes_.size(); ++i) TreeEvaluator::prepareNode(nodes_[i]);
    for (; linkedNodes_ < nodes_.size(); ++linkedNodes_) TreeEvaluator::linkNode(nodes_[linkedNodes_]);
}

const CompiledUnit* Compiler::keepUnit(const std::vector<const Node*>& expressions) {
    linkRunners();
    CompiledUnit& unit = units_.emplace_back();
    unit.expressions = keepList(expressions);
    unit.count = static_cast<std::int32_t>(expressions.size());
    unit.end = static_cast<std::int32_t>(indexOf(cursor_));
    return &unit;
}

// expression { ',' expression } ';'
const CompiledUnit* Compiler::compileExpressionStatement(const Token* start) {
    if (!compiling_) return &kByTokens;
    cursor_ = start;
    std::vector<const Node*> expressions;
    for (;;) {
        const Node* expression = compileExpression();
        if (expression == nullptr) return &kByTokens;
        expressions.push_back(expression);
        if (at(kSemicolon)) break;
        if (!at(kComma)) return &kByTokens;
        advance();
    }
    advance();
    return keepUnit(expressions);
}

// '(' expression ')'
const CompiledUnit* Compiler::compileCondition(const Token* start) {
    if (!compiling_) return &kByTokens;
    cursor_ = start;
    if (!at(kOpenParen)) return &kByTokens;
    advance();
    const Node* expression = compileExpression();
    if (expression == nullptr || !at(kCloseParen)) return &kByTokens;
    advance();
    return keepUnit({expression});
}

// expression -> primary [ conditional { ('|' | '^') conditional } ]
// The walk sets the line of the expression's first token before its first
// operand; a variable sets that same line at once, so only other operands
// need a node for it.
const Node* Compiler::compileExpression() {
    const NestingStep step(expressionDepth_);
    if (atEnd() || step.tooDeep()) return nullptr;
    const Token* first = cursor_;
    const Node* node = compilePrimary();
    if (node == nullptr || atEnd()) return nullptr;
    if (operatorUpTo(cursor_, kAndLevel)) node = compileBinaryLevels(node, kAndLevel);
    if (node != nullptr && at(kQuestion)) node = compileAlternatives(node);
    if (node != nullptr && (at(kBar) || at(kCaret))) node = compileOrLevel(node);
    if (node == nullptr || first->kind == kVariable) return node;
    Node* line = newNode(NodeOp::Line, first->line);
    line->a = node;
    return line;
}

const Node* Compiler::compilePrimary() {
    if (atEnd()) return nullptr;
    const Token* token = cursor_;
    if (token->kind == kVariable) return compileVariableExpression();
    advance();
    switch (token->kind) {
        case kConstant: {
            Node* node = newNode(NodeOp::Constant, token->line);
            node->number = token->number;
            return node;
        }
        case kStringLiteral: {
            Node* node = newNode(NodeOp::Text, token->line);
            node->text = token->text;
            return node;
        }
        case kOpenParen: {
            const Node* inner = compileExpression();
            if (inner == nullptr || !at(kCloseParen)) return nullptr;
            advance();
            return inner;
        }
        case kFloatType: return compileDeclaration(NodeOp::DeclareTyped, 0);
        case kStringType: return compileDeclaration(NodeOp::DeclareTyped, 1);
        default: break;
    }
    if (token->kind >= kFirstClass && token->kind - kFirstClass < classCount()) {
        return compileDeclaration(NodeOp::DeclareObjects, token->kind - kFirstClass);
    }
    if (takesOperands(token->kind)) return compileOperands(token->kind);
    return nullptr;
}

// Unary '-' and '!' and the built-ins, one level deeper; e and pi are constants.
const Node* Compiler::compileOperands(std::int32_t kind) {
    const NestingStep step(expressionDepth_);
    if (step.tooDeep()) return nullptr;
    if (kind == kE || kind == kPi) {
        Node* node = newNode(NodeOp::Constant, 0);
        node->number = static_cast<float>(kind == kE ? std::numbers::e : std::numbers::pi);
        return node;
    }
    if (kind == kPow) {
        if (!at(kOpenParen)) return nullptr;
        advance();
        Node* node = newNode(NodeOp::Pow, 0);
        node->a = compilePrimary();
        if (node->a == nullptr || !at(kComma)) return nullptr;
        advance();
        node->b = compilePrimary();
        if (node->b == nullptr || !at(kCloseParen)) return nullptr;
        advance();
        return node;
    }
    const NodeOp op = kind == kMinus ? NodeOp::Negate : kind == kBang ? NodeOp::Not : NodeOp::Function;
    Node* node = newNode(op, 0);
    node->kind = kind;
    node->a = compilePrimary();
    return node->a == nullptr ? nullptr : node;
}

// The binary levels 2 to maxLevel by precedence climbing, as binaryLevels reads them.
const Node* Compiler::compileBinaryLevels(const Node* left, int maxLevel) {
    for (;;) {
        const int level = operatorLevel(cursor_);
        if (level == kNoOperator || level > maxLevel) return left;
        const std::int32_t kind = cursor_->kind;
        advance();
        const Node* right = compilePrimary();
        if (right != nullptr && level > kTermLevel && operatorUpTo(cursor_, level - 1)) {
            right = compileBinaryLevels(right, level - 1);
        }
        if (right == nullptr) return nullptr;
        left = kind == kMinus && right->op == NodeOp::Constant ? newAddition(left, -right->number)
                                                               : newBinary(NodeOp::Binary, kind, left, right);
    }
}

// left - c as left + (-c), which is the same number for every left (a
// difference is the sum with the negated subtrahend, signed zeros and NaNs
// included, c being no NaN): x - 1 and x + 1 then share their runners.
const Node* Compiler::newAddition(const Node* left, float number) {
    Node* constant = newNode(NodeOp::Constant, 0);
    constant->number = number;
    return newBinary(NodeOp::Binary, kPlus, left, constant);
}

const Node* Compiler::compileAndLevel(const Node* left) {
    if (left == nullptr || !operatorUpTo(cursor_, kAndLevel)) return left;
    return compileBinaryLevels(left, kAndLevel);
}

// '?' and its alternatives. The walk reads on from a different place after
// each: after a true condition it reads the true alternative and passes over
// the false one, after a false one it passes over the true alternative as a
// statement up to the ':' and reads the false one. Only where both end on the
// same token does one node stand for both.
const Node* Compiler::compileAlternatives(const Node* condition) {
    advance();
    const Token* afterQuestion = cursor_;
    const Node* whenTrue = compileAndLevel(compilePrimary());
    if (whenTrue == nullptr) return nullptr;
    if (at(kColon)) {
        advance();
        const Token* falseStart = cursor_;
        const Node* whenFalse = compileAndLevel(compilePrimary());
        if (whenFalse == nullptr) return nullptr;
        const Token* end = cursor_;
        cursor_ = falseStart;
        if (!skipsAlternativeTo(end)) return nullptr;
        cursor_ = afterQuestion;
        skipStatement();
        if (cursor_ != falseStart - 1) return nullptr;
        cursor_ = end;
        Node* node = newNode(NodeOp::Conditional, 0);
        node->a = condition;
        node->b = whenTrue;
        node->c = whenFalse;
        return node;
    }
    // Without a ':' the false condition is the value; the walk then passes
    // over the true alternative as a statement.
    const Token* end = cursor_;
    cursor_ = afterQuestion;
    skipStatement();
    if (cursor_ != end) return nullptr;
    Node* node = newNode(NodeOp::Conditional, 0);
    node->a = condition;
    node->b = whenTrue;
    return node;
}

// Whether passing over the false alternative from the cursor, as the walk
// does after a true condition, ends on end without raising anything.
bool Compiler::skipsAlternativeTo(const Token* end) {
    return TokenSkipper(classCount(), state_.line, expressionDepth_).alternativeEndOrNull(cursor_) == end;
}

// { ('|' | '^') conditional }
const Node* Compiler::compileOrLevel(const Node* left) {
    while (left != nullptr && (at(kBar) || at(kCaret))) {
        const std::int32_t kind = cursor_->kind;
        advance();
        const Node* right = compileAndLevel(compilePrimary());
        if (right != nullptr && at(kQuestion)) right = compileAlternatives(right);
        if (right == nullptr) return nullptr;
        left = newBinary(NodeOp::Or, kind, left, right);
    }
    return left;
}

// variable [ '[' expression ']' ], into a node of op.
Node* Compiler::compileReference(NodeOp op) {
    if (!at(kVariable)) return nullptr;
    Node* node = newNode(op, cursor_->line);
    node->variable = cursor_->variable;
    advance();
    if (!at(kOpenBracket)) return node;
    advance();
    node->index = compileExpression();
    if (node->index == nullptr || !at(kCloseBracket)) return nullptr;
    advance();
    return node;
}

// reference [ '=' expression | member [ '(' arguments ')' ] ]. A call of a
// plain name always raises: it stays with the walk.
const Node* Compiler::compileVariableExpression() {
    const Token* start = cursor_;
    Node* node = compileReference(NodeOp::Read);
    if (node == nullptr) return nullptr;
    if (at(kAssign)) {
        advance();
        node->op = NodeOp::Assign;
        node->a = compileExpression();
        return node->a == nullptr ? nullptr : node;
    }
    if (at(kOpenParen)) return nullptr;
    if (at(kMember)) {
        const char* member = cursor_->text;
        advance();
        if (at(kOpenParen)) {
            advance();
            std::vector<const Node*> arguments;
            while (!atEnd() && !at(kCloseParen)) {
                const Node* argument = compileExpression();
                if (argument == nullptr) return nullptr;
                arguments.push_back(argument);
                if (at(kComma)) advance();
                if (static_cast<int>(arguments.size()) == kMaxArguments) break;
            }
            if (!at(kCloseParen)) return nullptr;
            advance();
            node->op = NodeOp::MemberCall;
            node->text = member;
            node->list = keepList(arguments);
            node->count = static_cast<std::int32_t>(arguments.size());
            return node;
        }
    }
    if (node->index == nullptr && cursor_ == start + 1) node->op = NodeOp::Scalar;
    return node;
}

// declarator { ',' declarator }, the type or class name consumed. A typed
// declarator is its reference, then the same tokens read again as a
// variable expression; an object declarator is its reference alone.
const Node* Compiler::compileDeclaration(NodeOp op, std::int32_t kind) {
    std::vector<const Node*> declarators;
    for (;;) {
        const Token* declarator = cursor_;
        const Node* reference = compileReference(NodeOp::Read);
        if (reference == nullptr) return nullptr;
        declarators.push_back(reference);
        if (op == NodeOp::DeclareTyped) {
            cursor_ = declarator;
            const Node* expression = compileVariableExpression();
            if (expression == nullptr) return nullptr;
            declarators.push_back(expression);
        }
        if (!at(kComma)) break;
        advance();
    }
    Node* node = newNode(op, 0);
    node->kind = kind;
    node->list = keepList(declarators);
    node->count = static_cast<std::int32_t>(declarators.size());
    return node;
}

}  // namespace script
