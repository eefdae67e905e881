// The number runners (number_runners.cpp chooses them): the tree's form of
// the nodes whose value is a number whenever they have one, evaluated to a
// plain float where a statement runs part by part or a node is evaluated
// through the tree from the register code. Each evaluates what its value
// runner evaluates, in the same order, and raises the same messages at the
// same points; only the value records are gone. Included only by the
// interpreter's own sources.
#pragma once

#include <cmath>

#include "base/error.h"
#include "script/binary_operators.h"
#include "script/compiled_operands.h"
#include "script/conversions.h"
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
    // The number stored by an assignment: an element that holds anything but
    // a number refuses it.
    static void store(Interpreter& interpreter, Element& element, float value) {
        if (!element.isNumber() && !element.isEmpty()) interpreter.raiseAssignDifferentKind();
        element.makeNumber(value);
    }
    // Both operands are evaluated before either is checked. A division by 0
    // leaves its left operand, which is then a number.
    static float binary(Interpreter& interpreter, const Node& node) {
        float left = 0.0f, right = 0.0f;
        const bool leftIsNumber = interpreter.numberOf(*node.a, left);
        const bool rightIsNumber = interpreter.numberOf(*node.b, right);
        if (node.kind == kSlash) {
            if (!rightIsNumber) base::raiseError(messages::kUnknownError, interpreter.line_);
            if (right == 0.0f) return left;
        }
        if (!leftIsNumber || !rightIsNumber) base::raiseError(nonNumberMessage(node.kind), interpreter.line_);
        return binaryValue(node.kind, left, right);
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
