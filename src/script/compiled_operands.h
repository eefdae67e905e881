// Reading the operands of the compiled form, inline in every evaluator of
// it: references, operands read as values, and operands read as numbers.
// Each reads exactly what the token walk reads for the same tokens.
// Included only by the evaluator's own sources.
#pragma once

#include "base/error.h"
#include "script/conversions.h"
#include "script/tree_evaluator.h"
#include "script/script_messages.h"

namespace script {

// A reference without an index selects the variable's one element.
[[gnu::always_inline]] inline Element& TreeEvaluator::resolveScalar(const Node& reference) {
    if (reference.slot != nullptr) return *reference.slot;
    Variable& variable = *reference.variable;
    if (variable.kind != VariableKind::Scalar) {
        if (variable.kind == VariableKind::Table) base::raiseError(messages::kBadTablePosition, state_.line);
        variable.kind = VariableKind::Scalar;
    }
    return *variable.current;
}

// A name first used with an index becomes a table whose highest valid index
// is that first index.
[[gnu::always_inline]] inline Element& TreeEvaluator::resolveElement(const Node& reference) {
    float indexNumber = 0.0f;
    if (!numberOf(*reference.index, indexNumber)) base::raiseError(messages::kUnknownError, state_.line);
    return elementAt(reference, indexNumber);
}

// The element at the evaluated index, which was a number.
[[gnu::always_inline]] inline Element& TreeEvaluator::elementAt(const Node& reference, float indexNumber) {
    Variable& variable = *reference.variable;
    const std::int32_t index = truncateToInt(indexNumber);
    if (variable.kind != VariableKind::Table) {
        if (variable.kind == VariableKind::Unset) {
            variable.kind = VariableKind::Table;
            variable.size = std::int64_t{index} + 1;
        }
        if (variable.kind == VariableKind::Scalar) base::raiseError(messages::kScalarAsArray, state_.line);
    }
    if (index < 0 || index >= variable.size) base::raiseError(messages::kBadTablePosition, state_.line);
    // A table's storage already holds every valid index (variable.h).
    variable.current = index < variable.elements.count() ? &variable.elements.at(index) : &variable.element(index);
    return *variable.current;
}

// A reference selects its variable's element, as readReference does.
[[gnu::always_inline]] inline Element& TreeEvaluator::resolve(const Node& reference) {
    return reference.index != nullptr ? resolveElement(reference) : resolveScalar(reference);
}

// A number literal and a scalar read on the spot, anything else through evaluate.
[[gnu::always_inline]] inline void TreeEvaluator::evaluateOperand(const Node& node, ScriptValue& result) {
    switch (node.shape) {
        case OperandShape::Constant: result.makeNumber(node.number); return;
        case OperandShape::Slot:
            state_.line = node.line;
            node.slot->copyTo(result);
            return;
        case OperandShape::Scalar:
            if (node.variable->kind == VariableKind::Scalar) {
                state_.line = node.line;
                node.variable->current->copyTo(result);
                return;
            }
            break;
        default: break;
    }
    evaluate(node, result);
}

// The operand evaluated, as evaluateOperand does; its number in number when
// it is one. Whatever else it is, every operator that wants a number raises
// for it, after the operands it evaluates in any case.
[[gnu::always_inline]] inline bool TreeEvaluator::numberOf(const Node& node, float& number) {
    const Element* value = nullptr;
    switch (node.shape) {
        case OperandShape::Constant: number = node.number; return true;
        case OperandShape::Number: number = node.runNumber(*this, node); return true;
        case OperandShape::Slot:
            state_.line = node.line;
            value = node.slot;
            break;
        case OperandShape::Scalar:
            state_.line = node.line;
            value = &resolveScalar(node);
            break;
        case OperandShape::Element:
            state_.line = node.line;
            value = &elementOf(node);
            break;
        case OperandShape::Value: return numberOfValue(node, number);
    }
    if (!value->isNumber()) return false;
    number = value->number();
    return true;
}

// An operand with a number runner, or a literal.
[[gnu::always_inline]] inline float TreeEvaluator::knownNumber(const Node& node) {
    return node.shape == OperandShape::Constant ? node.number : node.runNumber(*this, node);
}

}  // namespace script
