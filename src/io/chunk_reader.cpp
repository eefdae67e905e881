#include "io/chunk_reader.h"

#include <bit>
#include <cstring>

#include "base/error.h"
#include "io/chunk_messages.h"

namespace io {

namespace {

// The four id bytes in file order, for the "%.4s" placeholders: printf reads
// at most four of them and stops early at a zero byte.
struct IdText {
    char bytes[4];
};

IdText idText(ChunkId id) {
    return IdText{{static_cast<char>(id & 0xFF), static_cast<char>((id >> 8) & 0xFF),
                   static_cast<char>((id >> 16) & 0xFF), static_cast<char>((id >> 24) & 0xFF)}};
}

std::uint32_t readWord(ChunkInput& input) {
    unsigned char bytes[4];
    readField(input, bytes, 4);
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Sizes and positions are 32-bit: the sum wraps as the 32-bit arithmetic does.
std::int32_t add32(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

}  // namespace

ChunkEnd openAnyChunk(ChunkInput& input, ChunkId& id) {
    id = readWord(input);
    const std::int32_t size = readInt32(input);
    return add32(size, input.reader().tell());
}

ChunkEnd openChunk(ChunkInput& input, ChunkId expected) {
    // The id is checked before the size is read.
    const ChunkId id = readWord(input);
    if (id != expected) base::raiseError(kChunkIdMessage, idText(id).bytes);
    const std::int32_t size = readInt32(input);
    return add32(size, input.reader().tell());
}

void closeChunk(ChunkInput& input, ChunkId id, ChunkEnd chunkEnd) {
    const std::int32_t position = input.reader().tell();
    if (position != chunkEnd) {
        const std::int32_t difference = add32(chunkEnd, -position);
        base::raiseError(kChunkSizeMessage, idText(id).bytes, static_cast<int>(difference));
    }
}

void skipTo(ChunkInput& input, ChunkEnd position) { input.reader().seek(position, kSeekStart); }

void readField(ChunkInput& input, void* destination, std::int32_t count) {
    if (input.reader().read(destination, count) != count) base::raiseError(kChunkReadMessage);
}

std::int32_t readInt32(ChunkInput& input) { return static_cast<std::int32_t>(readWord(input)); }

float readFloat(ChunkInput& input) { return std::bit_cast<float>(readWord(input)); }

void readString(ChunkInput& input, char* destination, std::size_t capacity, const char* fieldName) {
    const int longest = capacity > 0 ? static_cast<int>(capacity - 1) : 0;
    for (std::size_t i = 0;; ++i) {
        char byte = 0;
        readField(input, &byte, 1);
        // Only the terminator may go into the last byte of the field.
        if (byte != 0 && i + 1 >= capacity) base::raiseError(kChunkStringMessage, fieldName, longest);
        if (i >= capacity) base::raiseError(kChunkStringMessage, fieldName, longest);
        destination[i] = byte;
        if (byte == 0) return;
    }
}

}  // namespace io
