// ChunkInput: what the readers of a scene file read through: the FileReader
// holding the file, and the end of that file once the loader has taken it
// as known. It is handed by reference to every chunk, field, track and node
// reader of one load, so two loads never share a position or an end.
#pragma once

#include <cstdint>

#include "io/file_reader.h"

namespace io {

class ChunkInput {
public:
    explicit ChunkInput(FileReader& reader) : reader_(reader) {}
    ChunkInput(const ChunkInput&) = delete;
    ChunkInput& operator=(const ChunkInput&) = delete;

    FileReader& reader() const { return reader_; }

    // Takes the end of the file open in the reader as known from here on, so
    // that bytesLeft costs no seeks (a seek on a disk file drops its read
    // buffer). The loader takes it once, right after opening the file. The
    // read position is kept.
    void takeFileEnd() { knownEnd_ = askFileEnd(); }

    // The bytes between the read position and the end of the file: the known
    // end when one is taken, else the reader's, found by seeking there and back.
    std::int64_t bytesLeft() const;

private:
    std::int64_t askFileEnd() const;

    FileReader& reader_;
    std::int64_t knownEnd_ = -1;  // -1: not known, ask the reader
};

}  // namespace io
