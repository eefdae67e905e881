/*
 * Chooses the container for an output path from its lowercased extension alone, without touching
 * the file.
 */
#include "platform/media/media_writer.h"

#include <cctype>

namespace platform::media {

namespace {

std::string lowerExtension(const std::string& path) {
    // Stopping at a slash as well keeps a dot in a folder name from counting: "shows.mkv/track"
    // has no extension.
    const std::size_t dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return {};
    std::string extension = path.substr(dot + 1);
    // The cast matters because tolower is undefined for negative char values.
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

}  // namespace

std::optional<Container> containerFor(const std::string& path) {
    const std::string extension = lowerExtension(path);
    if (extension == "mkv") return Container::Matroska;
    if (extension == "mp4") return Container::Mp4;
    if (extension == "webm") return Container::WebM;
    if (extension == "wav") return Container::Wav;
    return std::nullopt;
}

}  // namespace platform::media
