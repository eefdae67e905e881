// The two declaration forms (the assignment rule is in expression_fast_path.h).
#include "base/error.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/script_messages.h"

#include <memory>
#include <utility>

namespace script {

void Interpreter::raiseAssignDifferentKind() const { base::raiseError(messages::kAssignDifferentKind, line_); }

void Interpreter::raiseAssignToUndefined() const { base::raiseError(messages::kAssignToUndefined, line_); }

// (float | int | String) declarator { ',' declarator }, the type already consumed.
// Each declarator is a reference, filled with initial, then read once more as
// a variable expression, so an initialiser stores only into the element named.
void Interpreter::declareTyped(const ScriptValue& initial, ScriptValue& result) {
    for (;;) {
        const Token* declarator = cursor_;
        initialiseTyped(*variableReference(), initial);
        cursor_ = declarator;
        variableExpression(result);
        if (!at(kComma)) return;
        advance();
    }
}

// Counted against the budget before it is made; the interpreter keeps it to
// the end of the show, whatever becomes of the variable that named it.
ScriptObject* Interpreter::newInstance(ScriptObject* prototype) {
    names_.budget().charge(static_cast<std::int64_t>(prototype->instanceBytes()));
    std::unique_ptr<ScriptObject> instance(prototype->createInstance());
    if (instance == nullptr) base::raiseError(messages::kOutOfMemory);
    instances_.push_back(std::move(instance));
    return instances_.back().get();
}

void Interpreter::initialiseTyped(Variable& variable, const ScriptValue& initial) {
    if (!variable.current->isEmpty()) base::raiseError(messages::kAlreadyDefined, line_);
    if (variable.kind == VariableKind::Scalar) {
        variable.current->store(initial, names_.budget());
    } else {
        for (std::int64_t i = 0; i < variable.size; ++i) variable.element(i).store(initial, names_.budget());
    }
}

void Interpreter::initialiseObjects(Variable& variable, int classIndex) {
    if (!variable.current->isEmpty()) base::raiseError(messages::kAlreadyDefined, line_);
    ScriptObject* prototype = names_.classPrototype(classIndex);
    if (variable.kind == VariableKind::Scalar) {
        setObject(*variable.current, newInstance(prototype), line_);
    } else {
        for (std::int64_t i = 0; i < variable.size; ++i) setObject(variable.element(i), newInstance(prototype), line_);
    }
}

// Class declarator { ',' declarator }, the class name already consumed. Each
// element gets its own new instance, kept until the interpreter goes.
void Interpreter::declareObjects(int classIndex, ScriptValue& result) {
    for (;;) {
        initialiseObjects(*variableReference(), classIndex);
        if (!at(kComma)) break;
        advance();
    }
    result.makeEmpty();
}

}  // namespace script
