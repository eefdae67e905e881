/*
 * Compares the bytes a list count asks for with the bytes left in the input.
 */
#include "scene/field_reading.h"

#include <bit>

#include "base/error.h"
#include "io/chunk_messages.h"

namespace scene {

static_assert(std::endian::native == std::endian::little, "scene lists are read as the machine stores them");

void checkListFits(io::ChunkInput& input, std::int32_t count, std::int32_t elementSize) {
    // Multiplied in 64 bits, because the product can exceed int32.
    if (count < 0 || std::int64_t{count} * elementSize > input.bytesLeft()) base::raiseError(io::kChunkReadMessage);
}

}  // namespace scene
