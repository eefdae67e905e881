/*
 * Writes members into a temporary file that finish renames to the final path. The order is create,
 * add for each member, then finish; a non-null handle marks an archive in progress. Destruction or
 * another create discards one still open.
 */
#include "io/archive_writer.h"

#include <minizip/zip.h>
#include <unistd.h>

#include <cstdio>

namespace io {

ArchiveWriter::~ArchiveWriter() { abandon(); }

bool ArchiveWriter::create(const std::string& path) {
    abandon();
    path_ = path;
    // The process id keeps two processes writing the same archive apart.
    partPath_ = path + ".part" + std::to_string(getpid());
    handle_ = zipOpen64(partPath_.c_str(), APPEND_STATUS_CREATE);
    return handle_ != nullptr;
}

bool ArchiveWriter::add(const std::string& name, const std::uint8_t* bytes, std::size_t size) {
    // The write call below takes a 32-bit size.
    if (handle_ == nullptr || size > 0xFFFFFFFFu) return false;
    zip_fileinfo info{};
    if (zipOpenNewFileInZip64(handle_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_COMPRESSION, 0) != ZIP_OK)
        return false;
    // An empty member needs no write; the member is closed even after a failed one.
    const bool written = size == 0 || zipWriteInFileInZip(handle_, bytes, static_cast<unsigned>(size)) == ZIP_OK;
    return zipCloseFileInZip(handle_) == ZIP_OK && written;
}

bool ArchiveWriter::finish() {
    if (handle_ == nullptr) return false;
    const bool closed = zipClose(handle_, nullptr) == ZIP_OK;
    // Cleared whatever the result, so the destructor does not close the handle again.
    handle_ = nullptr;
    if (!closed || std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        std::remove(partPath_.c_str());
        return false;
    }
    return true;
}

void ArchiveWriter::abandon() {
    if (handle_ == nullptr) return;
    zipClose(handle_, nullptr);
    handle_ = nullptr;
    std::remove(partPath_.c_str());
}

}  // namespace io
