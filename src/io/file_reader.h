// FileReader: reads one file found first on disk (by its name, relative to
// the working directory) and else as a member of the archive it is handed,
// which is then held whole in memory. Callers read fixed-size fields and
// treat any result of read other than the count they asked for as a failure.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace io {

class Archive;

// Origins for seek, as the standard library numbers them.
inline constexpr int kSeekStart = 0;
inline constexpr int kSeekCurrent = 1;
inline constexpr int kSeekEnd = 2;

class FileReader {
public:
    FileReader() = default;
    virtual ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Closes the current source, then opens name on disk (mode "rb") or
    // extracts it from archive (null: the disk only). Returns false for a
    // disk file and true for an archive member. Raises "Archivo '%s' no
    // encontrado!" when neither has it (the reader stays empty), and the
    // archive's messages for a damaged member. Only a regular file is read from disk: a folder, a
    // named pipe, a device or, while a show is played, a name leading out of
    // its folder (show_file.h) is looked up in the archive like a missing
    // name; the last carries a note saying so when the archive lacks it too.
    bool open(const std::string& name, Archive* archive);

    // Closes the disk file and frees the block; safe on an empty reader.
    void close();

    // Disk: the bytes fread delivers (short at the end of the file).
    // Memory: count, or -1 without copying or moving when the read would
    // cross the end (there is no partial read).
    // A negative count, or an empty reader, gives -1.
    std::int32_t read(void* destination, std::int32_t count);

    // whence kSeekStart, kSeekCurrent or kSeekEnd. Disk: fseek's result.
    // Memory: the position moves (clamped to 0 when it would be negative,
    // with result -1); then the result is 0 inside the block and -1 at or
    // past its end, where the position stays. An empty reader gives -1.
    std::int32_t seek(std::int32_t offset, int whence);

    // Disk: ftell; memory: the position; an empty reader gives -1.
    std::int32_t tell() const;

    bool isOpen() const { return file_ != nullptr || block_ != nullptr; }
    bool isMemory() const { return block_ != nullptr; }

    // A memory source's block (its size bytes and a zero byte after them),
    // handed over whole; the reader becomes empty. Null for a disk source.
    std::unique_ptr<std::uint8_t[]> releaseBlock(std::int32_t& size);

private:
    std::int32_t seekMemory(std::int32_t offset, int whence);

    std::int32_t position_ = 0;               // read position in block_
    std::int32_t size_ = 0;                   // bytes in block_
    std::unique_ptr<std::uint8_t[]> block_;   // the whole archive member
    std::FILE* file_ = nullptr;               // the disk file
};

}  // namespace io
