// vkix pack: puts a show folder's files into its data.vkz, where the player
// finds every file that is not on disk. The music stays out: the player
// opens music from disk only. The loose files are left in place; the player
// prefers them while they are there. Packing again keeps the members of the
// archive that are no longer on disk, so a show whose loose files were
// removed after packing loses nothing when one of them comes back.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "vkix/vkix_options.h"

namespace vkix {

inline constexpr const char* kArchiveName = "data.vkz";

// The files of the folder that go into the archive, as member names
// ('/' between folders), in name order.
std::vector<std::string> packedNames(const std::filesystem::path& folder);

// Whether a file name is one of the music files the player streams.
bool isMusicFile(const std::string& name);

// 0 when folder/data.vkz is written; else 1 after "Error critico: TEXT".
int runPack(const Options& options);

}  // namespace vkix
