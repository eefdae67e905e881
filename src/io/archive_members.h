// ArchiveMembers: one walk through the members of a zip archive in their
// order, reading each one's bytes in pieces. For tools that copy an archive's
// members (vkix pack keeps those no loose file replaces): the walk visits each
// member once, so copying n members costs n steps, not n lookups by name, and
// no member is ever held whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace io {

class ArchiveMembers {
public:
    ArchiveMembers() = default;
    ~ArchiveMembers();
    ArchiveMembers(const ArchiveMembers&) = delete;
    ArchiveMembers& operator=(const ArchiveMembers&) = delete;

    // Opens the archive at path, as the player opens data.vkz (a regular
    // file only); false when there is none or it is not a zip archive.
    bool open(const std::string& path);

    // Moves to the first member, then to each next one; false past the last
    // (or where the directory is damaged, which damaged() then tells).
    bool next();
    bool damaged() const { return damaged_; }

    // The current member.
    const std::string& name() const { return name_; }
    std::uint64_t size() const { return size_; }           // uncompressed, as the directory says
    std::uint32_t dosDateTime() const { return dosDate_; }  // its modification time, in the zip format's form

    // Reads the current member: open, then read until 0, then close, which
    // says whether every byte came out and matched the member's CRC-32.
    bool openMember();
    // Up to `capacity` next bytes; 0 at the end, -1 on a damaged member.
    long read(std::uint8_t* into, std::size_t capacity);
    bool closeMember();

    void close();

private:
    bool describe();

    void* handle_ = nullptr;  // minizip's unzFile, kept opaque here
    bool started_ = false;
    bool damaged_ = false;
    bool memberOpen_ = false;
    std::string name_;
    std::uint64_t size_ = 0;
    std::uint32_t dosDate_ = 0;
    std::uint64_t delivered_ = 0;  // bytes of the open member read so far
};

}  // namespace io
