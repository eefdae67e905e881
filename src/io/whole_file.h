// Reads a whole file (disk first, then the archive) into a string, the way the
// script runner and the texture loader take their files in.
#pragma once

#include <string>

namespace io {

// Opens name through a reader of its own (so the global reader is untouched),
// seeks to the end, takes the size from tell, seeks back and reads that many
// bytes. The result holds exactly those bytes; its c_str() is zero-terminated
// like the n + 1 byte buffer the callers expect.
// Raises "Archivo '%s' no encontrado!" when the file is in neither place, the
// archive's own messages for a damaged member, and "Error memoria insuficiente"
// when the buffer cannot be allocated.
std::string readWholeFile(const std::string& name);

}  // namespace io
