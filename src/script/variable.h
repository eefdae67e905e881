// Variable: a named holder of script values, a scalar or a table, reached from
// tokens directly (the lexer resolves every identifier before anything runs).
#pragma once

#include <cstdint>

#include "base/grow_array.h"
#include "script/allocation_budget.h"
#include "script/element.h"

namespace script {

enum class VariableKind : std::int32_t { Unset = 0, Scalar = 1, Table = 2 };

inline constexpr int kMaxNameBytes = 32;  // significant bytes of a name

struct Variable {
    // Its storage beyond the first elements is counted against budget (the
    // name tables count the variable and its first elements).
    Variable(const char* name, AllocationBudget& budget);

    // The bytes a new variable holds, its first elements included.
    static constexpr std::int64_t kNewBytes =
        std::int64_t{sizeof(Element)} * base::GrowArray<Element>::kInitialCapacity;

    // The element of that index, growing the storage when the index reaches
    // the capacity: a table's to its size (which covers every valid index),
    // any other to 2 × index; "Error intentando acceder a un indice
    // negativo." for a negative one, "Memoria insuficiente" when the storage
    // cannot be had or would take the budget past its limit.
    Element& element(std::int64_t index);

    Variable* next = nullptr;                    // the Interpreter's list
    VariableKind kind = VariableKind::Unset;
    // The element the last reference selected. Stays valid: a table's storage
    // is made at its size by the reference that made it, so later references
    // never grow it.
    Element* current = nullptr;
    base::GrowArray<Element> elements;
    std::int64_t size = 0;                       // elements of a table; 0 for a scalar
    char name[kMaxNameBytes + 1] = {};

private:
    AllocationBudget& budget_;
};

}  // namespace script
