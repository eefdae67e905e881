// A fresh temporary folder, removed with everything in it when the object
// goes. Its name carries the process id and a count, so two test runs on one
// machine, and two folders of one test, never meet.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

class TempFolder {
public:
    explicit TempFolder(const std::string& label = "test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
