// Archive: the show's zip archive (data.vkz), from which files missing on
// disk are extracted whole into memory. The program's entry owns the show's
// one and hands it to whatever loads the show's files. Member names are matched without
// regard to letter case; every member is CRC-checked as it is read.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace io {

class OpenedFiles;

class Archive {
public:
    Archive() = default;
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Opens the zip archive at path (closing any archive held before) and
    // says whether it opened. A missing or unreadable archive is no error:
    // files are then found on disk only.
    bool open(const std::string& path);

    // The whole uncompressed member called name (letter case ignored),
    // followed by one zero byte (not counted in size), or
    // null when no archive is open or no member can be located, described or
    // opened. size receives the member's uncompressed size as soon as it is
    // known. Raises "Error memoria insuficiente" when the buffer cannot be
    // had (or the member is larger than kMaxBlockSize),
    // "Error descomprimiendo '%s'." when the member yields fewer bytes
    // than announced and "Error de CRC en archivo comprimido '%s'." when its
    // CRC-32 does not match.
    std::unique_ptr<std::uint8_t[]> extract(const std::string& name, std::int32_t& size);

    // The names of the archive's members in archive order; none when no
    // archive is open. (Tools list an archive; the player only looks names up.)
    std::vector<std::string> memberNames() const;

    // Closes the archive; safe when none is open.
    void close();

    bool isOpen() const { return handle_ != nullptr; }

    // Every name the show's files are asked for by goes through the archive
    // (disk first, then the archive): a log set here hears each; null for none.
    // Not owned.
    void setOpenedFiles(OpenedFiles* log) { openedFiles_ = log; }
    void noteAskedFor(const std::string& name);

private:
    void* handle_ = nullptr;  // minizip's unzFile, kept opaque here
    OpenedFiles* openedFiles_ = nullptr;
};

}  // namespace io
