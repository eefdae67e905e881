// The file functions the archive readers hand minizip: its own stdio
// functions, except that only a regular file opens, so an archive that is a
// named pipe or a device cannot stall whoever opens it.
#pragma once

#include <minizip/ioapi.h>

namespace io {

zlib_filefunc_def regularArchiveFileFunctions();

}  // namespace io
