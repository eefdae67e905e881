// CodeGenerator: writes the register code (code.h) of a compiled statement
// from its tree (compiled_node.h), once. The code does what the tree's
// runners do, in the same order, with the same checks; where the tree's
// runners set the interpreter's line, the generator follows the line at
// compile time and writes beside each instruction the line its messages name.
//
// Numbers flow through words: an operator's operands are the words of the
// variables, constants and registers it reads, whichever side they stand
// on. A node whose value may be other than a number (a text, a member call,
// a declaration) is evaluated through the tree by one instruction.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/code.h"
#include "script/compiled_node.h"

namespace script {

class CodeGenerator {
public:
    // The code of the statement, every path of it ending in a Return.
    static std::unique_ptr<Code> generate(const StatementNode& statement);

private:
    CodeGenerator(Code& code, const StatementNode& root) : code_(code), root_(root) {}

    // Statements; a statement in the tail ends each of its paths itself.
    void statement(const StatementNode& statement, bool tail);
    void ifStatement(const StatementNode& statement, bool tail);
    void whileStatement(const StatementNode& statement, bool tail);
    // The jumps to patch where the condition sends the code when it is
    // whenTrue (true: when it holds; false: when it does not), the number
    // truncated or not.
    std::vector<std::int32_t> condition(const Node& expression, bool whenTrue, bool truncated);

    // An expression evaluated for its effect.
    void effect(const Node& expression);
    void valueAssignment(const Node& assignment);
    static bool isWordValued(const Node& node);
    const Word* valueWord(const Node& node);
    const Word* valueConditional(const Node& node);
    struct Target;
    void valueInto(const Node& node, Target into);
    // The word a node gives where an operator wants a number, as numberOf reads it.
    const Word* operand(const Node& node);
    // The same, kept as it is now while what follows is evaluated, when
    // that may assign to the variable it reads.
    const Word* operandBefore(const Node& node, const Node& following);
    // The word of a node whose value is a number whenever it has one.
    const Word* number(const Node& node);
    const Word* numberAssignment(const Node& assignment);
    const Word* binary(const Node& node, Word* target, bool into);
    Word* numberInto(const Node& node, Word* target, bool into);
    void alternatives(const Node& node, Word* target, bool into, const std::vector<std::int32_t>& toFalse);
    const Word* conditional(const Node& node);
    void joinPaths(std::int32_t toEnd, std::int32_t lineWhenTrue);
    // The element a reference selects: its word, which the reference's
    // variable holds for as long as it is a scalar, or a register holding
    // the address of a table's element.
    struct Target {
        Word* word;
        bool isAddress;
    };
    Target target(const Node& reference);
    Word* scalarWord(const Node& reference);

    std::int32_t emit(Op op, Word* target = nullptr, const Word* a = nullptr, const Word* b = nullptr);
    Instruction& at(std::int32_t index) { return code_.instructions[static_cast<std::size_t>(index)]; }
    std::int32_t here() const { return static_cast<std::int32_t>(code_.instructions.size()); }
    void patch(const std::vector<std::int32_t>& jumps, std::int32_t to);
    void emitReturn() { emit(Op::Return); }
    const Word* constant(float number);

    Code& code_;
    const StatementNode& root_;  // the statement whose code this is; the loops in it run as their own
    std::int32_t line_ = kDynamicLine;  // the line the interpreter would stand at now
};

// Whether evaluating the node may assign to a variable.
bool mayAssign(const Node& node);

}  // namespace script
