// The compiled form of a statement: a tree of nodes built from its tokens the
// first time it runs, evaluated on every later run instead of reading the
// tokens again. Each node does what the token walk does for the same tokens,
// in the same order: it evaluates the same operands, raises the same messages
// and sets the line counter at the same points.
#pragma once

#include <cstdint>

namespace script {

struct Variable;
struct Node;
class TreeEvaluator;
class ScriptValue;
class Element;
class ScriptObject;

// Evaluates a node into the result.
using NodeRunner = void (*)(TreeEvaluator&, const Node&, ScriptValue&);
// Evaluates a node whose value is a number whenever it has one (it raises
// otherwise): arithmetic, comparisons, the functions, an assignment of such
// a node. No value record is made for it.
using NumberRunner = float (*)(TreeEvaluator&, const Node&);

// How a node is read where an operator wants a number: the commonest
// operands on the spot, the others through a call.
enum class OperandShape : std::uint8_t {
    Value,     // evaluated into a value, which is then checked for a number
    Constant,  // a number literal
    Slot,      // a variable already a scalar when compiled: its one element, held directly
    Scalar,    // a variable read on its own, its kind checked on every read
    Element,   // a table's element
    Number,    // a node with a number runner
};

enum class NodeOp : std::uint8_t {
    Constant,       // number
    Text,           // string literal
    Line,           // sets the line of an expression's first token, then child a
    Scalar,         // a variable read on its own: line, kind, copy
    Read,           // a variable expression that reads its reference (line, reference, copy)
    Assign,         // reference = a
    MemberCall,     // reference.text(list)
    Binary,         // a (kind) b, levels 2 to 5
    Or,             // a ('|' or '^', in kind) b
    Conditional,    // a ? b : c; c is null when there is no ':'
    Negate,         // - a
    Not,            // ! a
    Function,       // kind a, the built-ins with one operand; e and pi as constants
    Pow,            // pow(a, b)
    DeclareTyped,   // list: pairs of (reference, variable expression); number is the initial kind
    DeclareObjects, // list of references; kind is the class index
};

// A variable reference: the variable and, for a table element, the index
// expression. References read no line of their own.
struct Node {
    NodeRunner run = nullptr;        // set when the node is complete
    NumberRunner runNumber = nullptr;  // set then too, for the nodes that have one
    NodeOp op = NodeOp::Constant;
    OperandShape shape = OperandShape::Value;
    std::int32_t kind = 0;   // operator or function token kind, class index
    std::int32_t line = 0;   // the line the node sets, where it sets one
    float number = 0.0f;
    Variable* variable = nullptr;  // a reference's variable
    // A scalar reference's element, when its variable was a scalar when the
    // node was completed: a scalar stays one, and its element stays put.
    Element* slot = nullptr;
    const Node* index = nullptr;   // a reference's index expression, null without '['
    const Node* a = nullptr;
    const Node* b = nullptr;
    const Node* c = nullptr;
    const char* text = nullptr;    // literal text or member name (owned by the token list)
    const Node* const* list = nullptr;
    std::int32_t count = 0;
};

// An expression statement (its expressions, separated by ',') or the
// condition of if and while ('(' expression ')', a list of one), and the
// token after it. A unit the compiler could not represent exactly runs by
// the token walk instead.
struct CompiledUnit {
    const Node* const* expressions = nullptr;
    std::int32_t count = 0;
    std::int32_t end = 0;         // index of the token after the unit
    bool byTokens = false;
};

// A statement whose walk ends on the same token whichever way it runs, with
// its branches, body or block compiled too: an if, a loop or a block then
// runs as one register code (code.h), without looking its parts up by token.
enum class StatementOp : std::uint8_t { Empty, Expressions, If, While, Block };

struct StatementNode {
    StatementOp op = StatementOp::Empty;
    std::int32_t line = 0;
    std::int32_t end = 0;    // index of the token after the statement
    std::int32_t depth = 1;  // the levels of statements it nests, its own counted
    const CompiledUnit* unit = nullptr;            // the expression statement or the condition
    const StatementNode* body = nullptr;           // the branch taken when true, the loop body
    const StatementNode* otherwise = nullptr;      // the else branch, null without one
    const StatementNode* const* list = nullptr;    // a block's statements, then a null
    std::int32_t count = 0;
};

}  // namespace script
