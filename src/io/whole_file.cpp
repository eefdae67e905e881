/*
 * Delivers a file's bytes with a zero byte behind them, taking over an archive member's block as
 * it is and copying a disk file into a new one.
 */
#include "io/whole_file.h"

#include <new>

#include "base/error.h"
#include "io/block_limit.h"
#include "io/file_reader.h"
#include "io/io_messages.h"

namespace io {

namespace {

WholeFile readDiskFile(FileReader& reader) {
    reader.seek(0, kSeekEnd);
    std::int32_t size = reader.tell();
    if (size < 0) size = 0;  // an unseekable stream reads as empty
    if (size > kMaxBlockSize) base::raiseError(kOutOfMemoryMessage);
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size) + 1]);
    if (block == nullptr) base::raiseError(kOutOfMemoryMessage);
    // Measuring left the position at the end, so without this rewind the read would deliver
    // nothing.
    reader.seek(0, kSeekStart);
    const std::int32_t delivered = reader.read(block.get(), size);
    // A file that shrank since tell keeps only what was really read.
    const std::size_t kept = delivered > 0 ? static_cast<std::size_t>(delivered) : 0;
    // With 10 bytes measured and 7 delivered, the zero goes to index 7 and the size becomes 7.
    // Bytes appended after the measurement are not read.
    block[kept] = 0;
    return WholeFile(std::move(block), kept);
}

}  // namespace

WholeFile readWholeFile(const std::string& name, Archive* archive) {
    FileReader reader;
    reader.open(name, archive);
    if (reader.isMemory()) {
        std::int32_t size = 0;
        std::unique_ptr<std::uint8_t[]> block = reader.releaseBlock(size);
        return WholeFile(std::move(block), static_cast<std::size_t>(size));
    }
    WholeFile file = readDiskFile(reader);
    reader.close();
    return file;
}

}  // namespace io
