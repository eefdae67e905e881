// The number runners (number_runners.cpp chooses them): the tree's form of
// the nodes whose value is a number whenever they have one, evaluated to a
// plain float where a statement runs part by part or a node is evaluated
// through the tree from the register code. Each evaluates what its value
// runner evaluates, in the same order, and raises the same messages at the
// same points; only the value records are gone. Included only by the
// evaluator's own sources.
#pragma once

#include <cmath>

#include "base/error.h"
#include "script/binary_operators.h"
#include "script/compiled_operands.h"
#include "script/conversions.h"
#include "script/tree_evaluator.h"
#include "script/script_messages.h"

namespace script {

struct TreeEvaluator::NumberRunners {
    static float constant(TreeEvaluator&, const Node& node) { return node.number; }
    static float line(TreeEvaluator& evaluator, const Node& node) {
        evaluator.state_.line = node.line;
        return evaluator.knownNumber(*node.a);
    }
    // The target is selected before the value is evaluated.
    static float assignment(TreeEvaluator& evaluator, const Node& node) {
        evaluator.state_.line = node.line;
        Element& element = evaluator.resolve(node);
        const float value = evaluator.knownNumber(*node.a);
        store(evaluator, element, value);
        return value;
    }
    // The number stored by an assignment: an element that holds anything but
    // a number refuses it.
    static void store(TreeEvaluator& evaluator, Element& element, float value) {
        if (!element.isNumber() && !element.isEmpty()) evaluator.state_.raiseAssignDifferentKind();
        element.makeNumber(value);
    }
    // Both operands are evaluated before either is checked. A division by 0
    // leaves its left operand, which is then a number.
    static float binary(TreeEvaluator& evaluator, const Node& node) {
        float left = 0.0f, right = 0.0f;
        const bool leftIsNumber = evaluator.numberOf(*node.a, left);
        const bool rightIsNumber = evaluator.numberOf(*node.b, right);
        if (node.kind == kSlash) {
            if (!rightIsNumber) base::raiseError(messages::kUnknownError, evaluator.state_.line);
            if (right == 0.0f) return left;
        }
        if (!leftIsNumber || !rightIsNumber) base::raiseError(nonNumberMessage(node.kind), evaluator.state_.line);
        return binaryValue(node.kind, left, right);
    }
    static float orLevel(TreeEvaluator& evaluator, const Node& node) {
        float left = 0.0f, right = 0.0f;
        const bool leftIsNumber = evaluator.numberOf(*node.a, left);
        const bool rightIsNumber = evaluator.numberOf(*node.b, right);
        if (!leftIsNumber || !rightIsNumber) base::raiseError(messages::kUnknownError, evaluator.state_.line);
        return orValue(node.kind == kBar, left, right);
    }
    // Compared with 0 exactly; without ':' a false condition is the value.
    static float conditional(TreeEvaluator& evaluator, const Node& node) {
        const float condition = evaluator.operandNumber(*node.a);
        if (condition != 0.0f) return evaluator.knownNumber(*node.b);
        return node.c != nullptr ? evaluator.knownNumber(*node.c) : condition;
    }
    static float negate(TreeEvaluator& evaluator, const Node& node) { return -evaluator.operandNumber(*node.a); }
    static float logicalNot(TreeEvaluator& evaluator, const Node& node) {
        return roundToInt(evaluator.operandNumber(*node.a)) == 0 ? 1.0f : 0.0f;
    }
    static float function(TreeEvaluator& evaluator, const Node& node) {
        return evaluator.state_.functionValue(node.kind, evaluator.operandNumber(*node.a));
    }
    static float pow(TreeEvaluator& evaluator, const Node& node) {
        const double base = evaluator.operandNumber(*node.a);
        const double exponent = evaluator.operandNumber(*node.b);
        return static_cast<float>(std::pow(base, exponent));
    }
};

}  // namespace script
