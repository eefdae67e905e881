#include "script/variable.h"

#include <cstring>

namespace script {

Variable::Variable(const char* variableName) {
    std::strncpy(name, variableName, kMaxNameBytes);
    current = &elements[0];
}


ScriptValue& Variable::element(std::int64_t index) { return elements[index]; }

}  // namespace script
