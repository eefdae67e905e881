// The player's command line. Without options it plays the show in the current
// folder full screen on the wall clock, as it always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string showDir;      // empty: the current folder
    bool windowed = false;
    bool headless = false;
    bool mute = false;
    int width = 640;          // back buffer (display mode) asked for
    int height = 480;
    long frameLimit = 0;      // 0: no limit; else end quietly after the N-th presented frame
    long firstFrame = 1;      // frames before the script's N-th are run but not rasterised
    double framesPerSecond = 0;  // 0: the wall clock
    std::string captureDir;   // empty: no capture
    bool overwrite = false;   // numbered frames already in the capture folder are removed first
    std::string recordFile;   // empty: no recording; else .mkv, .mp4 or .webm
    int samples = 8;          // multisampling: at most this many samples a pixel, 0 none
    int blur = 1;             // --blur N: each output frame the average of N frames at N times the rate
    double shutter = 1;       // --shutter F: of which the first max(1, round(F x N)) are averaged
    bool watch = false;       // reload the show when its files change; transport keys; a status line
};

struct ParseResult {
    std::optional<Options> options;  // set when the show is to run
    int exitStatus = 0;              // when not: 0 after --help/--version, 2 after a bad command line
    std::string output;              // what to print (usage, version, or the complaint and usage)
};

ParseResult parseCommandLine(const std::vector<std::string>& arguments);

const char* usageText();

}  // namespace app
