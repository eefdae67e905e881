/*
 * Turns the argument list into an Options value, or into output text and an exit status when the
 * run is to go no further. The arguments are first normalised so that a value is always an element
 * of its own, then one loop walks them from left to right and hands each value to a small parser
 * that accepts or refuses it whole. The first refusal ends parsing with a one-line complaint.
 * Rules that involve several options are checked after the loop, because options may come in any
 * order. Nothing here touches the file system: paths are judged by their spelling alone.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <strings.h>

namespace app {

namespace {

constexpr long kMaxBlurFrames = 1000;  // the show clock runs N times as fast; the sum keeps 32 bits a channel

// The limits in this text are typed by hand. The frame rate range, for instance, stands here, in
// the --fps complaint and in the two frame rate constants, and all of these have to change
// together.
constexpr const char* kUsage =
    "usage: vkplayer [options] [SHOW_DIR]\n"
    "  SHOW_DIR        play the show in this folder: script.txt, data.vkz and every file\n"
    "                  are looked up relative to it (default: the current folder)\n"
    "  --windowed      a window of the back-buffer size instead of full screen\n"
    "  --size WxH      ask for a back buffer (display mode) of W x H instead of 640 x 480\n"
    "  --headless      render off-screen: no display needed, no window and no message box\n"
    "  --mute          the sound system starts on a silent output\n"
    "  --frames N      end the show quietly right after the script's N-th presented frame\n"
    "  --fps F         show time: timer.getGlobalTime() is floor(k x 1000 / F), k the number\n"
    "                  of frames the script has presented so far, instead of the wall clock\n"
    "                  (F from 0.001 to below 1000000)\n"
    "  --capture DIR   write each frame the script presents as DIR/000001.png, DIR/000002.png, ...\n"
    "                  and the show's sound track as DIR/audio.wav\n"
    "  --overwrite     let --capture remove the numbered frames already in DIR, and --record\n"
    "                  replace a FILE that exists\n"
    "  --record FILE   record the frames and the sound into FILE: .mkv (lossless FFV1 and FLAC),\n"
    "                  .mp4 (H.264 and AAC) or .webm (VP9 and Opus); implies --fps 60\n"
    "  --samples N     multisampling with at most N samples a pixel: 0 (none), 2, 4 or 8\n"
    "                  (default 8: the most the device offers, up to 8)\n"
    "  --from-frame A  run the script from its start but rasterise, capture and record only\n"
    "                  from its A-th presented frame on (with --frames B: frames A..B)\n"
    "  --watch         watch the show's files: a save reloads the show at the same show time,\n"
    "                  an error waits for the next save; Space pauses, Left/Right step a second\n"
    "                  (a frame with Shift), Home goes to the start; a status line at the bottom\n"
    "  --blur N        with --record or --capture, on the show clock: each frame written is the\n"
    "                  average, in linear light, of N frames of the show run at N times the rate\n"
    "  --shutter F     with --blur: average only the first F x N of them (0 < F <= 1)\n"
    "  -h, --help      print this text\n"
    "  --version       print the version\n"
    "Options with a value also take it as --option=VALUE.\n";

constexpr const char* kTryHelp = "Try 'vkplayer --help' for the options.\n";

// The complaint alone, and where the options are told: the whole usage
// would push the one line that matters off a small terminal.
ParseResult badCommandLine(const std::string& complaint) {
    ParseResult result;
    // Status 2 tells a refused command line apart from --help and --version, which give 0.
    result.exitStatus = 2;
    result.output = "vkplayer: " + complaint + "\n" + kTryHelp;
    return result;
}

// Reads "800x600" as width 800 and height 600, split at the first lower-case x. Each side must lie
// in 1 .. 16384. On refusal width and height keep their earlier values, since they are assigned
// only after all checks.
bool parseSize(const std::string& text, int& width, int& height) {
    const size_t cross = text.find('x');
    if (cross == std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number has to stop exactly at the x, so "80ax600" fails here. With "x600" nothing
    // is converted and the end still matches the x at position 0; the width of 0 is then refused
    // by the range check.
    if (end != text.c_str() + cross) return false;
    const long h = std::strtol(text.c_str() + cross + 1, &end, 10);
    // errno was cleared once before both conversions and strtol does not set it back to 0, so this
    // one test covers an overflow in either number. "800x" has no digits after the x, gives a
    // height of 0 and fails the range check.
    if (*end != '\0' || errno != 0 || w < 1 || h < 1 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The recorder's containers, chosen by the file's extension in any letter case.
bool recordable(const std::string& file) {
    const std::size_t dot = file.find_last_of('.');
    // A slash after the last dot means that the dot belongs to a folder name: "takes.mkv/final"
    // has no extension of its own and is refused.
    if (dot == std::string::npos || file.find('/', dot) != std::string::npos) return false;
    const char* extension = file.c_str() + dot + 1;
    return strcasecmp(extension, "mkv") == 0 || strcasecmp(extension, "mp4") == 0 || strcasecmp(extension, "webm") == 0;
}

// Accepts text only if strtol consumes all of it, so "12a" and "1.5" fail. value is overwritten
// even when the result is false; callers must drop it then.
bool parsePositiveLong(const std::string& text, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0 && value > 0;
}

// Recordings keep the rate as a fraction of thousandths, which a rate below
// one thousandth would make 0, a rate no encoder takes.
constexpr double kLowestFramesPerSecond = 0.001;
constexpr double kFramesPerSecondLimit = 1e6;

// The range test also refuses what strtod accepts beyond plain numbers: infinity is not below the
// limit, and a NaN fails both comparisons. As above, value is written even on refusal.
bool parseFramesPerSecond(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && errno == 0 && value >= kLowestFramesPerSecond &&
           value < kFramesPerSecondLimit;
}

// The range is open at 0 and closed at 1, so "1" averages all the frames of a blur and "0" is
// refused.
bool parseShutter(const std::string& text, double& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && errno == 0 && value > 0 && value <= 1;
}

// Motion blur averages frames on the show clock into files; anything else has nothing to average into.
std::string blurComplaint(const Options& options, bool shutterGiven) {
    // A blur of 1 counts as no blur, whether it was typed or not, so --shutter beside --blur 1 is
    // refused too. The flag is needed because the shutter value alone does not show whether the
    // option was given.
    if (shutterGiven && options.blur == 1) return "--shutter needs --blur N above 1";
    if (options.blur == 1) return {};
    if (options.watch) return "--blur cannot be used with --watch";
    if (options.recordFile.empty() && options.captureDir.empty()) return "--blur needs --record or --capture";
    // Only --capture reaches this complaint: --record implies a rate of its own, so a missing
    // --fps is no obstacle there.
    if (options.recordFile.empty() && options.framesPerSecond <= 0)
        return "--blur needs the show clock: give --fps with --capture";
    return {};
}

bool parseSampleCount(const std::string& text, int& samples) {
    // Compares text, not numbers, so other spellings of an allowed count, such as "04" or "+4",
    // are refused.
    for (int allowed : {0, 2, 4, 8})
        if (text == std::to_string(allowed)) {
            samples = allowed;
            return true;
        }
    return false;
}

// An option with a value has to be listed here as well as in the parsing loop. Left out, its
// --option VALUE form would still work, but --option=VALUE would stay whole and end as an unknown
// option.
bool takesValue(const std::string& option) {
    return option == "--size" || option == "--frames" || option == "--fps" || option == "--capture" ||
           option == "--from-frame" || option == "--record" ||
           option == "--samples" || option == "--blur" || option == "--shutter";
}

// --option=VALUE becomes --option VALUE for the options that take a value;
// any other argument with an '=' stays whole and is judged as it stands.
std::vector<std::string> splitInlineValues(const std::vector<std::string>& arguments) {
    std::vector<std::string> split;
    for (const std::string& argument : arguments) {
        // The split is at the first equals sign, so "--capture=a=b" gives the folder "a=b".
        // "--size=" yields an empty value, which the option's own check refuses.
        const size_t equals = argument.find('=');
        if (argument.starts_with("--") && equals != std::string::npos && takesValue(argument.substr(0, equals))) {
            split.push_back(argument.substr(0, equals));
            split.push_back(argument.substr(equals + 1));
        } else {
            split.push_back(argument);
        }
    }
    return split;
}

}  // namespace

const char* usageText() { return kUsage; }

ParseResult parseCommandLine(const std::vector<std::string>& given) {
    const std::vector<std::string> arguments = splitInlineValues(given);
    Options options;
    bool showDirGiven = false;
    bool shutterGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // Returns at once, so later arguments are not examined, while a mistake before --help is
        // still reported instead of the help.
        if (argument == "--help" || argument == "-h") return {std::nullopt, 0, kUsage};
        // Adjacent string literals are joined here, so VK_VERSION has to be a macro that expands
        // to a string literal.
        if (argument == "--version") return {std::nullopt, 0, "vkplayer " VK_VERSION "\n"};
        if (argument == "--windowed") {
            options.windowed = true;
        } else if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--mute") {
            options.mute = true;
        } else if (argument == "--watch") {
            options.watch = true;
        } else if (argument == "--size") {
            // hasValue is tested first, so the index moves only when there is a next argument.
            // Moving it also keeps the loop from reading the value as an option.
            if (!hasValue || !parseSize(arguments[++i], options.width, options.height))
                return badCommandLine("--size needs a value WxH, such as 800x600");
        } else if (argument == "--frames") {
            if (!hasValue || !parsePositiveLong(arguments[++i], options.frameLimit))
                return badCommandLine("--frames needs a whole number of frames above 0");
        } else if (argument == "--samples") {
            if (!hasValue || !parseSampleCount(arguments[++i], options.samples))
                return badCommandLine("--samples needs 0, 2, 4 or 8");
        } else if (argument == "--blur") {
            long frames = 0;
            if (!hasValue || !parsePositiveLong(arguments[++i], frames) || frames > kMaxBlurFrames)
                return badCommandLine("--blur needs a whole number of frames from 1 to " + std::to_string(kMaxBlurFrames));
            options.blur = static_cast<int>(frames);
        } else if (argument == "--shutter") {
            if (!hasValue || !parseShutter(arguments[++i], options.shutter))
                return badCommandLine("--shutter needs a fraction above 0 and at most 1");
            shutterGiven = true;
        } else if (argument == "--from-frame") {
            if (!hasValue || !parsePositiveLong(arguments[++i], options.firstFrame))
                return badCommandLine("--from-frame needs a whole frame number above 0");
        } else if (argument == "--fps") {
            if (!hasValue || !parseFramesPerSecond(arguments[++i], options.framesPerSecond))
                return badCommandLine("--fps needs a number of frames per second from 0.001 to below 1000000");
        } else if (argument == "--capture") {
            if (!hasValue || arguments[i + 1].empty()) return badCommandLine("--capture needs a folder");
            options.captureDir = arguments[++i];
        } else if (argument == "--overwrite") {
            options.overwrite = true;
        } else if (argument == "--record") {
            if (!hasValue || !recordable(arguments[i + 1]))
                return badCommandLine("--record needs a file ending in .mkv, .mp4 or .webm");
            options.recordFile = arguments[++i];
        } else if (argument.size() > 1 && argument[0] == '-') {
            // A lone "-" is too short for this branch and is taken as the show folder.
            return badCommandLine("unknown option " + argument);
        } else if (!showDirGiven) {
            options.showDir = argument;
            showDirGiven = true;
        } else {
            return badCommandLine("only one show folder can be played");
        }
    }
    if (const std::string complaint = blurComplaint(options, shutterGiven); !complaint.empty())
        return badCommandLine(complaint);
    // Both numbers count presented frames from 1 and the range includes its ends: --frames 5 with
    // --from-frame 5 leaves one frame, with --from-frame 6 none, which is refused. A limit of 0
    // stands for no limit and skips the check.
    if (options.frameLimit > 0 && options.frameLimit < options.firstFrame)
        return badCommandLine("--frames " + std::to_string(options.frameLimit) + " ends the show before --from-frame " +
                              std::to_string(options.firstFrame));
    // A reload runs the show's frames again: files written frame by frame would get them twice.
    if (options.watch && (!options.captureDir.empty() || !options.recordFile.empty()))
        return badCommandLine("--watch cannot be combined with --capture or --record");
    return {options, 0, ""};
}

}  // namespace app
