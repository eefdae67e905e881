// ArchiveWriter: writes a zip archive of the kind the player reads as
// data.vkz (deflated members, names with '/' between folders). The archive
// is written beside its final name and only takes that name when it was
// closed whole, so a failed write never leaves a half archive the player
// would open.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace io {

class ArchiveWriter {
public:
    ArchiveWriter() = default;
    ~ArchiveWriter();  // an archive not finished is removed
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Starts the archive that finish() will put at path; false when it cannot be created.
    bool create(const std::string& path);
    // Adds one member; false when it cannot be written.
    bool add(const std::string& name, const std::uint8_t* bytes, std::size_t size);
    // Closes the archive and gives it its name; false when that fails.
    bool finish();

private:
    void abandon();

    void* handle_ = nullptr;  // minizip's zipFile, kept opaque here
    std::string path_;
    std::string partPath_;
};

}  // namespace io
