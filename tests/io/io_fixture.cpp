/*
 * Sets up the disk state the file access tests read: a private working folder for each test, plain
 * files, and zip archives. SetUp creates the folder and makes it current, so a relative name such
 * as data.vkz lands inside it; openArchive writes that archive through a ZipWriter and then opens
 * it as archive_. crcOf and deflateRaw compute values a caller can hand to addRaw, where the
 * announced size and CRC need not agree with the bytes. Setup steps that fail throw or assert, so
 * a test does not go on with half-built input.
 */
#include "io_fixture.h"

#include <minizip/zip.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>

#include "base/error.h"
#include "support/raised_text.h"

namespace iotest {

ZipWriter::ZipWriter(const std::string& path) {
    zip_ = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    if (zip_ == nullptr) throw std::runtime_error("cannot create " + path);
}

ZipWriter::~ZipWriter() { finish(); }

void ZipWriter::add(const std::string& name, const std::string& bytes, Method method) {
    zip_fileinfo info{};
    // In zip, method 0 means stored; minizip then copies the bytes unchanged and the level has no
    // effect.
    int zipMethod = method == Method::Deflated ? Z_DEFLATED : 0;
    int level = method == Method::Deflated ? Z_DEFAULT_COMPRESSION : 0;
    if (zipOpenNewFileInZip(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, zipMethod, level) != ZIP_OK ||
        zipWriteInFileInZip(zip_, bytes.data(), static_cast<unsigned>(bytes.size())) != ZIP_OK ||
        zipCloseFileInZip(zip_) != ZIP_OK) {
        throw std::runtime_error("cannot write member " + name);
    }
}

void ZipWriter::addRaw(const std::string& name, const std::string& storedBytes, int method, std::uint32_t crc,
                       std::uint64_t uncompressedSize) {
    zip_fileinfo info{};
    // The final 1 asks for raw mode: minizip neither compresses the bytes nor works out their CRC
    // and size, so both have to be passed when the member is closed.
    if (zipOpenNewFileInZip2(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, 0, 1) != ZIP_OK ||
        zipWriteInFileInZip(zip_, storedBytes.data(), static_cast<unsigned>(storedBytes.size())) != ZIP_OK ||
        zipCloseFileInZipRaw64(zip_, uncompressedSize, crc) != ZIP_OK) {
        throw std::runtime_error("cannot write raw member " + name);
    }
}

void ZipWriter::finish() {
    if (zip_ != nullptr) zipClose(zip_, nullptr);
    // Clearing the handle lets finish() run twice, once by hand and once from the destructor,
    // without closing the archive again.
    zip_ = nullptr;
}

std::uint32_t crcOf(const std::string& bytes) {
    return static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string deflateRaw(const std::string& bytes) {
    z_stream stream{};
    // Negative window bits select a bare deflate stream with no zlib header or checksum, the form
    // in which zip members are held.
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the worst-case size, so one Z_FINISH call has room for the whole stream;
    // the string is cut to total_out afterwards.
    std::string out(deflateBound(&stream, bytes.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}


void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

void IoTest::SetUp() {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and pattern holds
    // the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "vk_io_XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
}

void IoTest::TearDown() {
    // The archive is closed and the old working folder restored before the deletion, so nothing
    // still uses the folder when it goes.
    archive_.close();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
}

void IoTest::openArchive(const std::vector<std::pair<std::string, std::string>>& members, Method method) {
    {
        // The inner scope destroys the writer before the open below; zipClose writes the central
        // directory, without which the archive is unreadable.
        ZipWriter writer("data.vkz");
        for (const auto& [name, bytes] : members) writer.add(name, bytes, method);
    }
    ASSERT_TRUE(archive_.open("data.vkz"));
}

}  // namespace iotest
