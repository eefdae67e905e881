// Zip archives (data.vkz): any bytes open or not, and every member found reads
// whole or raises the archive's message.
#include <minizip/unzip.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/error.h"
#include "fuzz_input_file.h"
#include "io/archive.h"

namespace {

// The member names the archive lists, read with minizip itself, so the
// archive's own lookup by name is what the fuzzer drives.
std::vector<std::string> memberNames(const std::string& path) {
    std::vector<std::string> names;
    unzFile zip = unzOpen(path.c_str());
    if (zip == nullptr) return names;
    for (int r = unzGoToFirstFile(zip); r == UNZ_OK && names.size() < 16; r = unzGoToNextFile(zip)) {
        char name[256] = {};
        unz_file_info info;
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK)
            names.emplace_back(name);
    }
    unzClose(zip);
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file(".vkz");
    if (!file.write(data, size)) return 0;
    io::Archive archive;
    if (!archive.open(file.path())) return 0;
    for (const std::string& name : memberNames(file.path())) {
        try {
            std::int32_t memberSize = 0;
            archive.extract(name, memberSize);
        } catch (const base::RaisedError&) {
        }
    }
    try {
        std::int32_t memberSize = 0;
        archive.extract("script.txt", memberSize);
    } catch (const base::RaisedError&) {
    }
    return 0;
}
