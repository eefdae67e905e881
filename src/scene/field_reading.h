// Reading the large lists of a scene file (mesh data, samples, skins) through
// the global reader, with the checks a hostile file needs: a count is never
// negative and never asks for more bytes than the file still holds, so a
// damaged count ends with the read message rather than a vast allocation.
#pragma once

#include <cstdint>
#include <vector>

namespace scene {

// Raises the read message unless count >= 0 and count × elementSize bytes
// remain between the reader's position and the end of the file.
void checkListFits(std::int32_t count, std::int32_t elementSize);

// count elements of T, read with one read of count × sizeof(T) bytes (the
// file's little-endian layout is the machine's). Replaces list.
template <typename T>
void readList(std::vector<T>& list, std::int32_t count);

void readBytes(void* destination, std::int32_t count);

// While one exists, the end of the file being read is taken as known, so the
// checks above cost no seeks (a seek on a disk file drops its read buffer).
// The loader holds one from open to close.
class KnownFileEnd {
public:
    KnownFileEnd();
    ~KnownFileEnd();
    KnownFileEnd(const KnownFileEnd&) = delete;
    KnownFileEnd& operator=(const KnownFileEnd&) = delete;

private:
    std::int64_t previous_;
};

template <typename T>
void readList(std::vector<T>& list, std::int32_t count) {
    checkListFits(count, static_cast<std::int32_t>(sizeof(T)));
    list.assign(static_cast<std::size_t>(count), T{});
    if (count > 0) readBytes(list.data(), count * static_cast<std::int32_t>(sizeof(T)));
}

}  // namespace scene
