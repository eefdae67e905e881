#include "io/archive_problem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace io {

std::optional<std::string> archiveProblem(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::nullopt : std::optional<std::string>(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) return "it is a folder";
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    // Non-blocking, in case the file was swapped for a pipe since the stat.
    const int file = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (file < 0) return std::strerror(errno);
    close(file);
    return "it is damaged or not a zip archive";
}

}  // namespace io
