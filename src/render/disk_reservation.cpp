#include "render/disk_reservation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace render {

namespace {
constexpr std::uint64_t kStep = std::uint64_t{1} << 16;  // reservations grow 64 KiB at a time
}

DiskReservation::DiskReservation(const std::string& path) : descriptor_(open(path.c_str(), O_WRONLY | O_CLOEXEC)) {}

// The room reserved past the file's end is given back: cutting the file at its own size frees it.
DiskReservation::~DiskReservation() {
    if (descriptor_ < 0) return;
    struct stat status {};
    if (reserved_ > 0 && fstat(descriptor_, &status) == 0) {
        const int cut = ftruncate(descriptor_, status.st_size);  // failing, it leaves only the room unused
        (void)cut;
    }
    close(descriptor_);
}

bool DiskReservation::reserve(std::uint64_t bytes) {
    if (descriptor_ < 0 || bytes <= reserved_) return true;
    const std::uint64_t wanted = (bytes / kStep + 1) * kStep;
    if (fallocate(descriptor_, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(wanted)) == 0) {
        reserved_ = wanted;
        return true;
    }
    if (errno == EOPNOTSUPP || errno == ENOSYS) {
        reserved_ = UINT64_MAX;  // nothing to be had here; the writes will tell
        return true;
    }
    return false;
}

}  // namespace render
