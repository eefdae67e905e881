// Warnings: what the player passes over and carries on without, but the user
// should hear of. Each is one line on standard error; unlike a raised text a
// warning ends nothing.
#pragma once

#include <string>

namespace base {

// Writes "vkplayer: warning: TEXT" as one line on standard error.
void warn(const std::string& text);

}  // namespace base
