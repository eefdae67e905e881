/*
 * Opens a show's music file once and judges its format through the same positioned reads that
 * serve later callers, so a file of no playable format is never handed out.
 */
#include "platform/music_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>


namespace platform {

std::shared_ptr<const MusicFile> MusicFile::open(const std::string& name, ShowFileRefusal* refusal) {
    const int descriptor = openShowDescriptor(name.c_str(), refusal);
    if (descriptor < 0) return nullptr;
    struct stat status;
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return nullptr;
    }
    // The object owns the descriptor from here, so the refusal below closes it through the
    // destructor.
    std::shared_ptr<MusicFile> file(new MusicFile(descriptor, static_cast<std::uint64_t>(status.st_size)));
    file->format_ = musicFormatOf(
        [&file](std::uint64_t offset, void* out, std::size_t bytes) { return file->readAt(offset, out, bytes); },
        file->size_);
    if (file->format_ == MusicFormat::None) return nullptr;
    return file;
}

MusicFile::~MusicFile() { ::close(descriptor_); }

std::size_t MusicFile::readAt(std::uint64_t offset, void* out, std::size_t bytes) const {
    std::size_t done = 0;
    while (done < bytes) {
        // pread leaves the shared file position alone. After 60 of 100 bytes, the next call asks
        // for 40 at offset + 60.
        const ssize_t got = ::pread(descriptor_, static_cast<char*>(out) + done, bytes - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

}  // namespace platform
