#include "io/whole_file.h"

#include <new>

#include "base/error.h"
#include "io/file_reader.h"
#include "io/block_limit.h"
#include "io/io_messages.h"

namespace io {

std::string readWholeFile(const std::string& name) {
    FileReader reader;
    reader.open(name);
    reader.seek(0, kSeekEnd);
    std::int32_t size = reader.tell();
    if (size < 0) size = 0;  // an unseekable stream reads as empty
    if (size > kMaxBlockSize) base::raiseError(kOutOfMemoryMessage);
    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        base::raiseError(kOutOfMemoryMessage);
    } catch (const std::length_error&) {
        base::raiseError(kOutOfMemoryMessage);
    }
    reader.seek(0, kSeekStart);
    std::int32_t delivered = reader.read(bytes.data(), size);
    // A file that shrank since tell keeps only what was really read.
    bytes.resize(delivered > 0 ? static_cast<std::size_t>(delivered) : 0);
    reader.close();
    return bytes;
}

}  // namespace io
