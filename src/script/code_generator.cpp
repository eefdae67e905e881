#include "script/code_generator.h"

#include "script/interpreter.h"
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
    CodeGenerator generator(*code);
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
        case StatementOp::While: whileStatement(statement, tail); return;
    }
    if (tail) emitReturn();
}

// if ( condition ) branch [ else branch ]: a branch in the tail returns
// from its own end, so the line the code leaves is the one of its path.
void CodeGenerator::ifStatement(const StatementNode& statement, bool tail) {
    const std::vector<std::int32_t> toElse = condition(*statement.unit->expressions[0], false);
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
    line_ = statement.line;
    patch(condition(*statement.unit->expressions[0], true), body);
    if (tail) emitReturn();
}

// A comparison jumps as it compares; any other condition is a number
// truncated toward zero.
std::vector<std::int32_t> CodeGenerator::condition(const Node& expression, bool whenTrue) {
    const Node* node = &expression;
    while (node->op == NodeOp::Line) {
        line_ = node->line;
        node = node->a;
    }
    if (isComparison(*node) && Interpreter::producesNumber(node)) {
        const Word* left = operandBefore(*node->a, *node->b);
        const Word* right = operand(*node->b);
        return {emit(comparisonJumpOf(node->kind, whenTrue), nullptr, left, right)};
    }
    const Word* value = operand(*node);
    return {emit(whenTrue ? Op::JumpIfTrue : Op::JumpIfFalse, nullptr, value)};
}

void CodeGenerator::effect(const Node& expression) {
    if (Interpreter::producesNumber(&expression)) {
        number(expression);
        return;
    }
    const bool readsReference = expression.a != nullptr &&
                                (expression.a->op == NodeOp::Scalar || expression.a->op == NodeOp::Read);
    if (expression.op == NodeOp::Assign && readsReference) {
        valueAssignment(expression);
        return;
    }
    const std::int32_t index = emit(Op::Evaluate);
    at(index).node = &expression;
    line_ = kDynamicLine;
}

// reference = reference: the target is selected, the value read, then the
// assignment rule applied to the value's own word.
void CodeGenerator::valueAssignment(const Node& assignment) {
    line_ = assignment.line;
    const Target into = target(assignment);
    const Node& source = *assignment.a;
    line_ = source.line;
    const Word* value = nullptr;
    if (source.index == nullptr) {
        value = scalarWord(source);
    } else {
        value = operand(source);
    }
    emit(into.isAddress ? Op::AssignAt : Op::Assign, into.word, value);
}

// A reference without an index: a variable that was a scalar when compiled
// holds its one element where it is; any other is checked first.
Word* CodeGenerator::scalarWord(const Node& reference) {
    if (reference.slot != nullptr) return reference.slot->word();
    const std::int32_t check = emit(Op::CheckScalar);
    at(check).variable = reference.variable;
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
        case NodeOp::Conditional: return conditional(node);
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
    if (!into.isAddress && (value.op == NodeOp::Binary || value.op == NodeOp::Or)) {
        return binary(value, into.word, true);
    }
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

// condition ? whenTrue : whenFalse, the condition compared with 0 exactly;
// without ':' a false condition is the value. Where the two paths end on
// different lines, each sets its own.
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
    emit(Op::Move, result, node.c != nullptr ? number(*node.c) : condition);
    const std::int32_t lineWhenFalse = line_;
    if (lineWhenTrue == lineWhenFalse) {
        at(toEnd).jump = here();
        return result;
    }
    if (lineWhenFalse != kDynamicLine) at(emit(Op::SetLine)).line = lineWhenFalse;
    const std::int32_t overTrueLine = emit(Op::Jump);
    at(toEnd).jump = here();
    if (lineWhenTrue != kDynamicLine) at(emit(Op::SetLine)).line = lineWhenTrue;
    at(overTrueLine).jump = here();
    line_ = kDynamicLine;
    return result;
}

}  // namespace script
