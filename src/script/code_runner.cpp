// The code runner: one dispatch loop over the register code of code.h. Each
// instruction jumps straight to the next one's handler (the handler's label
// is in the instruction), reads its operands from their words and writes its
// result into its target word. Nothing records where the code is: an
// instruction that raises asks the code for its line.
#include <cmath>
#include <cstring>
#include <iterator>

#include "base/error.h"
#include "script/binary_operators.h"
#include "script/code.h"
#include "script/conversions.h"
#include "script/code_runner.h"
#include "script/code_generator.h"
#include "script/script_messages.h"
#include "script/variable.h"

namespace script {

namespace {

[[gnu::always_inline]] inline bool isNumber(Word word) { return Element::isNumberWord(word); }
[[gnu::always_inline]] inline float wordNumber(Word word) { return Element::numberOfWord(word); }

// The message when an operand of the operator of kind is not a number.
constexpr const char* operandMessage(std::int32_t kind) {
    return kind == kBar || kind == kCaret ? messages::kUnknownError : nonNumberMessage(kind);
}

}  // namespace

[[noreturn]] [[gnu::noinline]] void CodeRunner::raiseInCode(const Code& code, const Instruction* at,
                                                              const char* message) {
    const std::int32_t line = code.lines[static_cast<std::size_t>(at - code.instructions.data())];
    if (line != kDynamicLine) state_.line = line;
    base::raiseError(message, state_.line);
}

// l (kind) r for the operators of levels 2 to 5 and '|' and '^'. A division
// by 0 leaves its left operand, a number.
template <std::int32_t kKind>
[[gnu::always_inline]] inline float CodeRunner::binaryStep(const Code& code, const Instruction* at) {
    const Word left = *at->a, right = *at->b;
    if constexpr (kKind == kSlash) {
        if (!isNumber(right)) raiseInCode(code, at, messages::kUnknownError);
        if (wordNumber(right) == 0.0f) return wordNumber(left);
    }
    if (!Element::areNumberWords(left, right)) raiseInCode(code, at, operandMessage(kKind));
    if constexpr (kKind == kBar || kKind == kCaret) {
        return orValue(kKind == kBar, wordNumber(left), wordNumber(right));
    } else {
        return binaryValue(kKind, wordNumber(left), wordNumber(right));
    }
}

template <std::int32_t kKind>
[[gnu::always_inline]] inline bool CodeRunner::compareStep(const Code& code, const Instruction* at) {
    const Word left = *at->a, right = *at->b;
    if (!Element::areNumberWords(left, right)) raiseInCode(code, at, messages::kNonNumericOperation);
    return relationHolds(kKind, wordNumber(left), wordNumber(right));
}

[[gnu::always_inline]] inline float CodeRunner::operandOf(const Code& code, const Instruction* at) {
    const Word operand = *at->a;
    if (!isNumber(operand)) raiseInCode(code, at, messages::kUnknownError);
    return wordNumber(operand);
}

// The element variable[index], as a reference with an index selects it: a
// name first used with an index becomes a table whose highest valid index
// is that first index.
[[gnu::always_inline]] inline Element& CodeRunner::tableElement(const Code& code, const Instruction* at) {
    const Word indexWord = *at->a;
    if (!isNumber(indexWord)) raiseInCode(code, at, messages::kUnknownError);
    Variable& variable = *at->variable;
    const std::int32_t index = truncateToInt(wordNumber(indexWord));
    if (variable.kind != VariableKind::Table) [[unlikely]] return firstTableElement(code, at, variable, index);
    if (static_cast<std::uint64_t>(index) >= static_cast<std::uint64_t>(variable.size)) {
        raiseInCode(code, at, messages::kBadTablePosition);
    }
    // The reference that made the table made its storage and its count its
    // size (variable.h), so every valid index is within the count.
    return variable.elements.data()[index];
}

// A reference with an index to a variable that is no table yet.
[[gnu::noinline]] Element& CodeRunner::firstTableElement(const Code& code, const Instruction* at, Variable& variable,
                                                          std::int32_t index) {
    if (variable.kind == VariableKind::Unset) {
        variable.kind = VariableKind::Table;
        variable.size = std::int64_t{index} + 1;
    }
    if (variable.kind == VariableKind::Scalar) raiseInCode(code, at, messages::kScalarAsArray);
    if (index < 0 || index >= variable.size) raiseInCode(code, at, messages::kBadTablePosition);
    return variable.element(index);
}

// The number into a variable's element, which must hold a number or nothing.
[[gnu::always_inline]] inline void CodeRunner::storeNumber(const Code& code, const Instruction* at, Word* element,
                                                            Word number) {
    if (!Element::acceptsNumberWord(*element)) raiseInCode(code, at, messages::kAssignDifferentKind);
    *element = number;
}

// The assignment rule (RuntimeState::assign) on the word of an element
// read just before.
[[gnu::noinline]] void CodeRunner::assignWord(const Code& code, const Instruction* at, Element& target, Word value) {
    const ValueKind kind = Element::kindOfWord(value);
    if (target.kind() != kind) {
        if (!target.isEmpty()) raiseInCode(code, at, messages::kAssignDifferentKind);
        if (kind != ValueKind::Number) raiseInCode(code, at, messages::kAssignToUndefined);
    }
    if (kind == ValueKind::String) {
        const char* text = Element::textOfWord(value);
        target.makeString(text, std::strlen(text), state_.names.budget());
    } else if (kind != ValueKind::Empty) {
        *target.word() = value;  // a number or an object's pointer: no storage of its own
    }
}

// A node evaluated through the tree, from the line the code stands at.
[[gnu::noinline]] void CodeRunner::evaluateInCode(const Code& code, const Instruction* at, ScriptValue& result) {
    const std::int32_t line = code.lines[static_cast<std::size_t>(at - code.instructions.data())];
    if (line != kDynamicLine) state_.line = line;
    tree_.evaluate(*at->node, result);
}

bool CodeRunner::allScalars(const std::vector<Variable*>& variables) {
    for (const Variable* variable : variables) {
        if (variable->kind != VariableKind::Scalar) return false;
    }
    return true;
}

[[gnu::noinline]] void CodeRunner::checkScalar(const Code& code, const Instruction* at) {
    Variable& variable = *at->variable;
    if (variable.kind == VariableKind::Scalar) return;
    if (variable.kind == VariableKind::Table) raiseInCode(code, at, messages::kBadTablePosition);
    variable.kind = VariableKind::Scalar;
}

#define VK_NEXT()              \
    do {                       \
        ++pc;                  \
        goto* pc->handler;     \
    } while (0)
#define VK_JUMP()                         \
    do {                                  \
        pc = first + pc->jump;            \
        goto* pc->handler;                \
    } while (0)

#define VK_BINARY(name, kind)                                                              \
    name : *pc->target = Element::numberWord(binaryStep<kind>(code, pc));                  \
    VK_NEXT();                                                                             \
    name##Into : storeNumber(code, pc, pc->target, Element::numberWord(binaryStep<kind>(code, pc))); \
    VK_NEXT();

#define VK_COMPARISON_JUMPS(name, kind)            \
    JumpUnless##name : if (!compareStep<kind>(code, pc)) VK_JUMP(); \
    VK_NEXT();                                     \
    JumpIf##name : if (compareStep<kind>(code, pc)) VK_JUMP();      \
    VK_NEXT();

// Each handler ends in its own jump to the next instruction's handler, so
// that each jump is predicted on its own: GCC would otherwise merge the
// handlers' common ends into one.
#if defined(__GNUC__) && !defined(__clang__)
#define VK_SEPARATE_HANDLERS [[gnu::optimize("no-crossjumping", "no-gcse")]]
#else
#define VK_SEPARATE_HANDLERS
#endif

VK_SEPARATE_HANDLERS void CodeRunner::run(Code& latest) {
    Code* newest = &latest;
    while (newest->successor != nullptr) newest = newest->successor.get();
    Code& code = *newest;
    // ORDER: Op.
    static const void* const kHandlers[] = {
        &&Multiply, &&Divide, &&Remainder, &&Add, &&Subtract, &&Equal, &&Less, &&Greater, &&LessEqual,
        &&GreaterEqual, &&NotEqual, &&And, &&Or, &&Xor,
        &&MultiplyInto, &&DivideInto, &&RemainderInto, &&AddInto, &&SubtractInto, &&EqualInto, &&LessInto,
        &&GreaterInto, &&LessEqualInto, &&GreaterEqualInto, &&NotEqualInto, &&AndInto, &&OrInto, &&XorInto,
        &&Negate, &&Not, &&Function, &&Pow, &&CheckNumber, &&Move, &&Store, &&StoreAt, &&Assign, &&AssignAt,
        &&CheckScalar, &&GetElement, &&ElementAddress, &&Evaluate, &&EvaluateWord, &&Jump, &&JumpIfZero, &&JumpIfNotZero,
        &&JumpIfFalse, &&JumpIfTrue,
        &&JumpUnlessEqual, &&JumpUnlessLess, &&JumpUnlessGreater, &&JumpUnlessLessEqual, &&JumpUnlessGreaterEqual,
        &&JumpUnlessNotEqual,
        &&JumpIfEqual, &&JumpIfLess, &&JumpIfGreater, &&JumpIfLessEqual, &&JumpIfGreaterEqual, &&JumpIfNotEqual,
        &&JumpUnlessBoth, &&JumpIfBoth,
        &&RunNested, &&Respecialize, &&SetLine, &&Return,
    };
    static_assert(std::size(kHandlers) == static_cast<std::size_t>(Op::Count), "a handler for every op");
    Instruction* const first = code.instructions.data();
    if (first->handler == nullptr) {
        for (Instruction& instruction : code.instructions) instruction.handler = kHandlers[static_cast<int>(instruction.op)];
    }
    Instruction* pc = first;
    ScriptValue value;
    goto* pc->handler;

    VK_BINARY(Multiply, kStar)
    VK_BINARY(Divide, kSlash)
    VK_BINARY(Remainder, kPercent)
    VK_BINARY(Add, kPlus)
    VK_BINARY(Subtract, kMinus)
    VK_BINARY(Equal, kEqualEqual)
    VK_BINARY(Less, kLess)
    VK_BINARY(Greater, kGreater)
    VK_BINARY(LessEqual, kLessEqual)
    VK_BINARY(GreaterEqual, kGreaterEqual)
    VK_BINARY(NotEqual, kNotEqual)
    VK_BINARY(And, kAmpersand)
    VK_BINARY(Or, kBar)
    VK_BINARY(Xor, kCaret)

Negate:
    *pc->target = Element::numberWord(-operandOf(code, pc));
    VK_NEXT();
Not:
    *pc->target = Element::numberWord(roundToInt(operandOf(code, pc)) == 0 ? 1.0f : 0.0f);
    VK_NEXT();
Function:
    *pc->target = Element::numberWord(state_.functionValue(pc->kind, operandOf(code, pc)));
    VK_NEXT();
Pow: {
    const Word base = *pc->a, exponent = *pc->b;
    if (!Element::areNumberWords(base, exponent)) raiseInCode(code, pc, messages::kUnknownError);
    const double power = std::pow(static_cast<double>(wordNumber(base)), static_cast<double>(wordNumber(exponent)));
    *pc->target = Element::numberWord(static_cast<float>(power));
    VK_NEXT();
}
CheckNumber:
    operandOf(code, pc);
    VK_NEXT();
Move:
    *pc->target = *pc->a;
    VK_NEXT();
Store:
    storeNumber(code, pc, pc->target, *pc->a);
    VK_NEXT();
StoreAt:
    storeNumber(code, pc, reinterpret_cast<Word*>(*pc->target), *pc->a);
    VK_NEXT();
Assign:
    // A number into a number or an empty element on the spot; anything else by the rule.
    if (Element::acceptsNumberWord(*pc->target) && isNumber(*pc->a)) {
        *pc->target = *pc->a;
    } else {
        assignWord(code, pc, Element::ofWord(pc->target), *pc->a);
    }
    VK_NEXT();
AssignAt: {
    Word* element = reinterpret_cast<Word*>(*pc->target);
    if (Element::acceptsNumberWord(*element) && isNumber(*pc->a)) {
        *element = *pc->a;
    } else {
        assignWord(code, pc, Element::ofWord(element), *pc->a);
    }
    VK_NEXT();
}
CheckScalar:
    if (pc->variable->kind != VariableKind::Scalar) [[unlikely]] checkScalar(code, pc);
    VK_NEXT();
GetElement:
    *pc->target = *tableElement(code, pc).word();
    VK_NEXT();
ElementAddress:
    *pc->target = reinterpret_cast<Word>(tableElement(code, pc).word());
    VK_NEXT();
Evaluate:
    evaluateInCode(code, pc, value);
    VK_NEXT();
EvaluateWord:
    evaluateInCode(code, pc, value);
    *pc->target = value.isNumber() ? Element::numberWord(value.number()) : Element::kindWord(value.kind());
    VK_NEXT();
Jump:
    VK_JUMP();
JumpIfZero:
    if (operandOf(code, pc) == 0.0f) VK_JUMP();
    VK_NEXT();
JumpIfNotZero:
    if (operandOf(code, pc) != 0.0f) VK_JUMP();
    VK_NEXT();
JumpIfFalse:
    if (truncateToInt(operandOf(code, pc)) == 0) VK_JUMP();
    VK_NEXT();
JumpIfTrue:
    if (truncateToInt(operandOf(code, pc)) != 0) VK_JUMP();
    VK_NEXT();

    VK_COMPARISON_JUMPS(Equal, kEqualEqual)
    VK_COMPARISON_JUMPS(Less, kLess)
    VK_COMPARISON_JUMPS(Greater, kGreater)
    VK_COMPARISON_JUMPS(LessEqual, kLessEqual)
    VK_COMPARISON_JUMPS(GreaterEqual, kGreaterEqual)
    VK_COMPARISON_JUMPS(NotEqual, kNotEqual)

JumpUnlessBoth:
    if (binaryStep<kAmpersand>(code, pc) == 0.0f) VK_JUMP();
    VK_NEXT();
JumpIfBoth:
    if (binaryStep<kAmpersand>(code, pc) != 0.0f) VK_JUMP();
    VK_NEXT();
RunNested: {
    NestedStatement& nested = *pc->nested;
    if (nested.code == nullptr) nested.code = CodeGenerator::generate(*nested.statement);
    run(*nested.code);
    VK_NEXT();
}
Respecialize:
    if (allScalars(code.checkedVariables)) {
        code.successor = CodeGenerator::generate(*pc->statement);
        run(*code.successor);
        return;
    }
    VK_NEXT();
SetLine:
    state_.line = pc->line;
    VK_NEXT();
Return: {
    const std::int32_t line = code.lines[static_cast<std::size_t>(pc - first)];
    if (line != kDynamicLine) state_.line = line;
    return;
}
}

}  // namespace script
