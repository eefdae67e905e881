// Variable references, the assignment rule and the two declaration forms.
#include "app/error.h"
#include "script/conversions.h"
#include "script/current_line.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

namespace script {

// variable [ '[' expression ']' ]
// Selects the variable's current element. A name first used with an index
// becomes a table whose highest valid index is that first index.
Variable* Interpreter::variableReference() {
    if (!at(kVariable)) app::raiseError(messages::kExpectedVariable, currentLine);
    Variable* variable = cursor_->variable;
    advance();
    if (!at(kOpenBracket)) {
        if (variable->kind == VariableKind::Unset) variable->kind = VariableKind::Scalar;
        if (variable->kind == VariableKind::Table) app::raiseError(messages::kBadTablePosition, currentLine);
        return variable;
    }
    advance();
    ScriptValue indexValue;
    expression(indexValue);
    if (!indexValue.isNumber()) app::raiseError(messages::kUnknownError, currentLine);
    const std::int32_t index = truncateToInt(indexValue.number());
    if (variable->kind == VariableKind::Unset) {
        variable->kind = VariableKind::Table;
        variable->size = std::int64_t{index} + 1;
    }
    if (variable->kind == VariableKind::Scalar) app::raiseError(messages::kScalarAsArray, currentLine);
    if (index < 0 || index >= variable->size) app::raiseError(messages::kBadTablePosition, currentLine);
    variable->current = &variable->element(index);
    expect(kCloseBracket);
    return variable;
}

// A value takes its kind from its first content: an empty element accepts a
// number, but strings and objects only go to declared names.
void Interpreter::assign(ScriptValue& target, const ScriptValue& value) {
    if (target.kind() != value.kind()) {
        if (!target.isEmpty()) app::raiseError(messages::kAssignDifferentKind, currentLine);
        if (!value.isNumber()) app::raiseError(messages::kAssignToUndefined, currentLine);
    }
    target = value;
}

// (float | int | String) declarator { ',' declarator }, the type already consumed.
// Each declarator is a reference, filled with initial, then read once more as
// a variable expression, so an initialiser stores only into the element named.
void Interpreter::declareTyped(const ScriptValue& initial, ScriptValue& result) {
    for (;;) {
        const Token* declarator = cursor_;
        Variable* variable = variableReference();
        if (!variable->current->isEmpty()) app::raiseError(messages::kAlreadyDefined, currentLine);
        if (variable->kind == VariableKind::Scalar) {
            *variable->current = initial;
        } else {
            for (std::int64_t i = 0; i < variable->size; ++i) variable->element(i) = initial;
        }
        cursor_ = declarator;
        variableExpression(result);
        if (!at(kComma)) return;
        advance();
    }
}

namespace {

ScriptObject* newInstance(ScriptObject* prototype) {
    ScriptObject* instance = prototype->createInstance();
    if (instance == nullptr) app::raiseError(messages::kOutOfMemory);
    return instance;
}

}  // namespace

// Class declarator { ',' declarator }, the class name already consumed. Each
// element gets its own new instance, never destroyed.
void Interpreter::declareObjects(int classIndex, ScriptValue& result) {
    ScriptObject* prototype = classes_.at(classIndex);
    for (;;) {
        Variable* variable = variableReference();
        if (!variable->current->isEmpty()) app::raiseError(messages::kAlreadyDefined, currentLine);
        if (variable->kind == VariableKind::Scalar) {
            setObject(*variable->current, newInstance(prototype));
        } else {
            for (std::int64_t i = 0; i < variable->size; ++i) setObject(variable->element(i), newInstance(prototype));
        }
        if (!at(kComma)) break;
        advance();
    }
    result.makeEmpty();
}

}  // namespace script
