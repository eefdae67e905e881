/*
 * Walks a WAV file's chunk headers to its data chunk, then either counts the sample frames there
 * or shortens the file. Both public functions begin with that search and give up when it finds
 * nothing. Counting only reads; cutting rewrites two size fields in place, then truncates.
 */
#include "render/wav_length.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace render {

namespace {

constexpr std::int64_t kFrameBytes = 4;  // 16-bit stereo

struct DataChunk {
    std::int64_t offset = 0;  // of its size field
    std::int64_t declared = 0;
};

std::uint32_t little32(const unsigned char* bytes) {
    // The cast keeps a top byte of 128 or more out of an int's sign bit.
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

std::optional<DataChunk> findData(std::fstream& file) {
    unsigned char header[12];
    if (!file.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0)
        return std::nullopt;
    for (std::int64_t at = 12;;) {
        unsigned char chunk[8];
        file.seekg(at);
        if (!file.read(reinterpret_cast<char*>(chunk), 8)) return std::nullopt;
        const std::uint32_t size = little32(chunk + 4);
        if (std::memcmp(chunk, "data", 4) == 0) return DataChunk{at + 4, size};
        // An odd-sized chunk has a pad byte after it: size 5 at 12 puts the next header at 26.
        at += 8 + size + (size & 1);
    }
}

void writeLittle32(std::fstream& file, std::int64_t at, std::uint32_t value) {
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
    file.seekp(at);
    file.write(reinterpret_cast<const char*>(bytes), 4);
}

}  // namespace

std::optional<std::int64_t> wavSampleFrames(const std::string& path) {
    std::fstream file(path, std::ios::in | std::ios::binary);
    const std::optional<DataChunk> data = findData(file);
    std::error_code error;
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(path, error));
    if (!data || error) return std::nullopt;
    // A header never brought up to date (0 or the placeholder of a write cut short) is no measure.
    const std::int64_t onDisk = std::max<std::int64_t>(0, size - data->offset - 4);
    const std::int64_t declared = data->declared > 0 ? data->declared : onDisk;
    // With 4000 bytes declared but 1002 on disk this gives 250, leaving out the partial frame.
    return std::min(declared, onDisk) / kFrameBytes;
}

bool cutWav(const std::string& path, std::int64_t sampleFrames) {
    std::optional<DataChunk> data;
    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        data = findData(file);
        if (!data) return false;
        const std::int64_t bytes = sampleFrames * kFrameBytes;
        // Samples start 4 bytes past the size field's offset. With that offset at 40, 100 frames
        // take 400 bytes and end at 444; the RIFF size, which leaves out the first 8 bytes,
        // becomes 436.
        const std::int64_t end = data->offset + 4 + bytes;
        file.clear();
        writeLittle32(file, data->offset, static_cast<std::uint32_t>(bytes));
        writeLittle32(file, 4, static_cast<std::uint32_t>(end - 8));
        file.flush();
        if (!file) return false;
    }
    // The block above has closed the stream, so no buffered write can follow the cut.
    return truncate(path.c_str(), static_cast<off_t>(data->offset + 4 + sampleFrames * kFrameBytes)) == 0;
}

}  // namespace render
