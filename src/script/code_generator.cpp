#include "script/code_generator.h"

#include <algorithm>
#include <cstring>

#include "script/tree_evaluator.h"
#include "script/token.h"
#include "script/variable.h"

namespace script {

namespace {

// ORDER: Op's operators, each followed later by its Into form at the same distance.
constexpr int kIntoDistance = static_cast<int>(Op::MultiplyInto) - static_cast<int>(Op::Multiply);

Op operatorOf(const Node& node) {
    if (node.op == NodeOp::Or) return node.kind == kBar ? Op::Or : Op::Xor;
    switch (node.kind) {
        case kStar: return Op::Multiply;
        case kSlash: return Op::Divide;
        case kPercent: return Op::Remainder;
        case kPlus: return Op::Add;
        case kMinus: return Op::Subtract;
        case kEqualEqual: return Op::Equal;
        case kLess: return Op::Less;
        case kGreater: return Op::Greater;
        case kLessEqual: return Op::LessEqual;
        case kGreaterEqual: return Op::GreaterEqual;
        case kNotEqual: return Op::NotEqual;
        default: return Op::And;
    }
}

Op intoFormOf(Op op) { return static_cast<Op>(static_cast<int>(op) + kIntoDistance); }

// The jump taken when a comparison holds, or when it does not.
Op comparisonJumpOf(std::int32_t kind, bool whenTrue) {
    const int offset = kind - kEqualEqual;  // ORDER: == < > <= >= != as in the tokens
    const Op first = whenTrue ? Op::JumpIfEqual : Op::JumpUnlessEqual;
    return static_cast<Op>(static_cast<int>(first) + offset);
}

bool isComparison(const Node& node) {
    return node.op == NodeOp::Binary && node.kind >= kEqualEqual && node.kind <= kNotEqual;
}

}  // namespace

const Word* Code::text(const char* text) {
    const std::size_t length = std::min(std::strlen(text), kMaxTextBytes);
    auto storage = std::make_unique<unsigned char[]>(length + 2);
    storage[0] = static_cast<unsigned char>(length);
    std::memcpy(storage.get() + 1, text, length);
    storage[length + 1] = 0;
    const Word word = Element::textWord(storage.get());
    texts_.push_back(std::move(storage));
    return constant(word);
}

bool mayAssign(const Node& node) {
    if (node.op == NodeOp::Assign || node.op == NodeOp::DeclareTyped || node.op == NodeOp::DeclareObjects) return true;
    for (const Node* inner : {node.index, node.a, node.b, node.c}) {
        if (inner != nullptr && mayAssign(*inner)) return true;
    }
    for (std::int32_t i = 0; node.list != nullptr && i < node.count; ++i) {
        if (mayAssign(*node.list[i])) return true;
    }
    return false;
}

std::unique_ptr<Code> CodeGenerator::generate(const StatementNode& statement) {
    auto code = std::make_unique<Code>();
    CodeGenerator generator(*code, statement);
    generator.statement(statement, true);
    return code;
}

std::int32_t CodeGenerator::emit(Op op, Word* target, const Word* a, const Word* b) {
    Instruction& instruction = code_.instructions.emplace_back();
    instruction.op = op;
    instruction.target = target;
    instruction.a = a;
    instruction.b = b;
    code_.lines.push_back(line_);
    return here() - 1;
}

void CodeGenerator::patch(const std::vector<std::int32_t>& jumps, std::int32_t to) {
    for (const std::int32_t jump : jumps) at(jump).jump = to;
}

const Word* CodeGenerator::constant(float number) { return code_.constant(Element::numberWord(number)); }

// Each statement starts on its own line, as the walk sets it.
void CodeGenerator::statement(const StatementNode& statement, bool tail) {
    line_ = statement.line;
    switch (statement.op) {
        case StatementOp::Empty: break;
        case StatementOp::Expressions:
            for (std::int32_t i = 0; i < statement.unit->count; ++i) effect(*statement.unit->expressions[i]);
            break;
        case StatementOp::Block:
            for (std::int32_t i = 0; i < statement.count; ++i) {
                this->statement(*statement.list[i], tail && i + 1 == statement.count);
            }
            if (statement.count > 0) return;
            break;
        case StatementOp::If: ifStatement(statement, tail); return;
        case StatementOp::While:
            if (&statement != &root_) {
                at(emit(Op::RunNested)).nested = code_.newNested(statement);
                line_ = kDynamicLine;
                break;
            }
            whileStatement(statement, tail);
            return;
    }
    if (tail) emitReturn();
}

// if ( condition ) branch [ else branch ]: a branch in the tail returns
// from its own end, so the line the code leaves is the one of its path.
void CodeGenerator::ifStatement(const StatementNode& statement, bool tail) {
    const std::vector<std::int32_t> toElse = condition(*statement.unit->expressions[0], false, true);
    const std::int32_t lineAfterCondition = line_;
    this->statement(*statement.body, tail);
    std::int32_t toEnd = -1;
    if (!tail && statement.otherwise != nullptr) toEnd = emit(Op::Jump);
    patch(toElse, here());
    line_ = lineAfterCondition;
    if (statement.otherwise != nullptr) {
        this->statement(*statement.otherwise, tail);
    } else if (tail) {
        emitReturn();
    }
    if (toEnd >= 0) at(toEnd).jump = here();
}

// while ( condition ) body: the condition at the bottom, entered first.
void CodeGenerator::whileStatement(const StatementNode& statement, bool tail) {
    const std::int32_t toCondition = emit(Op::Jump);
    const std::int32_t body = here();
    this->statement(*statement.body, false);
    at(toCondition).jump = here();
    if (!code_.checkedVariables.empty() && &statement == &root_) at(emit(Op::Respecialize)).statement = &statement;
    line_ = statement.line;
    patch(condition(*statement.unit->expressions[0], true, true), body);
    if (tail) emitReturn();
}

// A comparison jumps as it compares, and so does a '&' of two operands;
// any other condition is a number,
// truncated toward zero (if, while) or taken as it is (the conditional
// operator, which compares it with 0 exactly).
std::vector<std::int32_t> CodeGenerator::condition(const Node& expression, bool whenTrue, bool truncated) {
    const Node* node = &expression;
    while (node->op == NodeOp::Line) {
        line_ = node->line;
        node = node->a;
    }
    if (isComparison(*node) && TreeEvaluator::producesNumber(node)) {
        const Word* left = operandBefore(*node->a, *node->b);
        const Word* right = operand(*node->b);
        return {emit(comparisonJumpOf(node->kind, whenTrue), nullptr, left, right)};
    }
    if (node->op == NodeOp::Binary && node->kind == kAmpersand && TreeEvaluator::producesNumber(node)) {
        const Word* left = operandBefore(*node->a, *node->b);
        const Word* right = operand(*node->b);
        return {emit(whenTrue ? Op::JumpIfBoth : Op::JumpUnlessBoth, nullptr, left, right)};
    }
    const Word* value = operand(*node);
    if (!truncated) return {emit(whenTrue ? Op::JumpIfNotZero : Op::JumpIfZero, nullptr, value)};
    return {emit(whenTrue ? Op::JumpIfTrue : Op::JumpIfFalse, nullptr, value)};
}

void CodeGenerator::effect(const Node& expression) {
    if (TreeEvaluator::producesNumber(&expression)) {
        number(expression);
        return;
    }
    if (expression.op == NodeOp::Assign && isWordValued(*expression.a)) {
        valueAssignment(expression);
        return;
    }
    const std::int32_t index = emit(Op::Evaluate);
    at(index).node = &expression;
    line_ = kDynamicLine;
}

// Whether the node's value, whatever its kind, is a word of the code: a
// number, a text literal, a variable's element read, or a conditional
// choosing between such values.
bool CodeGenerator::isWordValued(const Node& node) {
    switch (node.op) {
        case NodeOp::Text:
        case NodeOp::Scalar:
        case NodeOp::Read: return true;
        case NodeOp::Line: return isWordValued(*node.a);
        case NodeOp::Conditional:
            return isWordValued(*node.b) && (node.c == nullptr || isWordValued(*node.c));
        default: return TreeEvaluator::producesNumber(&node);
    }
}

// The word of a word-valued node, as the tree's runners evaluate it.
const Word* CodeGenerator::valueWord(const Node& node) {
    switch (node.op) {
        case NodeOp::Text: return code_.text(node.text);
        case NodeOp::Line:
            line_ = node.line;
            return valueWord(*node.a);
        case NodeOp::Conditional:
            if (!TreeEvaluator::producesNumber(&node)) return valueConditional(node);
            break;
        default: break;
    }
    return operand(node);
}

// reference = value: the target is selected, the value evaluated, then the
// assignment rule applied to the value's word.
void CodeGenerator::valueAssignment(const Node& assignment) {
    line_ = assignment.line;
    valueInto(*assignment.a, target(assignment));
}

// The value of a word-valued node assigned into the target; each alternative
// of a conditional is assigned on its own path.
void CodeGenerator::valueInto(const Node& node, Target into) {
    if (node.op == NodeOp::Line) {
        line_ = node.line;
        valueInto(*node.a, into);
        return;
    }
    if (node.op == NodeOp::Conditional && node.c != nullptr && !TreeEvaluator::producesNumber(&node)) {
        const std::vector<std::int32_t> toFalse = condition(*node.a, false, false);
        const std::int32_t lineAfterCondition = line_;
        valueInto(*node.b, into);
        const std::int32_t lineWhenTrue = line_;
        const std::int32_t toEnd = emit(Op::Jump);
        patch(toFalse, here());
        line_ = lineAfterCondition;
        valueInto(*node.c, into);
        joinPaths(toEnd, lineWhenTrue);
        return;
    }
    const Word* value = valueWord(node);
    emit(into.isAddress ? Op::AssignAt : Op::Assign, into.word, value);
}

// condition ? whenTrue [: whenFalse] on values of any kind, into a register;
// without ':' a false condition is the value.
const Word* CodeGenerator::valueConditional(const Node& node) {
    Word* result = code_.newRegister();
    const Word* condition = nullptr;
    std::vector<std::int32_t> toFalse;
    if (node.c != nullptr) {
        toFalse = this->condition(*node.a, false, false);
    } else {
        condition = operand(*node.a);
        toFalse = {emit(Op::JumpIfZero, nullptr, condition)};
    }
    const std::int32_t lineAfterCondition = line_;
    emit(Op::Move, result, valueWord(*node.b));
    const std::int32_t lineWhenTrue = line_;
    const std::int32_t toEnd = emit(Op::Jump);
    patch(toFalse, here());
    line_ = lineAfterCondition;
    emit(Op::Move, result, node.c != nullptr ? valueWord(*node.c) : condition);
    joinPaths(toEnd, lineWhenTrue);
    return result;
}

// A reference without an index: a variable that was a scalar when compiled
// holds its one element where it is; any other is checked first.
Word* CodeGenerator::scalarWord(const Node& reference) {
    if (reference.slot != nullptr) return reference.slot->word();
    // A scalar stays one, and its one element stays where it is.
    if (reference.variable->kind == VariableKind::Scalar) return reference.variable->current->word();
    const std::int32_t check = emit(Op::CheckScalar);
    at(check).variable = reference.variable;
    code_.checkedVariables.push_back(reference.variable);
    return reference.variable->current->word();
}

// As resolve selects it, before the value is evaluated.
CodeGenerator::Target CodeGenerator::target(const Node& reference) {
    if (reference.index == nullptr) return {scalarWord(reference), false};
    const Word* index = operand(*reference.index);
    Word* address = code_.newRegister();
    const std::int32_t select = emit(Op::ElementAddress, address, index);
    at(select).variable = reference.variable;
    return {address, true};
}

const Word* CodeGenerator::operand(const Node& node) {
    switch (node.shape) {
        case OperandShape::Constant: return constant(node.number);
        case OperandShape::Number: return number(node);
        case OperandShape::Slot:
        case OperandShape::Scalar:
            line_ = node.line;
            return scalarWord(node);
        case OperandShape::Element: {
            line_ = node.line;
            const Word* index = operand(*node.index);
            Word* element = code_.newRegister();
            const std::int32_t read = emit(Op::GetElement, element, index);
            at(read).variable = node.variable;
            return element;
        }
        case OperandShape::Value: break;
    }
    Word* value = code_.newRegister();
    const std::int32_t evaluation = emit(Op::EvaluateWord, value);
    at(evaluation).node = &node;
    line_ = kDynamicLine;
    return value;
}

const Word* CodeGenerator::operandBefore(const Node& node, const Node& following) {
    const Word* word = operand(node);
    if (node.shape == OperandShape::Constant || !mayAssign(following)) return word;
    Word* kept = code_.newRegister();
    emit(Op::Move, kept, word);
    return kept;
}

const Word* CodeGenerator::number(const Node& node) {
    switch (node.op) {
        case NodeOp::Constant: return constant(node.number);
        case NodeOp::Line:
            line_ = node.line;
            return number(*node.a);
        case NodeOp::Assign: return numberAssignment(node);
        case NodeOp::Binary:
        case NodeOp::Or: return binary(node, code_.newRegister(), false);
        case NodeOp::Conditional:
            return node.c != nullptr ? numberInto(node, code_.newRegister(), false) : conditional(node);
        case NodeOp::Negate:
        case NodeOp::Not:
        case NodeOp::Function: {
            const Word* value = operand(*node.a);
            Word* result = code_.newRegister();
            const Op op = node.op == NodeOp::Negate ? Op::Negate : node.op == NodeOp::Not ? Op::Not : Op::Function;
            const std::int32_t index = emit(op, result, value);
            at(index).kind = node.kind;
            return result;
        }
        case NodeOp::Pow: {
            // Each operand is checked as soon as it is evaluated.
            const Word* base = operandBefore(*node.a, *node.b);
            if (node.a->shape != OperandShape::Constant) emit(Op::CheckNumber, nullptr, base);
            const Word* exponent = operand(*node.b);
            Word* result = code_.newRegister();
            emit(Op::Pow, result, base, exponent);
            return result;
        }
        default: return operand(node);
    }
}

// The target is selected before the value is evaluated; an operator whose
// value goes into a variable's own word computes it there.
const Word* CodeGenerator::numberAssignment(const Node& assignment) {
    line_ = assignment.line;
    const Target into = target(assignment);
    const Node& value = *assignment.a;
    if (!into.isAddress) return numberInto(value, into.word, true);
    const Word* number = this->number(value);
    emit(into.isAddress ? Op::StoreAt : Op::Store, into.word, number);
    return number;
}

// Both operands are evaluated before either is checked.
const Word* CodeGenerator::binary(const Node& node, Word* target, bool into) {
    const Word* left = operandBefore(*node.a, *node.b);
    const Word* right = operand(*node.b);
    const Op op = operatorOf(node);
    emit(into ? intoFormOf(op) : op, target, left, right);
    return target;
}

// The number of node into target, a register or (into) a variable's element,
// checked as an assignment checks it: an operator computes it there, each
// alternative of a conditional goes there.
Word* CodeGenerator::numberInto(const Node& node, Word* target, bool into) {
    if (node.op == NodeOp::Binary || node.op == NodeOp::Or) {
        binary(node, target, into);
        return target;
    }
    if (node.op == NodeOp::Conditional && node.c != nullptr) {
        const std::vector<std::int32_t> toFalse = condition(*node.a, false, false);
        alternatives(node, target, into, toFalse);
        return target;
    }
    emit(into ? Op::Store : Op::Move, target, number(node));
    return target;
}

// The two alternatives of a conditional after its condition, each into target.
void CodeGenerator::alternatives(const Node& node, Word* target, bool into, const std::vector<std::int32_t>& toFalse) {
    const std::int32_t lineAfterCondition = line_;
    numberInto(*node.b, target, into);
    const std::int32_t lineWhenTrue = line_;
    const std::int32_t toEnd = emit(Op::Jump);
    patch(toFalse, here());
    line_ = lineAfterCondition;
    numberInto(*node.c, target, into);
    joinPaths(toEnd, lineWhenTrue);
}

// condition ? whenTrue, without ':': a false condition is the value.
const Word* CodeGenerator::conditional(const Node& node) {
    const Word* condition = operand(*node.a);
    Word* result = code_.newRegister();
    const std::int32_t toFalse = emit(Op::JumpIfZero, nullptr, condition);
    const std::int32_t lineAfterCondition = line_;
    emit(Op::Move, result, number(*node.b));
    const std::int32_t lineWhenTrue = line_;
    const std::int32_t toEnd = emit(Op::Jump);
    at(toFalse).jump = here();
    line_ = lineAfterCondition;
    emit(Op::Move, result, condition);
    joinPaths(toEnd, lineWhenTrue);
    return result;
}

// Where the true path (ending in the jump toEnd) meets the false path, which
// ends here: one line when both end on one, otherwise each path sets its own
// and the code goes on with the interpreter's.
void CodeGenerator::joinPaths(std::int32_t toEnd, std::int32_t lineWhenTrue) {
    const std::int32_t lineWhenFalse = line_;
    if (lineWhenTrue == lineWhenFalse) {
        at(toEnd).jump = here();
        return;
    }
    if (lineWhenFalse != kDynamicLine) at(emit(Op::SetLine)).line = lineWhenFalse;
    const std::int32_t overTrueLine = emit(Op::Jump);
    at(toEnd).jump = here();
    if (lineWhenTrue != kDynamicLine) at(emit(Op::SetLine)).line = lineWhenTrue;
    at(overTrueLine).jump = here();
    line_ = kDynamicLine;
}

}  // namespace script
