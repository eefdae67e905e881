// currentLine: the interpreter-wide line counter. Every message of the script
// language and of the native objects' members reports it. The lexer counts
// lines in it while it scans and leaves it at 1; during execution statements,
// expressions and variable expressions set it from the line of their first token.
#pragma once

#include <cstdint>

namespace script {

extern std::int32_t currentLine;

}  // namespace script
