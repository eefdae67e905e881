// ArchiveWriter: writes a zip archive of the kind the player reads as
// data.vkz (deflated members, names with '/' between folders). A member is
// streamed in pieces, so a large file never has to be held whole. The
// archive is written beside its final name and only takes that name when it
// was closed whole, so a failed write never leaves a half archive the player
// would open, nor the unfinished file beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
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
    // The unfinished file, beside path, until finish() renames it.
    // The unfinished archive create(path) writes until finish() renames it to path.
    static std::string partPathFor(const std::string& path);

    // Starts a member modified at `modified` (local time, as zip tools
    // keep it); false when it cannot be written.
    bool beginMember(const std::string& name, std::time_t modified);
    // The same, with a date and time already in the zip format's MS-DOS form.
    bool beginMember(const std::string& name, std::uint32_t dosDateTime);
    // The member's next bytes; false when they cannot be written.
    bool write(const std::uint8_t* bytes, std::size_t size);
    // Ends the member begun last; false when it cannot be written.
    bool endMember();

    // A whole member at once: begin, write, end.
    bool add(const std::string& name, const std::uint8_t* bytes, std::size_t size, std::time_t modified);

    // Closes the archive and gives it its name; false when that fails.
    bool finish();

    // The members begun so far.

    // The MS-DOS date and time of a moment, in local time, held to the
    // years the form can say (1980 to 2107).
    static std::uint32_t dosDateTime(std::time_t moment);

private:
    void abandon();

    void* handle_ = nullptr;  // minizip's zipFile, kept opaque here
    std::string path_;
    std::string partPath_;
    std::uint64_t members_ = 0;
    bool memberOpen_ = false;
};

}  // namespace io
