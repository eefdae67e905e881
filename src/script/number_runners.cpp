// Choosing the number runners (number_runners.h) and completing the nodes:
// which nodes have a number runner, and how each is read as an operand.
#include "script/number_runners.h"

#include "base/error.h"
#include "script/tree_evaluator.h"
#include "script/script_messages.h"

namespace script {

// An operand that must be a number ("Error desconocido" otherwise).
float TreeEvaluator::operandNumber(const Node& node) {
    float number = 0.0f;
    if (!numberOf(node, number)) base::raiseError(messages::kUnknownError, state_.line);
    return number;
}

// Whether the node's value is a number whenever it has one. A division
// keeps its left operand when dividing by 0; a conditional without ':' keeps
// its condition, a number. Null (an operand of a node left incomplete when
// its unit went to the token walk) has none.
bool TreeEvaluator::producesNumber(const Node* node) {
    if (node == nullptr) return false;
    switch (node->op) {
        case NodeOp::Constant:
        case NodeOp::Or:
        case NodeOp::Negate:
        case NodeOp::Not:
        case NodeOp::Function:
        case NodeOp::Pow: return true;
        case NodeOp::Line:
        case NodeOp::Assign: return producesNumber(node->a);
        case NodeOp::Binary: return node->kind != kSlash || producesNumber(node->a);
        case NodeOp::Conditional: return producesNumber(node->b) && (node->c == nullptr || producesNumber(node->c));
        default: return false;
    }
}

NumberRunner TreeEvaluator::numberRunnerOf(const Node& node) {
    using R = NumberRunners;
    if (!producesNumber(&node)) return nullptr;
    switch (node.op) {
        case NodeOp::Constant: return R::constant;
        case NodeOp::Line: return R::line;
        case NodeOp::Assign: return R::assignment;
        case NodeOp::Binary: return R::binary;
        case NodeOp::Or: return R::orLevel;
        case NodeOp::Conditional: return R::conditional;
        case NodeOp::Negate: return R::negate;
        case NodeOp::Not: return R::logicalNot;
        case NodeOp::Function: return R::function;
        case NodeOp::Pow: return R::pow;
        default: return nullptr;
    }
}

// How the node is read as an operand: it follows from its op and, for a
// reference, from whether it holds its element.
OperandShape TreeEvaluator::shapeOf(const Node& node) {
    if (node.op == NodeOp::Constant) return OperandShape::Constant;
    if (producesNumber(&node)) return OperandShape::Number;
    if (node.op != NodeOp::Scalar && node.op != NodeOp::Read) return OperandShape::Value;
    if (node.index != nullptr) return OperandShape::Element;
    return node.slot != nullptr ? OperandShape::Slot : OperandShape::Scalar;
}

const Node* TreeEvaluator::withoutLine(const Node* node, std::int32_t line) {
    while (node != nullptr && node->op == NodeOp::Line && node->line == line) node = node->a;
    return node;
}

// An assignment sets its own line, then an index that is one variable or
// one literal sets that one's line.
std::int32_t TreeEvaluator::lineAfterTarget(const Node& assignment) {
    const Node* index = assignment.index;
    if (index == nullptr) return assignment.line;
    const bool literal = index->op == NodeOp::Line && index->a != nullptr && index->a->op == NodeOp::Constant;
    return index->op == NodeOp::Scalar || literal ? index->line : 0;
}

// A reference without an index to a variable that is a scalar already
// holds its element. An assignment's value that would only set the line
// the assignment has set already is evaluated without setting it.
void TreeEvaluator::prepareNode(Node& node) {
    const bool isReference = node.op == NodeOp::Scalar || node.op == NodeOp::Read || node.op == NodeOp::Assign ||
                             node.op == NodeOp::MemberCall;
    if (isReference && node.index == nullptr && node.variable->kind == VariableKind::Scalar) {
        node.slot = node.variable->current;
    }
    if (node.op == NodeOp::Assign) node.a = withoutLine(node.a, lineAfterTarget(node));
    node.shape = shapeOf(node);
}

// The runners follow from the shapes the node's operands were given when
// they were prepared, whenever that was.
void TreeEvaluator::linkNode(Node& node) {
    node.runNumber = numberRunnerOf(node);
    node.run = runnerOf(node);
}

}  // namespace script
