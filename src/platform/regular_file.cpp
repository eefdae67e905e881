#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int regularOpenFlags() { return O_RDONLY | O_NONBLOCK | O_CLOEXEC; }

// O_NONBLOCK keeps open from waiting for a pipe's writer; the type is then
// checked on the descriptor itself, so nothing can be swapped in between.
int keepIfRegular(int descriptor) {
    if (descriptor < 0) return -1;
    struct stat status;
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

std::FILE* fileOfDescriptor(int descriptor) {
    if (descriptor < 0) return nullptr;
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) ::close(descriptor);
    return file;
}

int openRegularDescriptor(const char* path) { return keepIfRegular(::open(path, regularOpenFlags())); }

std::FILE* openRegularFile(const char* path) { return fileOfDescriptor(openRegularDescriptor(path)); }

}  // namespace platform
