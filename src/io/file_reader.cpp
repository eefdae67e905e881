/*
 * Serves reads, seeks and positions from one of two sources: a stdio stream for a disk file, or a
 * memory block holding an extracted archive member. open() tries the disk first and fills either
 * file_ or block_, not both. read(), seek() and tell() test file_, then block_, and answer -1 when
 * neither is set.
 */
#include "io/file_reader.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/error.h"
#include "io/archive.h"
#include "io/io_messages.h"
#include "platform/show_file.h"

namespace io {

namespace {

// Bounds only the top; seekMemory() has dealt with negative positions before it calls this.
std::int32_t clampToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

FileReader::~FileReader() { close(); }

bool FileReader::open(const std::string& name, Archive* archive) {
    close();
    // Noted before the disk is tried, so names found on disk are noted too.
    if (archive != nullptr) archive->noteAskedFor(name);
    platform::ShowFileRefusal refusal = platform::ShowFileRefusal::None;
    if (std::FILE* file = platform::openShowFile(name.c_str(), &refusal)) {
        file_ = file;
        return false;
    }
    std::int32_t size = 0;
    std::unique_ptr<std::uint8_t[]> block = archive != nullptr ? archive->extract(name, size) : nullptr;
    if (block == nullptr && refusal == platform::ShowFileRefusal::Outside)
        base::raiseNoted(base::formatText(kFileNotFoundMessage, name.c_str()), platform::kOutsideShowNote);
    if (block == nullptr) base::raiseError(kFileNotFoundMessage, name.c_str());
    // Assigned only after both raises, so a failed open leaves the empty state close() set.
    block_ = std::move(block);
    size_ = size;
    position_ = 0;
    return true;
}

std::unique_ptr<std::uint8_t[]> FileReader::releaseBlock(std::int32_t& size) {
    // The size is copied before close() zeroes it, and the block is moved out so that close() does
    // not free it.
    size = size_;
    std::unique_ptr<std::uint8_t[]> block = std::move(block_);
    close();
    return block;
}

void FileReader::close() {
    if (file_ != nullptr) std::fclose(file_);
    file_ = nullptr;
    block_.reset();
    size_ = 0;
    position_ = 0;
}

std::int32_t FileReader::read(void* destination, std::int32_t count) {
    if (count < 0) return -1;
    if (file_ != nullptr) {
        return static_cast<std::int32_t>(std::fread(destination, 1, static_cast<std::size_t>(count), file_));
    }
    if (block_ == nullptr) return -1;
    // Summed in 64 bits so a large count cannot overflow. With size 10 and position 8, a count of
    // 2 succeeds, while 4 gives -1 and the position stays 8.
    if (std::int64_t{position_} + count > size_) return -1;
    if (count > 0) std::memcpy(destination, block_.get() + position_, static_cast<std::size_t>(count));
    position_ += count;
    return count;
}

std::int32_t FileReader::seek(std::int32_t offset, int whence) {
    if (file_ != nullptr) return std::fseek(file_, offset, whence);
    if (block_ == nullptr) return -1;
    return seekMemory(offset, whence);
}

std::int32_t FileReader::seekMemory(std::int32_t offset, int whence) {
    std::int64_t position = position_;
    if (whence == kSeekStart) position = offset;
    else if (whence == kSeekCurrent) position = std::int64_t{position_} + offset;
    else if (whence == kSeekEnd) position = std::int64_t{size_} + offset;
    if (position < 0) {
        position_ = 0;
        return -1;
    }
    position_ = clampToInt32(position);
    // Seeking to the end of a 10-byte block returns -1 yet leaves the position at 10, so tell()
    // still gives the size.
    return position_ < size_ ? 0 : -1;
}

std::int32_t FileReader::tell() const {
    if (file_ != nullptr) return static_cast<std::int32_t>(std::ftell(file_));
    if (block_ == nullptr) return -1;
    return position_;
}

}  // namespace io
