// Variable: a named holder of script values, a scalar or a table, reached from
// tokens directly (the lexer resolves every identifier before anything runs).
#pragma once

#include <cstdint>

#include "base/grow_array.h"
#include "script/allocation_budget.h"
#include "script/script_value.h"

namespace script {

enum class VariableKind : std::int32_t { Unset = 0, Scalar = 1, Table = 2 };

inline constexpr int kMaxNameBytes = 32;  // significant bytes of a name

struct Variable {
    // Its storage beyond the first elements is counted against budget (the
    // name tables count the variable and its first elements).
    Variable(const char* name, AllocationBudget& budget);

    // The bytes a new variable holds, its first elements included.
    static constexpr std::int64_t kNewBytes =
        std::int64_t{sizeof(ScriptValue)} * base::GrowArray<ScriptValue>::kInitialCapacity;

    // The element of that index, growing the storage to 2 × index when the
    // index reaches the capacity; "Error intentando acceder a un indice
    // negativo." for a negative one, "Memoria insuficiente" when the storage
    // cannot be had or would take the budget past its limit.
    ScriptValue& element(std::int64_t index);

    Variable* next = nullptr;                    // the Interpreter's list
    VariableKind kind = VariableKind::Unset;
    // The element the last reference selected. Stays valid: a table's storage
    // covers its size from the reference that made it, so later references
    // never grow it.
    ScriptValue* current = nullptr;
    base::GrowArray<ScriptValue> elements;
    std::int64_t size = 0;                       // elements of a table; 0 for a scalar
    char name[kMaxNameBytes + 1] = {};

private:
    AllocationBudget& budget_;
};

}  // namespace script
