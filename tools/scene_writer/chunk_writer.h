// ChunkWriter: builds the bytes of a chunked scene file in memory, field by
// field, so a test shows its input and the importer writes the same frame the
// player reads. Every value is little-endian; strings end with one zero byte;
// a chunk is its four-character id, an int32 size and its content, the size
// patched in when the chunk is closed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scene_writer {

class ChunkWriter {
public:
    // Starts a chunk: writes the id (its first four bytes, zero-padded when
    // shorter) and a size placeholder. Chunks nest: each close ends the
    // innermost chunk still open.
    void openChunk(std::string_view id);
    // Ends the innermost open chunk, patching its size to the bytes written
    // since its size field.
    void closeChunk();
    // Ends the innermost open chunk with a size that is off by sizeError bytes
    // (positive: the size claims more than the content holds), for tests of
    // the size check.
    void closeChunkWithWrongSize(std::int32_t sizeError);

    void writeInt32(std::int32_t value);
    void writeFloat(float value);
    // The bytes of text and one terminating zero byte.
    void writeString(std::string_view text);
    // Four id bytes alone, without a size (for hand-made broken chunks).
    void writeId(std::string_view id);
    void writeBytes(const void* data, std::size_t count);
    void writeByte(std::uint8_t value);

    // Replaces the int32 at byteOffset (little-endian).
    void patchInt32(std::size_t byteOffset, std::int32_t value);

    std::size_t size() const { return bytes_.size(); }
    int openChunkCount() const { return static_cast<int>(openSizeFields_.size()); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // The bytes written so far; raises when a chunk is still open.
    std::vector<std::uint8_t> finish() const;
    // Cuts the file short at byteCount bytes (for tests of truncated files).
    void truncate(std::size_t byteCount);
    // Writes the bytes to a disk file; raises when it cannot.
    void saveTo(const std::string& path) const;

private:
    std::vector<std::uint8_t> bytes_;
    std::vector<std::size_t> openSizeFields_;  // offsets of the size fields of open chunks
};

}  // namespace scene_writer
