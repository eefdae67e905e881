/*
 * Writes a prefixed line and flushes it at once.
 */
#include "base/warning.h"

#include <cstdio>

namespace base {

void warn(const std::string& text) {
    std::fprintf(stderr, "vkplayer: warning: %s\n", text.c_str());
    std::fflush(stderr);
}

}  // namespace base
