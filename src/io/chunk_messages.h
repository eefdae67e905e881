// The texts the chunk frame of scene files raises, defined once.
#pragma once

namespace io {

// A read delivered fewer bytes than asked for (the file ends too soon), or
// memory for a chunk's content cannot be had.
inline constexpr const char* kChunkReadMessage = "Error de lectura o memoria insuficiente.";
// The id read is not the one expected here: the id as read, at most 4 characters.
inline constexpr const char* kChunkIdMessage = "Error en la identificacion de un paquete %.4s";
// The reader does not stand at the chunk end: the id, then chunk end minus
// the position (positive when content was left unread).
inline constexpr const char* kChunkSizeMessage = "Error en el tamaño de un paquete %.4s %d";
// A zero-terminated string does not fit its field: the field's name and the
// most characters it holds.
inline constexpr const char* kChunkStringMessage = "Error el texto del campo '%s' supera los %d caracteres.";

}  // namespace io
