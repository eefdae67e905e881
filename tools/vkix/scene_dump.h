// vkix dump: lists a scene file's chunk tree (every node with its kind, name,
// parent and target, every track with its form, its key or sample count and
// its time range, every material and map) and checks that each chunk closes
// at its size. The walk reads through the player's own chunk frame, node,
// track and material readers, so a damaged file stops with the text the
// player would raise; then the file is loaded as the player loads it, which
// also checks what only linking finds (targets, bones, textures, welding).
#pragma once

#include <cstdio>

#include "io/chunk_input.h"

#include "vkix/vkix_options.h"

namespace vkix {

// Prints the tree of the file open in the input's reader to out, from its
// current position. Raises what the player's readers raise.
void printSceneTree(io::ChunkInput& input, std::FILE* out);

// The whole command: 0 when the player loads the file, else 1 after the line
// "Error critico: TEXT" on standard error.
int runDump(const Options& options);

}  // namespace vkix
