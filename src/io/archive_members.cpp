/*
 * Walks a zip archive's directory through minizip and streams the current member's bytes. Each
 * successful next() refreshes the name, size and date from the directory entry, and openMember(),
 * read() and closeMember() then work on that entry. The handle and three flags carry the state
 * between calls; close() resets them, so one object can walk several archives in turn.
 */
#include "io/archive_members.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <vector>

#include "io/regular_archive_file.h"

namespace io {

namespace {

unzFile handleOf(void* handle) { return static_cast<unzFile>(handle); }

}  // namespace

ArchiveMembers::~ArchiveMembers() { close(); }

bool ArchiveMembers::open(const std::string& path) {
    close();
    zlib_filefunc_def functions = regularArchiveFileFunctions();
    handle_ = unzOpen2(path.c_str(), &functions);
    return handle_ != nullptr;
}

void ArchiveMembers::close() {
    if (handle_ == nullptr) return;
    if (memberOpen_) unzCloseCurrentFile(handleOf(handle_));
    unzClose(handleOf(handle_));
    handle_ = nullptr;
    started_ = damaged_ = memberOpen_ = false;
}

bool ArchiveMembers::next() {
    if (handle_ == nullptr || damaged_) return false;
    // A member left open is closed here and the verdict dropped, so a caller that needs it calls
    // closeMember() before moving on.
    if (memberOpen_) closeMember();
    const int step = started_ ? unzGoToNextFile(handleOf(handle_)) : unzGoToFirstFile(handleOf(handle_));
    started_ = true;
    if (step == UNZ_END_OF_LIST_OF_FILE) return false;
    if (step != UNZ_OK || !describe()) {
        damaged_ = true;
        return false;
    }
    return true;
}

bool ArchiveMembers::describe() {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(handleOf(handle_), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
    // The first call only learns the name's length; the extra byte leaves room for the terminating
    // zero minizip adds.
    std::vector<char> name(info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(handleOf(handle_), &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK)
        return false;
    name_.assign(name.data(), info.size_filename);
    size_ = info.uncompressed_size;
    dosDate_ = static_cast<std::uint32_t>(info.dosDate);
    return true;
}

bool ArchiveMembers::openMember() {
    if (handle_ == nullptr || memberOpen_) return false;
    memberOpen_ = unzOpenCurrentFile(handleOf(handle_)) == UNZ_OK;
    delivered_ = 0;
    return memberOpen_;
}

long ArchiveMembers::read(std::uint8_t* into, std::size_t capacity) {
    if (!memberOpen_) return -1;
    // Capping a piece at 2^30 bytes keeps it within minizip's unsigned count and its int result.
    const auto piece = static_cast<unsigned>(std::min<std::size_t>(capacity, 1u << 30));
    const int got = unzReadCurrentFile(handleOf(handle_), into, piece);
    if (got < 0) return -1;
    delivered_ += static_cast<std::uint64_t>(got);
    return got;
}

bool ArchiveMembers::closeMember() {
    if (!memberOpen_) return false;
    // The flag drops first, so the member counts as closed even when the check fails. With 100
    // bytes announced and 60 read, the result is false.
    memberOpen_ = false;
    // minizip checks the CRC-32 only of a member read to its announced end.
    return unzCloseCurrentFile(handleOf(handle_)) == UNZ_OK && delivered_ == size_;
}

}  // namespace io
