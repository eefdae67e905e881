/*
 * Finds the image files a model names, checks that the player can decode them, and puts them in
 * the output folder. resolve and addEmbedded return the name the scene should use, or nothing
 * after a warning, and record what has to be written. Nothing reaches the disk until copyAll, so
 * it has to run after the last of those calls.
 */
#include "vkix/texture_files.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/image/image.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

namespace fs = std::filesystem;

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A Windows path or a bare name, as folder components.
std::vector<std::string> components(const std::string& name) {
    // Empty components are dropped, so "/maps//wood.bmp" gives "maps" and "wood.bmp". The leading
    // slash is lost here, which is why find looks at the original name for it.
    std::vector<std::string> parts;
    std::string part;
    for (char c : name) {
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// The folder is the cursor: each component moves it one step, matched without regard to case,
// while ".." is appended as it is. The end must be a regular file, so a name that stops at a
// folder finds nothing.
std::optional<fs::path> findPath(fs::path folder, const std::vector<std::string>& parts) {
    for (const std::string& part : parts) {
        if (part == ".") continue;
        const std::optional<fs::path> next = part == ".." ? folder / ".." : findIgnoringCase(folder, part);
        if (!next) return std::nullopt;
        folder = *next;
    }
    std::error_code error;
    if (!fs::is_regular_file(folder, error)) return std::nullopt;
    return folder;
}

// A file that does not open gives no bytes, which playerReadsImage rejects.
std::vector<std::uint8_t> fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

std::optional<fs::path> findIgnoringCase(const fs::path& folder, const std::string& name) {
    std::error_code error;
    // The exact spelling wins. Otherwise the first match in directory order is returned, with the
    // spelling it has on disk.
    if (fs::exists(folder / name, error)) return folder / name;
    const std::string wanted = lowered(name);
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        if (lowered(entry->path().filename().string()) == wanted) return entry->path();
    return std::nullopt;
}

// The content decides, not the extension: the bytes must actually decode.
bool playerReadsImage(const std::vector<std::uint8_t>& bytes) {
    return !bytes.empty() && platform::image::decodeImage(bytes.data(), bytes.size()).has_value();
}

TextureFiles::TextureFiles(fs::path modelFolder, fs::path outputFolder)
    : modelFolder_(std::move(modelFolder)), outputFolder_(std::move(outputFolder)) {}

std::optional<fs::path> TextureFiles::find(const std::string& nameInModel) const {
    const std::vector<std::string> parts = components(nameInModel);
    // A name made only of slashes has no components; the lines below need at least one.
    if (parts.empty()) return std::nullopt;
    // A drive letter or an absolute path names another machine's folders.
    const bool absolute = nameInModel[0] == '/' || nameInModel[0] == '\\' || parts[0].find(':') != std::string::npos;
    // "maps/wood.bmp" is tried as a path under the model's folder first, then as plain "wood.bmp"
    // there. "C:\maps\wood.bmp" goes straight to the bare name.
    if (!absolute)
        if (std::optional<fs::path> found = findPath(modelFolder_, parts)) return found;
    return findPath(modelFolder_, {parts.back()});
}

std::optional<std::string> TextureFiles::resolve(const std::string& nameInModel, const std::string& materialName) {
    if (nameInModel.empty()) return std::nullopt;
    const std::optional<fs::path> found = find(nameInModel);
    if (!found) {
        warn(kMissingTextureWarning, nameInModel.c_str(), materialName.c_str());
        return std::nullopt;
    }
    // The name comes from the file found, so the scene gets the spelling on disk, without folders.
    const std::string mapName = found->filename().string();
    const auto known = files_.find(mapName);
    // A name already recorded has passed the decoding check, so a texture shared by several
    // materials is decoded once.
    if (known != files_.end()) return mapName;
    if (!playerReadsImage(fileBytes(*found))) {
        warn(kUnreadableTextureWarning, nameInModel.c_str(), materialName.c_str());
        return std::nullopt;
    }
    files_[mapName] = *found;
    return mapName;
}

std::optional<std::string> TextureFiles::addEmbedded(const std::vector<std::uint8_t>& bytes,
                                                     const std::string& fileName, const std::string& materialName) {
    if (!playerReadsImage(bytes)) {
        warn(kUnreadableTextureWarning, fileName.c_str(), materialName.c_str());
        return std::nullopt;
    }
    // Keeps a copy of the bytes until copyAll; a second image under the same name replaces the
    // first.
    embedded_[fileName] = bytes;
    return fileName;
}

void TextureFiles::copyAll() const {
    for (const auto& [mapName, source] : files_) {
        const fs::path target = outputFolder_ / mapName;
        std::error_code error;
        // When the model already lies in the output folder, source and target are one file, and
        // copying it onto itself would fail. Existence is tested first because a new target has
        // nothing to compare.
        if (fs::exists(target, error) && fs::equivalent(source, target, error)) continue;
        if (!fs::copy_file(source, target, fs::copy_options::overwrite_existing, error))
            base::raiseError(kTextureCopyMessage, source.string().c_str(), target.string().c_str());
    }
    // Written after the copied files, so an embedded image overwrites a copied one of the same
    // name.
    for (const auto& [mapName, bytes] : embedded_) {
        const fs::path target = outputFolder_ / mapName;
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) base::raiseError(kTextureCopyMessage, mapName.c_str(), target.string().c_str());
    }
}

}  // namespace vkix
