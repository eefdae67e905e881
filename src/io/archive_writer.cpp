#include "io/archive_writer.h"

#include <minizip/zip.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace io {

namespace {

// The classic end record counts members in 16 bits, and 0xFFFF itself means
// "see the zip64 record": from that many members on, only the zip64 records
// hold the count.
constexpr std::uint64_t kClassicMemberLimit = 0xFFFF;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr long kEndSize = 22;
constexpr long kLocatorSize = 20;
constexpr std::uint16_t kZip64Version = 45;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::uint32_t readLe32(const std::uint8_t* at) {
    return std::uint32_t{at[0]} | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 | std::uint32_t{at[3]} << 24;
}

// Little-endian fields, appended.
struct Record {
    std::vector<std::uint8_t> bytes;
    void put(std::uint64_t value, int size) {
        for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
};

// minizip writes the zip64 end records only for an archive past 4 GiB, and
// otherwise leaves a member count of 0xFFFF or more as the bare 0xFFFF of the
// classic record, which readers take for 65,535 members (or find none by
// name). This puts the zip64 end record and its locator before the classic
// one of such an archive, which then counts every member.
bool addZip64End(const std::string& path, std::uint64_t members) {
    File file(std::fopen(path.c_str(), "r+b"));
    if (!file || fseeko(file.get(), 0, SEEK_END) != 0) return false;
    const off_t size = ftello(file.get());
    if (size < kEndSize + kLocatorSize) return false;
    std::array<std::uint8_t, kLocatorSize + kEndSize> tail{};
    if (fseeko(file.get(), size - static_cast<off_t>(tail.size()), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, tail.size(), file.get()) != tail.size())
        return false;
    const std::uint8_t* end = tail.data() + kLocatorSize;
    if (readLe32(end) != kEndSignature) return false;
    if (readLe32(tail.data()) == kZip64LocatorSignature) return true;  // minizip wrote them itself
    const std::uint32_t directorySize = readLe32(end + 12), directoryOffset = readLe32(end + 16);
    const off_t endOffset = size - kEndSize;

    Record records;
    records.put(kZip64EndSignature, 4);
    records.put(44, 8);  // the record's size after this field
    records.put(kZip64Version, 2);
    records.put(kZip64Version, 2);
    records.put(0, 4);  // this disk
    records.put(0, 4);  // the disk the directory starts on
    records.put(members, 8);
    records.put(members, 8);
    records.put(directorySize, 8);
    records.put(directoryOffset, 8);
    records.put(kZip64LocatorSignature, 4);
    records.put(0, 4);
    records.put(static_cast<std::uint64_t>(endOffset), 8);
    records.put(1, 4);  // disks
    records.put(kEndSignature, 4);
    records.put(0, 4);
    records.put(kClassicMemberLimit, 2);
    records.put(kClassicMemberLimit, 2);
    records.put(directorySize, 4);
    records.put(directoryOffset, 4);
    records.put(0, 2);  // no comment
    if (fseeko(file.get(), endOffset, SEEK_SET) != 0 ||
        std::fwrite(records.bytes.data(), 1, records.bytes.size(), file.get()) != records.bytes.size())
        return false;
    return std::fflush(file.get()) == 0;
}

}  // namespace

ArchiveWriter::~ArchiveWriter() { abandon(); }

std::string ArchiveWriter::partPathFor(const std::string& path) { return path + ".part" + std::to_string(getpid()); }

bool ArchiveWriter::create(const std::string& path) {
    abandon();
    path_ = path;
    partPath_ = partPathFor(path);
    members_ = 0;
    handle_ = zipOpen64(partPath_.c_str(), APPEND_STATUS_CREATE);
    return handle_ != nullptr;
}

std::uint32_t ArchiveWriter::dosDateTime(std::time_t moment) {
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr || local.tm_year < 80) return (1u << 5 | 1u) << 16;  // 1980-01-01
    if (local.tm_year > 207) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
    const auto date = static_cast<std::uint32_t>((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    const auto time = static_cast<std::uint32_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
    return date << 16 | time;
}

bool ArchiveWriter::beginMember(const std::string& name, std::time_t modified) {
    return beginMember(name, dosDateTime(modified));
}

bool ArchiveWriter::beginMember(const std::string& name, std::uint32_t dosDate) {
    if (handle_ == nullptr || memberOpen_) return false;
    zip_fileinfo info{};
    info.dosDate = dosDate;
    if (zipOpenNewFileInZip64(handle_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_BEST_COMPRESSION, 0) != ZIP_OK)
        return false;
    memberOpen_ = true;
    ++members_;
    return true;
}

bool ArchiveWriter::write(const std::uint8_t* bytes, std::size_t size) {
    if (!memberOpen_) return false;
    constexpr std::size_t kPiece = std::size_t{1} << 30;  // minizip takes an unsigned count
    for (std::size_t done = 0; done < size;) {
        const std::size_t piece = std::min(kPiece, size - done);
        if (zipWriteInFileInZip(handle_, bytes + done, static_cast<unsigned>(piece)) != ZIP_OK) return false;
        done += piece;
    }
    return true;
}

bool ArchiveWriter::endMember() {
    if (!memberOpen_) return false;
    memberOpen_ = false;
    return zipCloseFileInZip(handle_) == ZIP_OK;
}

bool ArchiveWriter::add(const std::string& name, const std::uint8_t* bytes, std::size_t size, std::time_t modified) {
    if (!beginMember(name, modified)) return false;
    const bool written = write(bytes, size);
    return endMember() && written;
}

bool ArchiveWriter::finish() {
    if (handle_ == nullptr) return false;
    if (memberOpen_ && !endMember()) {
        abandon();
        return false;
    }
    const bool closed = zipClose(handle_, nullptr) == ZIP_OK;
    handle_ = nullptr;
    const bool counted = members_ < kClassicMemberLimit || (closed && addZip64End(partPath_, members_));
    if (!closed || !counted || std::rename(partPath_.c_str(), path_.c_str()) != 0) {
        std::remove(partPath_.c_str());
        return false;
    }
    return true;
}

void ArchiveWriter::abandon() {
    if (handle_ == nullptr) return;
    if (memberOpen_) zipCloseFileInZip(handle_);
    memberOpen_ = false;
    zipClose(handle_, nullptr);
    handle_ = nullptr;
    std::remove(partPath_.c_str());
}

}  // namespace io
