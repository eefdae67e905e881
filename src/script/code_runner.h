// CodeRunner: runs the register code of a compiled statement (code.h) in one
// dispatch loop. Each instruction jumps straight to the next one's handler,
// reads its operands from their words and writes its result into its target
// word. Nothing records where the code is: an instruction that raises asks
// the code for its line. The nodes the code evaluates through the tree go to
// the tree evaluator.
#pragma once

#include <cstdint>
#include <vector>

#include "script/code.h"
#include "script/runtime_state.h"
#include "script/tree_evaluator.h"

namespace script {

class CodeRunner {
public:
    CodeRunner(RuntimeState& state, TreeEvaluator& tree) : state_(state), tree_(tree) {}

    // Runs the code to its end; the state's line is then the line the
    // statement's last step named.
    void run(Code& code);

private:
    [[noreturn]] void raiseInCode(const Code& code, const Instruction* at, const char* message);
    template <std::int32_t kKind>
    float binaryStep(const Code& code, const Instruction* at);
    template <std::int32_t kKind>
    bool compareStep(const Code& code, const Instruction* at);
    float operandOf(const Code& code, const Instruction* at);
    Element& tableElement(const Code& code, const Instruction* at);
    Element& firstTableElement(const Code& code, const Instruction* at, Variable& variable, std::int32_t index);
    void storeNumber(const Code& code, const Instruction* at, Word* element, Word number);
    void assignWord(const Code& code, const Instruction* at, Element& target, Word value);
    void evaluateInCode(const Code& code, const Instruction* at, ScriptValue& result);
    void checkScalar(const Code& code, const Instruction* at);
    static bool allScalars(const std::vector<Variable*>& variables);

    RuntimeState& state_;
    TreeEvaluator& tree_;
};

}  // namespace script
