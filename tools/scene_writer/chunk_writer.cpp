/*
 * Appends ids, numbers, strings and raw bytes to one growing buffer and fills in chunk sizes
 * afterwards. Opening a chunk puts the offset of its size field on a stack; closing pops it and
 * patches the size. Chunks must therefore be closed before finish or saveTo, which raise
 * otherwise.
 */
#include "scene_writer/chunk_writer.h"

#include <cstdio>
#include <cstring>

#include "base/error.h"

namespace scene_writer {

void ChunkWriter::writeId(std::string_view id) {
    char bytes[4] = {0, 0, 0, 0};
    std::memcpy(bytes, id.data(), id.size() < 4 ? id.size() : 4);
    writeBytes(bytes, 4);
}

void ChunkWriter::openChunk(std::string_view id) {
    writeId(id);
    // The offset is taken before the placeholder is written, so it points at the size field
    // itself; an offset stays valid when the buffer reallocates.
    openSizeFields_.push_back(bytes_.size());
    writeInt32(0);
}

void ChunkWriter::closeChunk() { closeChunkWithWrongSize(0); }

void ChunkWriter::closeChunkWithWrongSize(std::int32_t sizeError) {
    if (openSizeFields_.empty()) base::raiseError("ChunkWriter: no hay paquete abierto que cerrar.");
    std::size_t sizeField = openSizeFields_.back();
    openSizeFields_.pop_back();
    // The 8 header bytes are not counted: a chunk opened at offset 0 has its size field at 4, and
    // with 18 bytes written its size is 18 - (4 + 4) = 10. Headers of nested chunks do count.
    std::size_t contentSize = bytes_.size() - (sizeField + 4);
    patchInt32(sizeField, static_cast<std::int32_t>(contentSize) + sizeError);
}

void ChunkWriter::writeInt32(std::int32_t value) {
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Shifting fixes the byte order whatever the host's: 0x01020304 is stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void ChunkWriter::writeFloat(float value) {
    std::int32_t bits;
    std::memcpy(&bits, &value, 4);
    writeInt32(bits);
}

void ChunkWriter::writeString(std::string_view text) {
    writeBytes(text.data(), text.size());
    writeByte(0);
}

void ChunkWriter::writeBytes(const void* data, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + count);
}

void ChunkWriter::writeByte(std::uint8_t value) { bytes_.push_back(value); }

void ChunkWriter::patchInt32(std::size_t byteOffset, std::int32_t value) {
    // The four bytes must already exist: in an 8-byte buffer offset 4 is the last one accepted.
    if (byteOffset + 4 > bytes_.size()) base::raiseError("ChunkWriter: posicion %zu fuera del fichero.", byteOffset);
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes_[byteOffset + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::vector<std::uint8_t> ChunkWriter::finish() const {
    if (!openSizeFields_.empty()) base::raiseError("ChunkWriter: quedan %d paquetes abiertos.", openChunkCount());
    return bytes_;
}

void ChunkWriter::truncate(std::size_t byteCount) {
    if (byteCount < bytes_.size()) bytes_.resize(byteCount);
}

void ChunkWriter::saveTo(const std::string& path) const {
    // Done before fopen, so a chunk left open raises before an existing file at this path is
    // emptied.
    std::vector<std::uint8_t> content = finish();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) base::raiseError("No se pudo crear el fichero %s", path.c_str());
    std::size_t written = std::fwrite(content.data(), 1, content.size(), file);
    // Buffered bytes may only reach the disk here, so a failed close counts as a failed write.
    bool closed = std::fclose(file) == 0;
    if (written != content.size() || !closed) base::raiseError("No se pudo escribir el fichero %s", path.c_str());
}

}  // namespace scene_writer
