// Opening files for reading that are plain files on disk. A named pipe, a
// device or a folder would block the show or feed it bytes without end, so
// everything that is not a regular file counts as absent.
#pragma once

#include <cstdio>

namespace platform {

// The descriptor of the regular file at path opened for reading (close-on-exec),
// or -1 when there is none, on the same terms as openRegularFile.
int openRegularDescriptor(const char* path);

// The regular file at path opened for binary reading, or null when there is
// none (missing, unreadable, or not a regular file). Opening never waits on a
// pipe that has no writer.
std::FILE* openRegularFile(const char* path);

// The flags to open a file for reading with, so that a pipe without a writer
// does not block the open (keepIfRegular then clears O_NONBLOCK).
int regularOpenFlags();

// descriptor (opened with regularOpenFlags) when it is a regular file, made
// blocking again; else it is closed and -1 returned. A negative one stays -1.
int keepIfRegular(int descriptor);

// The descriptor handed over to a FILE for binary reading; null (and closed)
// when that fails or descriptor is negative.
std::FILE* fileOfDescriptor(int descriptor);

}  // namespace platform
