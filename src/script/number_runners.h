// The number runners (number_runners.cpp chooses them): the compiled form
// of the nodes whose value is a number whenever they have one, evaluated to
// a plain float. Each evaluates what its value runner evaluates, in the same
// order, and raises the same messages at the same points; only the value
// records are gone. A header, so that the statements that test a comparison
// fold its operands in too. Included only by the interpreter's own sources.
#pragma once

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
        Element& element = interpreter.resolve(node);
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
            const Element& element = elementBySlot(interpreter, node);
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
    // The element of a reference whose index is a variable that was a scalar
    // already: an index that is no number raises.
    [[gnu::always_inline]] static Element& elementBySlot(Interpreter& interpreter, const Node& reference) {
        float index = 0.0f;
        if (!fetch<Fetch::Slot>(interpreter, *reference.index, index)) {
            base::raiseError(messages::kUnknownError, interpreter.line_);
        }
        return interpreter.elementAt(reference, index);
    }
    // From the shape the operand was prepared with.
    static Fetch fetchOf(const Node& operand) {
        switch (operand.shape) {
            case OperandShape::Constant: return Fetch::Constant;
            case OperandShape::Slot: return Fetch::Slot;
            case OperandShape::Number: return Fetch::Number;
            case OperandShape::Element:
                return operand.index->shape == OperandShape::Slot ? Fetch::SlotIndexed : Fetch::Any;
            default: return Fetch::Any;
        }
    }
    // The number stored by an assignment: an element that holds anything but
    // a number refuses it.
    [[gnu::always_inline]] static void store(Interpreter& interpreter, Element& element, float value) {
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
    // Whether a comparison holds: what testing its value, 1 or 0, tells.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    [[gnu::always_inline]] static bool holds(Interpreter& interpreter, const Node& node) {
        float left = 0.0f, right = 0.0f;
        const bool leftIsNumber = fetch<kLeft>(interpreter, *node.a, left);
        const bool rightIsNumber = fetch<kRight>(interpreter, *node.b, right);
        if (!leftIsNumber || !rightIsNumber) base::raiseError(nonNumberMessage(kKind), interpreter.line_);
        return relationHolds(kKind, left, right);
    }
    // An assignment of an operator to a variable that was a scalar already
    // (the operator is the node's a): the operator's value stored.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    [[gnu::always_inline]] static float intoSlot(Interpreter& interpreter, const Node& node) {
        interpreter.line_ = node.line;
        const float value = binaryOf<kKind, kLeft, kRight>(interpreter, *node.a);
        store(interpreter, *node.slot, value);
        return value;
    }
    // The same into a table element whose index is a variable that was a
    // scalar already: the element is selected before the value is evaluated.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    [[gnu::always_inline]] static float intoSlotIndexed(Interpreter& interpreter, const Node& node) {
        interpreter.line_ = node.line;
        Element& element = elementBySlot(interpreter, node);
        const float value = binaryOf<kKind, kLeft, kRight>(interpreter, *node.a);
        store(interpreter, element, value);
        return value;
    }
    // The two forms of a binary operator's number runner.
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    struct Operator {
        static float run(Interpreter& interpreter, const Node& node) {
            return binaryOf<kKind, kLeft, kRight>(interpreter, node);
        }
    };
    template <std::int32_t kKind, Fetch kLeft, Fetch kRight>
    struct IntoSlot {
        static float run(Interpreter& interpreter, const Node& node) {
            return intoSlot<kKind, kLeft, kRight>(interpreter, node);
        }
    };

    // A form's runner for the operator's kind and the shapes of its operands.
    template <template <std::int32_t, Fetch, Fetch> class Form, std::int32_t kKind, Fetch kLeft>
    static auto formWithRight(Fetch right) {
        if (right == Fetch::Slot) return &Form<kKind, kLeft, Fetch::Slot>::run;
        if (right == Fetch::Constant) return &Form<kKind, kLeft, Fetch::Constant>::run;
        if (right == Fetch::Number) return &Form<kKind, kLeft, Fetch::Number>::run;
        return &Form<kKind, kLeft, Fetch::Any>::run;
    }
    template <template <std::int32_t, Fetch, Fetch> class Form, std::int32_t kKind>
    static auto formFor(const Node& binaryNode) {
        const Fetch right = fetchOf(*binaryNode.b);
        switch (fetchOf(*binaryNode.a)) {
            case Fetch::Slot: return formWithRight<Form, kKind, Fetch::Slot>(right);
            case Fetch::SlotIndexed: return formWithRight<Form, kKind, Fetch::SlotIndexed>(right);
            case Fetch::Number: return formWithRight<Form, kKind, Fetch::Number>(right);
            default: return formWithRight<Form, kKind, Fetch::Any>(right);
        }
    }
    // A comparison's form, null for any other operator.
    template <template <std::int32_t, Fetch, Fetch> class Form>
    static auto comparisonFormOf(const Node& binaryNode) -> decltype(formFor<Form, kLess>(binaryNode)) {
        switch (binaryNode.kind) {
            case kEqualEqual: return formFor<Form, kEqualEqual>(binaryNode);
            case kLess: return formFor<Form, kLess>(binaryNode);
            case kGreater: return formFor<Form, kGreater>(binaryNode);
            case kLessEqual: return formFor<Form, kLessEqual>(binaryNode);
            case kGreaterEqual: return formFor<Form, kGreaterEqual>(binaryNode);
            case kNotEqual: return formFor<Form, kNotEqual>(binaryNode);
            default: return nullptr;
        }
    }
    template <template <std::int32_t, Fetch, Fetch> class Form>
    static auto formOf(const Node& binaryNode) {
        switch (binaryNode.kind) {
            case kStar: return formFor<Form, kStar>(binaryNode);
            case kSlash: return formFor<Form, kSlash>(binaryNode);
            case kPercent: return formFor<Form, kPercent>(binaryNode);
            case kPlus: return formFor<Form, kPlus>(binaryNode);
            case kMinus: return formFor<Form, kMinus>(binaryNode);
            default: break;
        }
        if (const auto comparison = comparisonFormOf<Form>(binaryNode)) return comparison;
        return formFor<Form, kAmpersand>(binaryNode);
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
        return interpreter.functionValue(node.kind, interpreter.operandNumber(*node.a));
    }
    static float pow(Interpreter& interpreter, const Node& node) {
        const double base = interpreter.operandNumber(*node.a);
        const double exponent = interpreter.operandNumber(*node.b);
        return static_cast<float>(std::pow(base, exponent));
    }
};

}  // namespace script
