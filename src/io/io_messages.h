// Every text the file access layer raises, defined once.
#pragma once

namespace io {

// Neither the disk nor the archive has the file (the name as asked for).
inline constexpr const char* kFileNotFoundMessage = "Archivo '%s' no encontrado!";
// A buffer for an archive member or a whole file cannot be had.
inline constexpr const char* kOutOfMemoryMessage = "Error memoria insuficiente";
// An archive member yields fewer bytes than its header announces.
inline constexpr const char* kDecompressMessage = "Error descomprimiendo '%s'.";
// The bytes read from an archive member do not match its stored CRC-32.
inline constexpr const char* kCrcMessage = "Error de CRC en archivo comprimido '%s'.";

// Not raised: the warning for an archive that is there but cannot be used, with its path and the reason.
inline constexpr const char* kArchivePassedOverWarning =
    "the archive %s cannot be read (%s); the show's files are looked up on disk only";

}  // namespace io
