// The chunk frame of scene files: every reader of the format opens and closes
// its chunks here and reads its fields through these helpers, each through the
// ChunkInput it is handed. A chunk is a four-character id (compared as one
// little-endian 32-bit word), an int32 size counting the bytes after the size
// field, then the content. Every failure is raised (see chunk_messages.h);
// nothing is skipped or resynchronised.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/chunk_input.h"

namespace io {

// A chunk id: the four characters as one little-endian word, so "Msh " is 0x2068734D.
using ChunkId = std::uint32_t;

constexpr ChunkId chunkId(const char (&text)[5]) {
    return static_cast<ChunkId>(static_cast<unsigned char>(text[0])) |
           static_cast<ChunkId>(static_cast<unsigned char>(text[1])) << 8 |
           static_cast<ChunkId>(static_cast<unsigned char>(text[2])) << 16 |
           static_cast<ChunkId>(static_cast<unsigned char>(text[3])) << 24;
}

// The absolute read position at which a chunk ends.
using ChunkEnd = std::int32_t;

// Longest string a scene file may hold in a name or file-name field: the
// fields are 256 bytes including the terminating zero.
inline constexpr std::size_t kMaxStringLength = 255;
inline constexpr std::size_t kStringFieldSize = kMaxStringLength + 1;

// Reads the id and the size; raises the identification message (naming the id
// as read) when the id is not the expected one, before the size is read.
// Returns size + tell() taken right after the size field.
ChunkEnd openChunk(ChunkInput& input, ChunkId expected);

// Reads the id and the size without comparing the id (object chunks, whose
// kind is decided by the caller). Returns the chunk end; the id goes to id.
ChunkEnd openAnyChunk(ChunkInput& input, ChunkId& id);

// Raises the size message (id, chunk end minus tell()) unless the reader
// stands exactly at the chunk end.
void closeChunk(ChunkInput& input, ChunkId id, ChunkEnd chunkEnd);

// Moves the reader to an absolute position (a chunk end), skipping what lies between.
void skipTo(ChunkInput& input, ChunkEnd position);

// One read of count bytes into destination; a short read raises the read message.
void readField(ChunkInput& input, void* destination, std::int32_t count);
std::int32_t readInt32(ChunkInput& input);
float readFloat(ChunkInput& input);

// Reads a zero-terminated string one byte at a time into destination until
// the zero byte is stored. A string that does not fit in capacity bytes
// (terminator included) raises the string message naming fieldName; the
// destination is never written past capacity.
void readString(ChunkInput& input, char* destination, std::size_t capacity, const char* fieldName);

template <std::size_t N>
void readString(ChunkInput& input, char (&destination)[N], const char* fieldName) {
    readString(input, destination, N, fieldName);
}

}  // namespace io
