// vkix import: reads a model, writes the scene file that stands for it
// through the scene writer, copies the textures it names next to it, and
// loads the result as the player loads it, so a file vkix writes is one the
// player accepts.
#pragma once

#include "vkix/vkix_options.h"

namespace vkix {

// 0 when the scene file is written and loads; else 1 after the line
// "Error critico: TEXT" on standard error.
int runImport(const Options& options);

}  // namespace vkix
