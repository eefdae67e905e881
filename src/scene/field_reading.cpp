#include "scene/field_reading.h"

#include <bit>

#include "base/error.h"
#include "io/file_reader.h"
#include "io/chunk_messages.h"
#include "io/chunk_reader.h"

namespace scene {

static_assert(std::endian::native == std::endian::little, "scene lists are read as the machine stores them");

namespace {

std::int64_t knownFileEnd = -1;  // -1: not known, ask the reader

// The end of the global reader's file; the position is kept.
std::int64_t fileEnd() {
    io::FileReader& reader = io::globalReader();
    const std::int32_t position = reader.tell();
    reader.seek(0, io::kSeekEnd);
    const std::int32_t end = reader.tell();
    reader.seek(position, io::kSeekStart);
    return end;
}

std::int64_t bytesLeft() {
    const std::int64_t end = knownFileEnd >= 0 ? knownFileEnd : fileEnd();
    return end - io::globalReader().tell();
}

}  // namespace

KnownFileEnd::KnownFileEnd() : previous_(knownFileEnd) { knownFileEnd = fileEnd(); }

KnownFileEnd::~KnownFileEnd() { knownFileEnd = previous_; }

void checkListFits(std::int32_t count, std::int32_t elementSize) {
    if (count < 0 || std::int64_t{count} * elementSize > bytesLeft()) base::raiseError(io::kChunkReadMessage);
}

void readBytes(void* destination, std::int32_t count) { io::readField(destination, count); }

}  // namespace scene
