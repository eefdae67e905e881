// Watching folders for files that were written, moved in, created or removed,
// over the kernel's inotify. A folder is watched rather than each file, so a
// file an editor saves by writing a new one and renaming it over the old is
// seen like one written in place.
#pragma once

#include <string>
#include <vector>

namespace platform {

class FileWatch {
public:
    // Watches nothing yet; usable() says whether the system offers watching.
    FileWatch();
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    bool usable() const { return descriptor_ >= 0; }
    // Watches the folder itself, not its subfolders; a folder watched already
    // is harmless. False when it cannot be watched (missing, not a folder).
    bool watchFolder(const std::string& folder);

    // Waits at most timeoutMs (0: not at all) for changes, then appends the
    // paths (the folder as it was given, '/', the file's name) of every file
    // that changed since the last call to `changed`. Asking when nothing has
    // changed costs one system call and allocates nothing.
    void takeChanges(int timeoutMs, std::vector<std::string>& changed);

private:
    struct Watched {
        int id;
        std::string folder;
    };
    int descriptor_ = -1;
    std::vector<Watched> folders_;
};

}  // namespace platform
