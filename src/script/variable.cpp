#include "script/variable.h"

#include <cstring>

namespace script {

Variable::Variable(const char* variableName, AllocationBudget& budget) : budget_(budget) {
    std::strncpy(name, variableName, kMaxNameBytes);
    current = &elements[0];
}

// The growth is counted before it is allocated, so a table too large for the
// budget is refused without taking its memory.
ScriptValue& Variable::element(std::int64_t index) {
    const std::int64_t capacity = elements.capacity();
    if (index >= capacity)
        budget_.charge((elements.capacityFor(index) - capacity) * std::int64_t{sizeof(ScriptValue)});
    return elements[index];
}

}  // namespace script
