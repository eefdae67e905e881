/*
 * Makes a uniquely named folder under the system's temporary directory and removes it on
 * destruction; the first folder of process 1234 labelled "test" is vk_test_1234_1.
 */
#include "support/temp_folder.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

namespace test_support {

namespace {

std::atomic<int> madeFolders{0};

}  // namespace

TempFolder::TempFolder(const std::string& label)
    : path_(std::filesystem::temp_directory_path() /
            ("vk_" + label + "_" + std::to_string(::getpid()) + "_" + std::to_string(++madeFolders))) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);  // left by a process that had our id before
    // Throws when the folder cannot be made, unlike the removals, whose errors are dropped.
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace test_support
