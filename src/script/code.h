// Code: the register form a compiled statement runs in. The code generator
// (code_generator.h) writes it from a statement's compiled tree once; the
// code runner (code_runner.h) runs it on every later run.
//
// Every operand is the address of a word (element.h): a variable's element,
// a temporary register of the code, or a constant of the code. An operator
// reads its operands the same way whether they are literals, variables or
// results of other operators, on either side: one form per operator.
//
// Nothing is stored while the code runs to say where it is: the line a
// message names is kept beside the code, one per instruction, and read only
// when an instruction raises. Where the line depends on the path taken (the
// alternatives of a conditional that end on different lines, a node
// evaluated through the tree), the code sets the interpreter's line itself
// and the instructions after it name that one (kDynamicLine).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "script/element.h"

namespace script {

struct Node;
struct StatementNode;
struct Variable;
class Code;

// A loop nested in a statement's code runs as code of its own, written when
// the loop is first reached: the variables the statements before it assign
// are scalars by then, and its code reads them where they are.
struct NestedStatement {
    const StatementNode* statement = nullptr;
    std::unique_ptr<Code> code;
};

using Word = Element::Word;

inline constexpr std::int32_t kDynamicLine = -1;

// ORDER: the code runner's dispatch table follows this order.
enum class Op : std::uint8_t {
    // target = a (operator) b; both must be numbers.
    Multiply, Divide, Remainder, Add, Subtract, Equal, Less, Greater, LessEqual, GreaterEqual, NotEqual, And,
    Or, Xor,
    // The same into a variable's element (target), which must hold a number or nothing.
    MultiplyInto, DivideInto, RemainderInto, AddInto, SubtractInto, EqualInto, LessInto, GreaterInto,
    LessEqualInto, GreaterEqualInto, NotEqualInto, AndInto, OrInto, XorInto,
    Negate,         // target = -a
    Not,            // target = 1 when a rounds to 0, else 0
    Function,       // target = function kind (a)
    Pow,            // target = pow(a, b)
    CheckNumber,    // a must be a number ("Error desconocido")
    Move,           // target = a, the word as it is
    Store,          // target, a variable's element, = a, a number
    StoreAt,        // the element whose address target holds = a, a number
    Assign,         // target, a variable's element, = the value of word a, by the assignment rule
    AssignAt,       // the same into the element whose address target holds
    CheckScalar,    // variable, read or assigned without an index, becomes or must be a scalar
    GetElement,     // target = the word of variable[a]
    ElementAddress, // target = the address of variable[a]
    Evaluate,       // the node through the tree; its value dropped
    EvaluateWord,   // the node through the tree; target = its kind, and its number if it is one
    Jump,           // to jump
    JumpIfZero,     // to jump when a, a number, is 0 exactly
    JumpIfNotZero,  // to jump when a, a number, is not 0
    JumpIfFalse,    // to jump when a, a number, truncates to 0
    JumpIfTrue,     // to jump when a, a number, truncates to other than 0
    // To jump when the comparison of a and b does not hold (Unless) or holds (If).
    JumpUnlessEqual, JumpUnlessLess, JumpUnlessGreater, JumpUnlessLessEqual, JumpUnlessGreaterEqual,
    JumpUnlessNotEqual,
    JumpIfEqual, JumpIfLess, JumpIfGreater, JumpIfLessEqual, JumpIfGreaterEqual, JumpIfNotEqual,
    // To jump when a & b, both numbers, is 0 (Unless) or is not (If).
    JumpUnlessBoth, JumpIfBoth,
    RunNested,      // the code of a nested statement, made the first time it runs
    Respecialize,   // at a loop's condition: once every variable the code checks is a
                    // scalar, the loop goes on in code written anew, which reads them in place
    SetLine,        // the interpreter's line = number
    Return,         // the end; the interpreter's line = this instruction's, unless dynamic
    Count
};

struct Instruction {
    const void* handler = nullptr;  // the runner's label for op, filled when the code is complete
    Word* target = nullptr;
    const Word* a = nullptr;
    const Word* b = nullptr;
    union {
        std::int32_t jump;          // an instruction index
        std::int32_t kind;          // Function's token kind
        Variable* variable;         // CheckScalar, GetElement, ElementAddress
        const Node* node;           // Evaluate, EvaluateWord
        NestedStatement* nested;    // RunNested
        const StatementNode* statement;  // Respecialize
        std::int32_t line;          // SetLine
    };
    Op op = Op::Return;

    Instruction() : jump(0) {}
};

// The code of one statement, its registers and constants, and the line of
// each instruction.
class Code {
public:
    std::vector<Instruction> instructions;
    std::vector<std::int32_t> lines;  // by instruction; kDynamicLine: the interpreter's

    // A word that stays where it is for as long as the code lives.
    Word* newRegister() { return &registers_.emplace_back(0); }
    const Word* constant(Word word) { return &constants_.emplace_back(word); }
    // A text literal's word: its text in storage laid out as an element's.
    const Word* text(const char* text);
    // The variables the code checks for a scalar before it reads them
    // (CheckScalar): they were none when it was written.
    std::vector<Variable*> checkedVariables;
    // The code written anew for the same statement once those are scalars;
    // whoever runs this code runs that one instead.
    std::unique_ptr<Code> successor;

    NestedStatement* newNested(const StatementNode& statement) {
        NestedStatement& nested = nested_.emplace_back();
        nested.statement = &statement;
        return &nested;
    }

private:
    std::deque<Word> registers_;
    std::deque<Word> constants_;
    std::vector<std::unique_ptr<unsigned char[]>> texts_;
    std::deque<NestedStatement> nested_;
};

}  // namespace script
