// The number runners: the compiled form of the nodes whose value is a
// number whenever they have one, evaluated to a plain float. Each evaluates
// what its value runner evaluates, in the same order, and raises the same
// messages at the same points; only the value records are gone.
#include <cmath>

#include "base/error.h"
#include "script/binary_operators.h"
#include "script/compiled_operands.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

namespace script {

struct Interpreter::NumberRunners {
    static float constant(Interpreter&, const Node& node) { return node.number; }
    static float line(Interpreter& interpreter, const Node& node) {
        interpreter.line_ = node.line;
        return interpreter.knownNumber(*node.a);
    }
    // The target is selected before the value is evaluated.
    static float assignment(Interpreter& interpreter, const Node& node) {
        interpreter.line_ = node.line;
        ScriptValue& element = interpreter.resolve(node);
        const float value = interpreter.knownNumber(*node.a);
        store(interpreter, element, value);
        return value;
    }
    // An operand read as numberOf reads it, inline for the operands whose
    // shape a runner was chosen for.
    enum class Fetch { Constant, Slot, SlotIndexed, Number, Any };
    template <Fetch kFetch>
    [[gnu::always_inline]] static bool fetch(Interpreter& interpreter, const Node& node, float& number) {
        if constexpr (kFetch == Fetch::Constant) {
            number = node.number;
            return true;
        } else if constexpr (kFetch == Fetch::Slot) {
            interpreter.line_ = node.line;
            if (!node.slot->isNumber()) return false;
            number = node.slot->number();
            return true;
        } else if constexpr (kFetch == Fetch::SlotIndexed) {
            interpreter.line_ = node.line;
            float index = 0.0f;
            if (!fetch<Fetch::Slot>(interpreter, *node.index, index)) {
                base::raiseError(messages::kUnknownError, interpreter.line_);
            }
            const ScriptValue& element = interpreter.elementAt(node, index);
            if (!element.isNumber()) return false;
            number = element.number();
            return true;
        } else if constexpr (kFetch == Fetch::Number) {
            number = node.runNumber(interpreter, node);
            return true;
        } else {
            return interpreter.numberOf(node, number);
        }
    }
    static Fetch fetchOf(const Node& operand) {
        switch (shapeOf(operand)) {
            case OperandShape::Constant: return Fetch::Constant;
            case OperandShape::Slot: return Fetch::Slot;
            case OperandShape::Number: return Fetch::Number;
            case OperandShape::Element:
                return shapeOf(*operand.index) == OperandShape::Slot ? Fetch::SlotIndexed : Fetch::Any;
            default: return Fetch::Any;
        }
    }
    // The number stored by an assignment: an element that holds anything but
    // a number refuses it.
    [[gnu::always_inline]] static void store(Interpreter& interpreter, ScriptValue& element, float value) {
        if (!element.isNumber() && !element.isEmpty()) interpreter.raiseAssignDifferentKind();
        element.makeNumber(value);
    }
    // Both operands are evaluated before either is checked. A division by 0
    // leaves its left operand, which is then a number.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    [[gnu::always_inline]] static float binaryOf(Interpreter& interpreter, const Node& node) {
        float left = 0.0f, right = 0.0f;
        const bool leftIsNumber = fetch<kLeft>(interpreter, *node.a, left);
        const bool rightIsNumber = fetch<kRight>(interpreter, *node.b, right);
        if constexpr (kKind == kSlash) {
            if (!rightIsNumber) base::raiseError(messages::kUnknownError, interpreter.line_);
            if (right == 0.0f) return left;
        }
        if (!leftIsNumber || !rightIsNumber) base::raiseError(nonNumberMessage(kKind), interpreter.line_);
        return binaryValue(kKind, left, right);
    }
    // An operator, or an assignment of an operator to a variable that was a
    // scalar already (its node's a), in one runner.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight, bool kIntoSlot>
    static float binary(Interpreter& interpreter, const Node& node) {
        if constexpr (kIntoSlot) {
            interpreter.line_ = node.line;
            const float value = binaryOf<kKind, kLeft, kRight>(interpreter, *node.a);
            store(interpreter, *node.slot, value);
            return value;
        } else {
            return binaryOf<kKind, kLeft, kRight>(interpreter, node);
        }
    }
    // The runner for the shapes of the operator's operands.
    template <std::int32_t kKind, bool kIntoSlot, Fetch kLeft>
    static NumberRunner binaryWithRight(Fetch right) {
        if (right == Fetch::Slot) return binary<kKind, kLeft, Fetch::Slot, kIntoSlot>;
        if (right == Fetch::Constant) return binary<kKind, kLeft, Fetch::Constant, kIntoSlot>;
        if (right == Fetch::Number) return binary<kKind, kLeft, Fetch::Number, kIntoSlot>;
        return binary<kKind, kLeft, Fetch::Any, kIntoSlot>;
    }
    template <std::int32_t kKind, bool kIntoSlot>
    static NumberRunner binaryFor(const Node& binaryNode) {
        const Fetch right = fetchOf(*binaryNode.b);
        switch (fetchOf(*binaryNode.a)) {
            case Fetch::Slot: return binaryWithRight<kKind, kIntoSlot, Fetch::Slot>(right);
            case Fetch::SlotIndexed: return binaryWithRight<kKind, kIntoSlot, Fetch::SlotIndexed>(right);
            case Fetch::Number: return binaryWithRight<kKind, kIntoSlot, Fetch::Number>(right);
            default: return binaryWithRight<kKind, kIntoSlot, Fetch::Any>(right);
        }
    }
    template <bool kIntoSlot>
    static NumberRunner binaryRunner(const Node& binaryNode) {
        switch (binaryNode.kind) {
            case kStar: return binaryFor<kStar, kIntoSlot>(binaryNode);
            case kSlash: return binaryFor<kSlash, kIntoSlot>(binaryNode);
            case kPercent: return binaryFor<kPercent, kIntoSlot>(binaryNode);
            case kPlus: return binaryFor<kPlus, kIntoSlot>(binaryNode);
            case kMinus: return binaryFor<kMinus, kIntoSlot>(binaryNode);
            case kEqualEqual: return binaryFor<kEqualEqual, kIntoSlot>(binaryNode);
            case kLess: return binaryFor<kLess, kIntoSlot>(binaryNode);
            case kGreater: return binaryFor<kGreater, kIntoSlot>(binaryNode);
            case kLessEqual: return binaryFor<kLessEqual, kIntoSlot>(binaryNode);
            case kGreaterEqual: return binaryFor<kGreaterEqual, kIntoSlot>(binaryNode);
            case kNotEqual: return binaryFor<kNotEqual, kIntoSlot>(binaryNode);
            default: return binaryFor<kAmpersand, kIntoSlot>(binaryNode);
        }
    }
    static float orLevel(Interpreter& interpreter, const Node& node) {
        float left = 0.0f, right = 0.0f;
        const bool leftIsNumber = interpreter.numberOf(*node.a, left);
        const bool rightIsNumber = interpreter.numberOf(*node.b, right);
        if (!leftIsNumber || !rightIsNumber) base::raiseError(messages::kUnknownError, interpreter.line_);
        return orValue(node.kind == kBar, left, right);
    }
    // Compared with 0 exactly; without ':' a false condition is the value.
    static float conditional(Interpreter& interpreter, const Node& node) {
        const float condition = interpreter.operandNumber(*node.a);
        if (condition != 0.0f) return interpreter.knownNumber(*node.b);
        return node.c != nullptr ? interpreter.knownNumber(*node.c) : condition;
    }
    static float negate(Interpreter& interpreter, const Node& node) { return -interpreter.operandNumber(*node.a); }
    static float logicalNot(Interpreter& interpreter, const Node& node) {
        return roundToInt(interpreter.operandNumber(*node.a)) == 0 ? 1.0f : 0.0f;
    }
    static float function(Interpreter& interpreter, const Node& node) {
        return functionValue(node.kind, interpreter.operandNumber(*node.a));
    }
    static float pow(Interpreter& interpreter, const Node& node) {
        const double base = interpreter.operandNumber(*node.a);
        const double exponent = interpreter.operandNumber(*node.b);
        return static_cast<float>(std::pow(base, exponent));
    }
};

// An operand that must be a number ("Error desconocido" otherwise).
float Interpreter::operandNumber(const Node& node) {
    float number = 0.0f;
    if (!numberOf(node, number)) base::raiseError(messages::kUnknownError, line_);
    return number;
}

// Whether the node's value is a number whenever it has one. A division
// keeps its left operand when dividing by 0; a conditional without ':' keeps
// its condition, a number. Null (an operand of a node left incomplete when
// its unit went to the token walk) has none.
bool Interpreter::producesNumber(const Node* node) {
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

NumberRunner Interpreter::numberRunnerOf(const Node& node) {
    using R = NumberRunners;
    if (!producesNumber(&node)) return nullptr;
    switch (node.op) {
        case NodeOp::Constant: return R::constant;
        case NodeOp::Line: return R::line;
        case NodeOp::Assign:
            return node.slot != nullptr && node.a->op == NodeOp::Binary ? R::binaryRunner<true>(*node.a) : R::assignment;
        case NodeOp::Binary: return R::binaryRunner<false>(node);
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
// reference, from whether its variable is a scalar already.
OperandShape Interpreter::shapeOf(const Node& node) {
    if (node.op == NodeOp::Constant) return OperandShape::Constant;
    if (producesNumber(&node)) return OperandShape::Number;
    if (node.op != NodeOp::Scalar && node.op != NodeOp::Read) return OperandShape::Value;
    if (node.index != nullptr) return OperandShape::Element;
    return node.variable->kind == VariableKind::Scalar ? OperandShape::Slot : OperandShape::Scalar;
}

const Node* Interpreter::withoutLine(const Node* node, std::int32_t line) {
    while (node != nullptr && node->op == NodeOp::Line && node->line == line) node = node->a;
    return node;
}

// An assignment sets its own line, then an index that is one variable or
// one literal sets that one's line.
std::int32_t Interpreter::lineAfterTarget(const Node& assignment) {
    const Node* index = assignment.index;
    if (index == nullptr) return assignment.line;
    const bool literal = index->op == NodeOp::Line && index->a != nullptr && index->a->op == NodeOp::Constant;
    return index->op == NodeOp::Scalar || literal ? index->line : 0;
}

// A reference without an index to a variable that is a scalar already
// holds its element. An assignment's value that would only set the line
// the assignment has set already is evaluated without setting it.
void Interpreter::completeNode(Node& node) {
    const bool isReference = node.op == NodeOp::Scalar || node.op == NodeOp::Read || node.op == NodeOp::Assign ||
                             node.op == NodeOp::MemberCall;
    if (isReference && node.index == nullptr && node.variable->kind == VariableKind::Scalar) {
        node.slot = node.variable->current;
    }
    if (node.op == NodeOp::Assign) node.a = withoutLine(node.a, lineAfterTarget(node));
    node.shape = shapeOf(node);
    node.runNumber = numberRunnerOf(node);
    node.run = runnerOf(node);
}

}  // namespace script
