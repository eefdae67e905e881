// Helpers for the file access tests: a temporary working folder, zip archives
// written with minizip's own writer, and capture of raised texts.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "io/archive.h"
#include "support/raised_text.h"

namespace iotest {

// How a member's bytes are stored in a written archive.
enum class Method { Stored, Deflated };

// Writes a zip archive member by member; the archive is complete once
// finish() has run (or the writer is destroyed).
class ZipWriter {
public:
    explicit ZipWriter(const std::string& path);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    void add(const std::string& name, const std::string& bytes, Method method = Method::Deflated);
    // A member whose stored bytes, CRC-32 and announced uncompressed size are
    // given as they are, for damaged members (method 0 stores, 8 inflates).
    void addRaw(const std::string& name, const std::string& storedBytes, int method, std::uint32_t crc,
                std::uint64_t uncompressedSize);
    void finish();

private:
    void* zip_ = nullptr;  // minizip's zipFile
};

// The CRC-32 of bytes, as zip stores it.
std::uint32_t crcOf(const std::string& bytes);
// The raw deflate stream (no zlib header) of bytes.
std::string deflateRaw(const std::string& bytes);

using test_support::raisedText;

void writeFile(const std::filesystem::path& path, const std::string& bytes);

// Each test runs in a fresh temporary folder as its working directory, with
// an archive of its own that is closed until the test opens it.
class IoTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes an archive named data.vkz in the working folder and opens it as archive_.
    void openArchive(const std::vector<std::pair<std::string, std::string>>& members,
                     Method method = Method::Deflated);

    std::filesystem::path folder_;
    io::Archive archive_;

private:
    std::filesystem::path previous_;
};

}  // namespace iotest
