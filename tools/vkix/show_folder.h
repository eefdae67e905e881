// vkix show: the folder that plays a model. The import writes the scene and
// its textures into it; this adds the music and the script, which loads the
// scene, plays the music, and draws the scene at the show's time with the
// title and the time over it until the scene's end (Escape ends any show
// earlier). For a still model the script looks through the turning camera.
#pragma once

#include <filesystem>
#include <string>

#include "vkix/vkix_options.h"

namespace vkix {

inline constexpr const char* kShowSceneName = "scene.vkx";
inline constexpr const char* kShowScriptName = "script.txt";

struct ShowScript {
    std::string scene = kShowSceneName;
    std::string camera;  // empty: the scene's first camera
    std::string music;   // empty: no music
    std::string title;
};

// The script's text.
std::string showScriptText(const ShowScript& show);

// A text as a string literal of the script, printed as it is by printf.
std::string printedLiteral(const std::string& text);

// Raises when the show cannot be made from what the command line names (the
// music file is missing), before anything is written.
void checkShowInputs(const Options& options);

// Copies the music into the folder and writes the script. still: the scene
// was given the turning camera.
void writeShowFiles(const Options& options, const std::filesystem::path& folder, bool still);

}  // namespace vkix
