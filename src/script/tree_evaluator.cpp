// The tree evaluator (tree_evaluator.h): evaluating the compiled tree. Each
// node does what the token walk does for its tokens, in the same order and
// with the same checks; only the reading of the tokens is gone.
#include "base/error.h"
#include "script/binary_operators.h"
#include "script/compiled_operands.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/tree_evaluator.h"
#include "script/script_messages.h"

namespace script {

// One function per node kind, each small: a node's evaluation is a call
// through its function, and the operands that are a literal or a scalar are
// read without one.
struct TreeEvaluator::NodeRunners {
    static void constant(TreeEvaluator&, const Node& node, ScriptValue& result) { result.makeNumber(node.number); }
    static void text(TreeEvaluator&, const Node& node, ScriptValue& result) { result.makeString(node.text); }
    static void line(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.state_.line = node.line;
        evaluator.evaluate(*node.a, result);
    }
    static void read(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.state_.line = node.line;
        evaluator.resolve(node).copyTo(result);
    }
    // A node with a number runner, evaluated into a value.
    static void number(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        result.makeNumber(node.runNumber(evaluator, node));
    }
    static void assignment(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.state_.line = node.line;
        Element& element = evaluator.resolve(node);
        evaluator.evaluateOperand(*node.a, result);
        evaluator.state_.assign(element, result);
    }
    static void memberCall(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.state_.line = node.line;
        evaluator.callMember(node, evaluator.resolve(node), result);
    }
    // The one operator whose value may be other than a number: a division
    // by 0 leaves its left operand, whatever it is.
    static void division(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.evaluateOperand(*node.a, result);
        ScriptValue right;
        evaluator.evaluateOperand(*node.b, right);
        applyBinary(kSlash, result, right, evaluator.state_.line);
    }
    // Compared with 0 exactly; without ':' a false condition is the value.
    static void conditional(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.evaluateOperand(*node.a, result);
        if (!result.isNumber()) base::raiseError(messages::kUnknownError, evaluator.state_.line);
        if (result.number() != 0.0f) {
            evaluator.evaluateOperand(*node.b, result);
        } else if (node.c != nullptr) {
            evaluator.evaluateOperand(*node.c, result);
        }
    }
    static void declaration(TreeEvaluator& evaluator, const Node& node, ScriptValue& result) {
        evaluator.evaluateDeclaration(node, result);
    }
};

// A node with a number runner is evaluated through it; the operators that
// always have one have no other.
NodeRunner TreeEvaluator::runnerOf(const Node& node) {
    using R = NodeRunners;
    if (node.runNumber != nullptr && node.op != NodeOp::Constant) return R::number;
    switch (node.op) {
        case NodeOp::Constant: return R::constant;
        case NodeOp::Text: return R::text;
        case NodeOp::Line: return R::line;
        case NodeOp::Scalar:
        case NodeOp::Read: return R::read;
        case NodeOp::Assign: return R::assignment;
        case NodeOp::MemberCall: return R::memberCall;
        case NodeOp::Binary: return R::division;
        case NodeOp::Conditional: return R::conditional;
        case NodeOp::Or:
        case NodeOp::Negate:
        case NodeOp::Not:
        case NodeOp::Function:
        case NodeOp::Pow: return R::number;
        case NodeOp::DeclareTyped:
        case NodeOp::DeclareObjects: return R::declaration;
    }
    return R::number;
}

// A table element read as an operand: out of line, as it reads its index
// through numberOf.
[[gnu::noinline]] Element& TreeEvaluator::elementOf(const Node& reference) { return resolveElement(reference); }

// The operand evaluated into a value, then checked: for the operands that
// have neither a number runner nor a shape read on the spot. Out of line,
// so that the value takes stack space only here.
[[gnu::noinline]] bool TreeEvaluator::numberOfValue(const Node& node, float& number) {
    ScriptValue value;
    evaluate(node, value);
    if (!value.isNumber()) return false;
    number = value.number();
    return true;
}

// The arguments are evaluated left to right before the element is checked
// for an object. Out of line, so that the argument slots take stack space
// only in a call.
[[gnu::noinline]] void TreeEvaluator::callMember(const Node& call, Element& element, ScriptValue& result) {
    ScriptValue arguments[kMaxArguments];
    for (std::int32_t i = 0; i < call.count; ++i) evaluate(*call.list[i], arguments[i]);
    if (!element.isObject()) base::raiseError(messages::kNotAnObject, state_.line);
    ScriptValue memberResult;
    result = element.object()->callMember(memberResult, call.text, call.count, arguments, state_.line);
}

[[gnu::noinline]] void TreeEvaluator::evaluateDeclaration(const Node& node, ScriptValue& result) {
    if (node.op == NodeOp::DeclareObjects) {
        for (std::int32_t i = 0; i < node.count; ++i) {
            resolve(*node.list[i]);
            state_.initialiseObjects(*node.list[i]->variable, node.kind);
        }
        result.makeEmpty();
        return;
    }
    const ScriptValue initial = node.kind == 0 ? ScriptValue::ofNumber(0.0f) : ScriptValue::ofString("");
    for (std::int32_t i = 0; i < node.count; i += 2) {
        resolve(*node.list[i]);
        state_.initialiseTyped(*node.list[i]->variable, initial);
        evaluate(*node.list[i + 1], result);
    }
}

}  // namespace script
