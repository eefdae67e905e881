// RuntimeState: what every part of the interpreter shares while a script
// runs, handed to each part explicitly: the name tables (keywords, classes,
// variables and the allocation budget), the instances declarations made,
// the line messages name and rand's generator. Its operations are the ones
// the token walk, the tree evaluator and the code runner all perform alike:
// the assignment rule, the two declarations' first readings, the built-in
// functions' values and the messages that name the line.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "script/element.h"
#include "script/name_tables.h"
#include "script/random_generator.h"
#include "script/script_object.h"
#include "script/script_value.h"
#include "script/variable.h"

namespace script {

struct RuntimeState {
    NameTables names;
    // Every instance a declaration made, freed before the names that still
    // point at them (members go in reverse order).
    std::vector<std::unique_ptr<ScriptObject>> instances;
    // The line every message of the script and of the native members names.
    std::int32_t line = 1;
    RandomGenerator random;  // rand's sequence, for as long as the state lives

    // A value takes its kind from its first content: an empty element
    // accepts a number, but strings and objects only go to declared names.
    void assign(Element& target, const ScriptValue& value);
    // A declarator's first reading: its selected element must be empty; the
    // scalar or every element of the table gets the initial value, or each
    // its own new instance of the class.
    void initialiseTyped(Variable& variable, const ScriptValue& initial);
    void initialiseObjects(Variable& variable, int classIndex);
    // Counted against the budget before it is made; kept to the end of the show.
    ScriptObject* newInstance(ScriptObject* prototype);
    // A built-in function of one operand on a number; sqrt, log and log10
    // return a negative one unchanged; rand draws from random.
    float functionValue(std::int32_t kind, float operand);

    // The message with the current line.
    [[noreturn]] void raise(const char* message) const;
    [[noreturn]] void raiseAssignDifferentKind() const;
    [[noreturn]] void raiseAssignToUndefined() const;
};

}  // namespace script
