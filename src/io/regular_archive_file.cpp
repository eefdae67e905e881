/*
 * Starts from minizip's stdio table and swaps in an open that goes through platform::openShowFile.
 */
#include "io/regular_archive_file.h"

#include "platform/show_file.h"

namespace io {

namespace {

voidpf ZCALLBACK openRegularArchive(voidpf, const char* path, int) { return platform::openShowFile(path); }

}  // namespace

zlib_filefunc_def regularArchiveFileFunctions() {
    zlib_filefunc_def functions;
    fill_fopen_filefunc(&functions);
    // Set after the fill, which writes this member too.
    functions.zopen_file = openRegularArchive;
    return functions;
}

}  // namespace io
