#include "script/current_line.h"

namespace script {

std::int32_t currentLine = 1;

}  // namespace script
