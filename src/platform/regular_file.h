// Opening files for reading that are plain files on disk. A named pipe, a
// device or a folder would block the show or feed it bytes without end, so
// everything that is not a regular file counts as absent.
#pragma once

#include <cstdio>

namespace platform {

// The regular file at path opened for binary reading, or null when there is
// none (missing, unreadable, or not a regular file). Opening never waits on a
// pipe that has no writer.
std::FILE* openRegularFile(const char* path);

// Whether path names a regular file that can be opened for reading.
bool isReadableRegularFile(const char* path);

}  // namespace platform
