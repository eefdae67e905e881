// Evaluating the compiled form. Each node does what the token walk does for
// its tokens, in the same order and with the same checks; only the reading
// of the tokens is gone.
#include <cmath>

#include "base/error.h"
#include "script/binary_operators.h"
#include "script/compiled_operands.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

namespace script {

// One function per node kind, each small: a node's evaluation is a call
// through its function, and the operands that are a literal or a scalar are
// read without one.
struct Interpreter::NodeRunners {
    static void constant(Interpreter&, const Node& node, ScriptValue& result) { result.makeNumber(node.number); }
    static void text(Interpreter&, const Node& node, ScriptValue& result) { result.makeString(node.text); }
    static void line(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.line_ = node.line;
        interpreter.evaluate(*node.a, result);
    }
    static void read(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.line_ = node.line;
        result = interpreter.resolve(node);
    }
    // A node with a number runner, evaluated into a value.
    static void number(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        result.makeNumber(node.runNumber(interpreter, node));
    }
    static void assignment(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.line_ = node.line;
        ScriptValue& element = interpreter.resolve(node);
        interpreter.evaluateOperand(*node.a, result);
        interpreter.assign(element, result);
    }
    static void memberCall(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.line_ = node.line;
        interpreter.callMember(node, interpreter.resolve(node), result);
    }
    template <std::int32_t kKind>
    static void binary(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateOperand(*node.a, result);
        ScriptValue right;
        interpreter.evaluateOperand(*node.b, right);
        applyBinary(kKind, result, right, interpreter.line_);
    }
    static void orLevel(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateOperand(*node.a, result);
        ScriptValue right;
        interpreter.evaluateOperand(*node.b, right);
        applyOr(node.kind == kBar, result, right, interpreter.line_);
    }
    // Compared with 0 exactly; without ':' a false condition is the value.
    static void conditional(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateOperand(*node.a, result);
        if (!result.isNumber()) base::raiseError(messages::kUnknownError, interpreter.line_);
        if (result.number() != 0.0f) {
            interpreter.evaluateOperand(*node.b, result);
        } else if (node.c != nullptr) {
            interpreter.evaluateOperand(*node.c, result);
        }
    }
    static void negate(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateOperand(*node.a, result);
        if (!result.isNumber()) base::raiseError(messages::kUnknownError, interpreter.line_);
        result.makeNumber(-result.number());
    }
    static void logicalNot(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateOperand(*node.a, result);
        if (!result.isNumber()) base::raiseError(messages::kUnknownError, interpreter.line_);
        result.makeNumber(roundToInt(result.number()) == 0 ? 1.0f : 0.0f);
    }
    static void function(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateOperand(*node.a, result);
        interpreter.applyFunction(node.kind, result);
    }
    static void pow(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluatePow(node, result);
    }
    static void declaration(Interpreter& interpreter, const Node& node, ScriptValue& result) {
        interpreter.evaluateDeclaration(node, result);
    }
};

NodeRunner Interpreter::runnerOf(const Node& node) {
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
        case NodeOp::Binary: break;
        case NodeOp::Or: return R::orLevel;
        case NodeOp::Conditional: return R::conditional;
        case NodeOp::Negate: return R::negate;
        case NodeOp::Not: return R::logicalNot;
        case NodeOp::Function: return R::function;
        case NodeOp::Pow: return R::pow;
        case NodeOp::DeclareTyped:
        case NodeOp::DeclareObjects: return R::declaration;
    }
    switch (node.kind) {
        case kStar: return R::binary<kStar>;
        case kSlash: return R::binary<kSlash>;
        case kPercent: return R::binary<kPercent>;
        case kPlus: return R::binary<kPlus>;
        case kMinus: return R::binary<kMinus>;
        case kEqualEqual: return R::binary<kEqualEqual>;
        case kLess: return R::binary<kLess>;
        case kGreater: return R::binary<kGreater>;
        case kLessEqual: return R::binary<kLessEqual>;
        case kGreaterEqual: return R::binary<kGreaterEqual>;
        case kNotEqual: return R::binary<kNotEqual>;
        default: return R::binary<kAmpersand>;
    }
}

// A table element read as an operand: out of line, as it reads its index
// through numberOf.
[[gnu::noinline]] ScriptValue& Interpreter::elementOf(const Node& reference) { return resolveElement(reference); }

// The operand evaluated into a value, then checked: for the operands that
// have neither a number runner nor a shape read on the spot. Out of line,
// so that the value takes stack space only here.
[[gnu::noinline]] bool Interpreter::numberOfValue(const Node& node, float& number) {
    ScriptValue value;
    evaluate(node, value);
    if (!value.isNumber()) return false;
    number = value.number();
    return true;
}

// The arguments are evaluated left to right before the element is checked
// for an object. Out of line, so that the argument slots take stack space
// only in a call.
[[gnu::noinline]] void Interpreter::callMember(const Node& call, ScriptValue& element, ScriptValue& result) {
    ScriptValue arguments[kMaxArguments];
    for (std::int32_t i = 0; i < call.count; ++i) evaluate(*call.list[i], arguments[i]);
    if (!element.isObject()) base::raiseError(messages::kNotAnObject, line_);
    ScriptValue memberResult;
    result = element.object()->callMember(memberResult, call.text, call.count, arguments, line_);
}

// pow(a, b): each operand a number, in the order written.
void Interpreter::evaluatePow(const Node& node, ScriptValue& result) {
    evaluateOperand(*node.a, result);
    if (!result.isNumber()) base::raiseError(messages::kUnknownError, line_);
    const double base = result.number();
    evaluateOperand(*node.b, result);
    if (!result.isNumber()) base::raiseError(messages::kUnknownError, line_);
    result.makeNumber(static_cast<float>(std::pow(base, double{result.number()})));
}

[[gnu::noinline]] void Interpreter::evaluateDeclaration(const Node& node, ScriptValue& result) {
    if (node.op == NodeOp::DeclareObjects) {
        for (std::int32_t i = 0; i < node.count; ++i) {
            resolve(*node.list[i]);
            initialiseObjects(*node.list[i]->variable, node.kind);
        }
        result.makeEmpty();
        return;
    }
    const ScriptValue initial = node.kind == 0 ? ScriptValue::ofNumber(0.0f) : ScriptValue::ofString("");
    for (std::int32_t i = 0; i < node.count; i += 2) {
        resolve(*node.list[i]);
        initialiseTyped(*node.list[i]->variable, initial);
        evaluate(*node.list[i + 1], result);
    }
}

}  // namespace script
