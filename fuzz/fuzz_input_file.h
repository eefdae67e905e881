// The loaders of scene files and archives read from a path, as the player
// does: each fuzz input is written to one file of this process and read back
// through the real path. The file lives in the temporary folder and is removed
// when the fuzzer ends.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzz {

class InputFile {
public:
    explicit InputFile(const std::string& suffix)
        : path_((std::filesystem::temp_directory_path() /
                 ("vk_fuzz_" + std::to_string(getpid()) + suffix))
                    .string()) {}
    ~InputFile() { std::remove(path_.c_str()); }

    // Replaces the file's content by the input; false when it cannot be written.
    bool write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr) return false;
        const bool whole = size == 0 || std::fwrite(data, 1, size, file) == size;
        return std::fclose(file) == 0 && whole;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace fuzz
