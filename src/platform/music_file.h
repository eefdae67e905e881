// MusicFile: a show's music file, opened once as a regular file and read by
// every decoder of it (the live mixer, the recorder's) at its own position
// through the one descriptor: they decode the same bytes, and nothing opens
// the name again, so nothing swapped in under it later (a pipe, another file)
// and nothing a library could read as a URL or a playlist is ever reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/music_format.h"
#include "platform/show_file.h"

namespace platform {

class MusicFile {
public:
    // Null when name, a name the show gives, names no readable regular file
    // beneath the show folder (show_file.h), or one that holds none of the
    // formats the player plays (music_format.h). refusal, when given, says
    // whether the name was refused for leading out of the show folder.
    static std::shared_ptr<const MusicFile> open(const std::string& name, ShowFileRefusal* refusal = nullptr);
    ~MusicFile();
    MusicFile(const MusicFile&) = delete;
    MusicFile& operator=(const MusicFile&) = delete;

    // Open for as long as the file is; readers take their own position.
    int descriptor() const { return descriptor_; }
    std::uint64_t size() const { return size_; }
    MusicFormat format() const { return format_; }

    // Up to `bytes` bytes at `offset`; fewer only at the end or on a read error.
    std::size_t readAt(std::uint64_t offset, void* out, std::size_t bytes) const;

private:
    MusicFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

    int descriptor_;
    std::uint64_t size_;
    MusicFormat format_ = MusicFormat::None;
};

}  // namespace platform
