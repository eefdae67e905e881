// Reading the large lists of a scene file (mesh data, samples, skins) through
// the load's ChunkInput, with the checks a hostile file needs: a count is never
// negative and never asks for more bytes than the file still holds, so a
// damaged count ends with the read message rather than a vast allocation.
#pragma once

#include <cstdint>
#include <vector>

#include "io/chunk_reader.h"

namespace scene {

// Raises the read message unless count >= 0 and count × elementSize bytes
// remain between the input's position and the end of the file.
void checkListFits(io::ChunkInput& input, std::int32_t count, std::int32_t elementSize);

// count elements of T, read with one read of count × sizeof(T) bytes (the
// file's little-endian layout is the machine's). Replaces list.
template <typename T>
void readList(io::ChunkInput& input, std::vector<T>& list, std::int32_t count);

template <typename T>
void readList(io::ChunkInput& input, std::vector<T>& list, std::int32_t count) {
    checkListFits(input, count, static_cast<std::int32_t>(sizeof(T)));
    list.assign(static_cast<std::size_t>(count), T{});
    if (count > 0) io::readField(input, list.data(), count * static_cast<std::int32_t>(sizeof(T)));
}

}  // namespace scene
