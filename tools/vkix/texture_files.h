// The image files a model's materials name. Models made on DOS and Windows
// name them in any letter case, often with a folder of the machine they were
// made on, and sometimes name files that are not there. A name is looked up
// next to the model (its path relative to the model's folder, then its bare
// file name), without regard to letter case; what is found and what the
// player's image decoders read becomes a map named by the file's own name,
// copied next to the scene file. What is not found or cannot be read is left
// out with a warning: the player would refuse to load the whole scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vkix {

class TextureFiles {
public:
    TextureFiles(std::filesystem::path modelFolder, std::filesystem::path outputFolder);

    // The map file name to store for a name the model gives, or nothing
    // (with a warning naming the material) when it is left out.
    std::optional<std::string> resolve(const std::string& nameInModel, const std::string& materialName);

    // An image the model holds inside itself: written next to the scene file
    // as fileName when the player can read it, else left out with a warning.
    std::optional<std::string> addEmbedded(const std::vector<std::uint8_t>& bytes, const std::string& fileName,
                                           const std::string& materialName);

    // Copies every file found to the output folder (a file already there
    // under the same name is replaced). Raises when a copy fails.
    void copyAll() const;

    // The map names and their sources, by map name.
    const std::map<std::string, std::filesystem::path>& files() const { return files_; }

private:
    std::optional<std::filesystem::path> find(const std::string& nameInModel) const;

    std::filesystem::path modelFolder_;
    std::filesystem::path outputFolder_;
    std::map<std::string, std::filesystem::path> files_;  // map name -> source file
    std::map<std::string, std::vector<std::uint8_t>> embedded_;  // map name -> bytes to write
};

// The entry of folder whose name equals name without regard to letter case
// (the exact name first); nothing when there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& folder, const std::string& name);

// Whether the player's image decoders make a texture of these bytes.
bool playerReadsImage(const std::vector<std::uint8_t>& bytes);

}  // namespace vkix
