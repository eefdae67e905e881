// vkix pack: puts a show folder's files into its data.vkz, where the player
// finds every file that is not on disk. The music stays out: the player
// opens music from disk only. The loose files are left in place; the player
// prefers them while they are there. Packing again keeps the members of the
// archive that are no longer on disk, so a show whose loose files were
// removed after packing loses nothing when one of them comes back.
//
// Only what belongs to the show goes in, as the player could read it: never a
// file whose real path lies outside the folder (a link out of it), nor a name
// with "..", nor a file beyond the player's limit for one file; each one left
// out is named, with the reason. Files are streamed, never held whole.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "vkix/vkix_options.h"

namespace vkix {

inline constexpr const char* kArchiveName = "data.vkz";

struct PlannedFile {
    std::string name;            // the member's name: '/' between folders
    std::filesystem::path file;  // the file on disk, a link's target resolved
};
struct LeftOut {
    std::string name;
    const char* reason;
};
// What packing a folder does with its files, each list in name order.
struct PackPlan {
    std::vector<PlannedFile> files;    // loose files that go into the archive
    std::vector<std::string> kept;     // members of the archive already there that stay
    std::vector<LeftOut> leftOut;      // what stays out, and why
    std::vector<std::string> music;    // music files, which stay on disk
};

// The plan of the loose files of a folder (absolute, its links resolved).
PackPlan planPack(const std::filesystem::path& folder);

// Whether a file name is one of the music files the player streams.
bool isMusicFile(const std::string& name);

// 0 when folder/data.vkz is written; else 1 after "Error critico: TEXT".
int runPack(const Options& options);

}  // namespace vkix
