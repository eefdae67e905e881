#include "script/variable.h"

#include <cstring>

namespace script {

Variable::Variable(const char* variableName, AllocationBudget& budget) : budget_(budget) {
    std::strncpy(name, variableName, kMaxNameBytes);
    current = &elements[0];
}

// The growth is counted before it is allocated, so a table too large for the
// budget is refused without taking its memory.
Element& Variable::element(std::int64_t index) {
    const std::int64_t capacity = elements.capacity();
    if (index >= capacity) {
        const std::int64_t grown = kind == VariableKind::Table && index < size ? size : elements.capacityFor(index);
        budget_.charge((grown - capacity) * std::int64_t{sizeof(Element)});
        elements.reserve(grown);
    }
    return elements[index];
}

}  // namespace script
