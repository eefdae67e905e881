// Opening the files a show names. A show is untrusted: while a show is played
// (a ShowFolder is held), every name it gives is resolved beneath its folder.
// '..' that climbs out of the folder, an absolute name, and a symbolic link (at
// any step) that leads out of it are refused; links that stay inside keep
// working. With no show folder held (the tools, which name their own files,
// and tests of single parts) a name is a plain path. Only regular files are
// opened, as in regular_file.h.
#pragma once

#include <cstdio>

namespace platform {

// Not raised: the note a missing-file failure carries when the name was
// refused for leading out of the show folder.
inline constexpr const char* kOutsideShowNote = "names outside the show folder are not read";

// The show folder, held open for as long as the show plays: the working
// folder when it is made (the entry makes it right after entering the folder).
// One at a time; the names shows give are resolved beneath it while it lives,
// and all are refused while it could not be opened.
class ShowFolder {
public:
    ShowFolder();
    ~ShowFolder();
    ShowFolder(const ShowFolder&) = delete;
    ShowFolder& operator=(const ShowFolder&) = delete;

    bool isOpen() const { return descriptor_ >= 0; }

private:
    int descriptor_;
};

// Why a show's name gave no descriptor.
enum class ShowFileRefusal {
    None,     // opened, or simply not there (missing, unreadable, not a regular file)
    Outside,  // the name leads out of the show folder
};

// The descriptor of the regular file `name` beneath the show folder, opened
// for reading (close-on-exec), or -1. When refusal is given it says whether
// the name was refused for leading out of the folder.
int openShowDescriptor(const char* name, ShowFileRefusal* refusal = nullptr);

// The same, as a file open for binary reading, or null.
std::FILE* openShowFile(const char* name, ShowFileRefusal* refusal = nullptr);

}  // namespace platform

namespace platform {

// The portable way to the same descriptor, used where the kernel cannot
// resolve beneath a folder itself: the name is walked one component at a
// time from the show folder, links read and followed by hand, never past
// the folder. Exposed so it is checked on every kernel.
// folder is the show folder's descriptor.
int walkShowDescriptor(int folder, const char* name, ShowFileRefusal* refusal = nullptr);

}  // namespace platform
