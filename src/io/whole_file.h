// Reads a whole file (disk first, then the archive) into one block, the way the
// script runner and the texture loader take their files in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace io {

class Archive;

// A file's bytes followed by one zero byte, in one block that the value owns.
class WholeFile {
public:
    WholeFile() = default;
    // block holds size bytes and the zero byte after them.
    WholeFile(std::unique_ptr<std::uint8_t[]> block, std::size_t size) : block_(std::move(block)), size_(size) {}

    std::size_t size() const { return size_; }
    const std::uint8_t* bytes() const { return block_.get(); }
    // The bytes as text, zero-terminated, for the caller to change in place.
    char* text() { return reinterpret_cast<char*>(block_.get()); }
    std::string_view view() const { return {reinterpret_cast<const char*>(block_.get()), size_}; }

private:
    std::unique_ptr<std::uint8_t[]> block_;
    std::size_t size_ = 0;
};

// Opens name through a reader of its own, so a reader open elsewhere is
// untouched: on disk, else in archive (null: the disk only).
// An archive member is taken over as the block it was extracted into, with no
// copy, so a large script costs its size once. A disk file is read into a
// block of its size (from seek to the end and tell) plus the zero byte.
// Raises "Archivo '%s' no encontrado!" when the file is in neither place, the
// archive's own messages for a damaged member, and "Error memoria insuficiente"
// when the block cannot be allocated.
WholeFile readWholeFile(const std::string& name, Archive* archive);

}  // namespace io
