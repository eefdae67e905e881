#include "io/archive.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <new>

#include "base/error.h"
#include "io/block_limit.h"
#include "io/io_messages.h"
#include "io/opened_files.h"
#include "io/regular_archive_file.h"

namespace io {

namespace {

// unzLocateFile's case-sensitivity argument for the lookup that ignores letter case.
constexpr int kIgnoreCase = 2;

unzFile handleOf(void* handle) { return static_cast<unzFile>(handle); }

}  // namespace

Archive::~Archive() { close(); }

bool Archive::open(const std::string& path) {
    close();
    zlib_filefunc_def functions = regularArchiveFileFunctions();
    handle_ = unzOpen2(path.c_str(), &functions);
    return handle_ != nullptr;
}

void Archive::close() {
    if (handle_ == nullptr) return;
    unzClose(handleOf(handle_));
    handle_ = nullptr;
}

std::unique_ptr<std::uint8_t[]> Archive::extract(const std::string& name, std::int32_t& size) {
    if (handle_ == nullptr) return nullptr;
    unzFile zip = handleOf(handle_);
    if (unzLocateFile(zip, name.c_str(), kIgnoreCase) != UNZ_OK) return nullptr;

    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return nullptr;

    // Sizes are 32-bit: a member beyond the limit cannot be held and counts
    // as memory that cannot be had.
    if (info.uncompressed_size > static_cast<std::uint64_t>(kMaxBlockSize)) base::raiseError(kOutOfMemoryMessage);
    size = static_cast<std::int32_t>(info.uncompressed_size);

    // One byte more for the zero that lets a text member be read in place.
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size) + 1]);
    if (block == nullptr) base::raiseError(kOutOfMemoryMessage);
    block[static_cast<std::size_t>(size)] = 0;

    if (unzOpenCurrentFile(zip) != UNZ_OK) return nullptr;

    int delivered = unzReadCurrentFile(zip, block.get(), static_cast<unsigned>(size));
    if (delivered != size) {
        // Leave the member closed so the next lookup starts clean; its own
        // CRC verdict does not matter any more.
        unzCloseCurrentFile(zip);
        base::raiseError(kDecompressMessage, name.c_str());
    }
    if (unzCloseCurrentFile(zip) != UNZ_OK) base::raiseError(kCrcMessage, name.c_str());
    return block;
}

std::vector<std::string> Archive::memberNames() const {
    std::vector<std::string> names;
    if (handle_ == nullptr) return names;
    unzFile zip = handleOf(handle_);
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        char name[1024];
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        names.emplace_back(name, std::min<std::size_t>(info.size_filename, sizeof name));
    }
    return names;
}

void Archive::noteAskedFor(const std::string& name) {
    if (openedFiles_ != nullptr) openedFiles_->note(name);
}

}  // namespace io
