/*
 * Measures what remains of a file, using the end taken earlier or else seeking for it.
 */
#include "io/chunk_input.h"

namespace io {

std::int64_t ChunkInput::askFileEnd() const {
    const std::int32_t position = reader_.tell();
    reader_.seek(0, kSeekEnd);
    const std::int32_t end = reader_.tell();
    // Restores the position, so asking never disturbs a reader.
    reader_.seek(position, kSeekStart);
    return end;
}

std::int64_t ChunkInput::bytesLeft() const {
    const std::int64_t end = knownEnd_ >= 0 ? knownEnd_ : askFileEnd();
    return end - reader_.tell();
}

}  // namespace io
