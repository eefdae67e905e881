// The command line of vkix: a command (dump, import, show or pack), its file and its
// options. Parsing is pure, so the outcome of every command line is known
// before anything is read or written.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vkix {

enum class Command { Dump, Import, Show, Pack };

struct Options {
    Command command = Command::Dump;
    std::string input;          // the scene file (dump), the model (import, show) or the show folder (pack)
    std::string output;         // import: the scene file to write; show: the show folder
    std::string showDir;        // dump: the folder textures are looked up from (default: the file's folder)
    double framesPerSecond = 30;  // import of .3ds: keyframer frames a second
    int sampleRate = 30;          // import through assimp: samples a second of sampled tracks
    bool defaultView = true;      // import: add a camera and a light when the model has none
    double stillSeconds = 10;     // import, show: the length of a still model's scene
    std::string music;            // show: the music file to play
    std::string title;            // show: the text shown over the scene (default: the model's name)
    bool force = false;           // show: overwrite the files of a show already in the folder
};

struct ParseResult {
    std::optional<Options> options;  // set when there is work to do
    int exitStatus = 0;              // otherwise: 0 after --help or --version, 2 after a bad command line
    std::string output;              // what to print (usage, or the complaint and the usage)
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace vkix
