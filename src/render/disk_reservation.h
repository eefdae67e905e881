// DiskReservation: room on the disk set aside for a file ahead of its writes
// (fallocate, the file's size kept), so a full disk shows as a reservation
// refused before the bytes that would not fit, never as a file cut in the
// middle of them. Capture's audio.wav keeps room for a second of sound ahead.
#pragma once

#include <cstdint>
#include <string>

namespace render {

class DiskReservation {
public:
    explicit DiskReservation(const std::string& path);
    ~DiskReservation();  // gives back the room the file did not take
    DiskReservation(const DiskReservation&) = delete;
    DiskReservation& operator=(const DiskReservation&) = delete;

    // At least the file's first `bytes` bytes have their room, with some to
    // spare; false when the disk has not the room. A file system that cannot
    // reserve counts as having it.
    bool reserve(std::uint64_t bytes);

private:
    int descriptor_ = -1;
    std::uint64_t reserved_ = 0;
};

}  // namespace render
