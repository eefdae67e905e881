/*
 * Writes one warning line to standard error, prefix first, newline last.
 */
#include "vkix/vkix_messages.h"

#include <cstdio>

namespace vkix {

void printWarning(const std::string& text) {
    std::fprintf(stderr, "%s%s\n", kWarningPrefix, text.c_str());
}

}  // namespace vkix
