// TreeEvaluator: evaluates the compiled tree of an expression (compiled_node.h)
// into values, for the statements that run part by part and for the nodes
// the register code hands it (member calls, declarations, values that may be
// texts). Each node does what the token walk does for its tokens, in the
// same order and with the same checks, setting the line where the walk sets
// it. It also completes the nodes the compiler makes: their shapes and their
// runners (prepareNode and linkNode in number_runners.cpp).
#pragma once

#include <cstdint>

#include "script/compiled_node.h"
#include "script/runtime_state.h"
#include "script/script_value.h"

namespace script {

class TreeEvaluator {
public:
    explicit TreeEvaluator(RuntimeState& state) : state_(state) {}

    void evaluate(const Node& node, ScriptValue& result) { node.run(*this, node, result); }
    // The node evaluated where a number is wanted: its number, false when it
    // is none (every operator that wants a number then raises).
    bool numberOf(const Node& node, float& number);
    // The same, raising "Error desconocido" when it is no number.
    float operandNumber(const Node& node);

    // Completing the nodes made since the last call, in order: every node is
    // prepared (its slot and shape) before any is linked (its runners), as a
    // node's runners depend on its operands' shapes.
    static void prepareNode(Node& node);
    static void linkNode(Node& node);
    // Whether the node's value is a number whenever it has one.
    static bool producesNumber(const Node* node);

private:
    struct NodeRunners;
    struct NumberRunners;
    static NodeRunner runnerOf(const Node& node);
    static NumberRunner numberRunnerOf(const Node& node);  // null for a node without one
    static OperandShape shapeOf(const Node& node);
    // The node, or what it evaluates after setting the line, where the line
    // stands at that line already.
    static const Node* withoutLine(const Node* node, std::int32_t line);
    static std::int32_t lineAfterTarget(const Node& assignment);  // 0 when it depends on the index

    void evaluateOperand(const Node& node, ScriptValue& result);
    bool numberOfValue(const Node& node, float& number);
    float knownNumber(const Node& node);
    Element& resolve(const Node& reference);
    Element& resolveElement(const Node& reference);
    Element& resolveScalar(const Node& reference);
    Element& elementAt(const Node& reference, float indexNumber);
    Element& elementOf(const Node& reference);  // resolveElement, out of line
    void callMember(const Node& call, Element& element, ScriptValue& result);
    void evaluateDeclaration(const Node& node, ScriptValue& result);

    RuntimeState& state_;
};

}  // namespace script
