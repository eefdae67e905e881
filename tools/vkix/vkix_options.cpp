/*
 * Turns the command line into a ParseResult: the Options of one command, or no options but a text
 * to print and an exit status. Help and version are looked for first, then the first argument
 * picks the command, and the rest are read from left to right. The command has to be known before
 * any option, because takeValue and the flag tests accept an option only for the commands that
 * have it. The first complaint ends the parse, and checks on what is absent wait until every
 * argument is read. Nothing is printed and no file is touched here.
 */
#include "vkix/vkix_options.h"

#include <cerrno>
#include <cstdlib>

namespace vkix {
namespace {

// The range and defaults are written by hand: a change to the --seconds limits in takeValue, or to
// kDefaultStillSeconds, must be repeated here.
constexpr const char* kUsage =
    "usage: vkix dump FILE [--show DIR]\n"
    "       vkix import MODEL -o FILE [--fps F] [--rate R] [--seconds S] [--no-default-view]\n"
    "       vkix show MODEL -o DIR [--music FILE] [--seconds S] [--title TEXT] [--fps F] [--rate R] [--force]\n"
    "       vkix pack DIR\n"
    "  dump FILE       list the chunk tree of a scene file: every node, track, material and\n"
    "                  map, each chunk checked to close at its size; the file is then loaded\n"
    "                  as the player loads it, and a damaged file ends with the player's message\n"
    "  --show DIR      the show folder the scene's textures are looked up from\n"
    "                  (default: the folder of FILE)\n"
    "  import MODEL    write MODEL (.3ds through lib3ds; .gltf, .glb or .obj through assimp)\n"
    "                  as a scene file; the textures it names are copied next to FILE\n"
    "  -o FILE         the scene file to write\n"
    "  --fps F         frames a second of the .3ds keyframer (default 30)\n"
    "  --rate R        samples a second of the sampled tracks of assimp animations (default 30)\n"
    "  --seconds S     the length of the scene of a still model, in which nothing moves\n"
    "                  (default 10; from 1 to 3600)\n"
    "  --no-default-view  add no camera and no light to a model that has none\n"
    "  show MODEL      make a show folder DIR that plays the model: the scene (DIR/scene.vkx),\n"
    "                  its textures and a script.txt that plays its animation, or turns the\n"
    "                  camera around a still model for S seconds, with the title and the time,\n"
    "                  until the end or Escape\n"
    "  -o DIR          the show folder to write\n"
    "  --music FILE    music the show plays, copied into DIR\n"
    "  --title TEXT    the title the show prints (default: the model's name)\n"
    "  --force         overwrite the files of a show already in DIR (its script.txt and scene.vkx)\n"
    "  pack DIR        write the show's files, all but the music, into DIR/data.vkz\n"
    "  -h, --help      print this text\n"
    "  --version       print the version\n";

// Leaves the options unset, so the caller has no command to run. Status 2 tells a refused command
// line from a pack that failed, which returns 1.
ParseResult badCommandLine(const std::string& complaint) {
    ParseResult result;
    result.exitStatus = 2;
    result.output = "vkix: " + complaint + "\n" + kUsage;
    return result;
}

// The whole text must be a number within low..high, both ends included. value is written even when
// the answer is false, so callers use it only after true.
bool parseNumber(const std::string& text, double low, double high, double& value) {
    char* end = nullptr;
    // strtod sets errno on overflow but never clears it, so a value left from an earlier call
    // would refuse a good number.
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // "30fps" stops at the 'f' and fails the *end test. An empty text would pass that test, hence
    // the check of its own. "nan" fails both comparisons and "inf" the upper one.
    return !text.empty() && *end == '\0' && errno == 0 && value >= low && value <= high;
}

// The options that take a value, with what each accepts. Returns the
// complaint, empty when the value is taken.
std::string takeValue(Options& options, const std::string& option, const std::string& value) {
    double number = 0;
    const bool importing = options.command == Command::Import || options.command == Command::Show;
    // Each test joins the name with the command, so a known option given to the wrong command
    // falls through to the last branch: import with --music X answers "unknown option '--music'".
    if (option == "-o" && importing) {
        options.output = value;
    } else if (option == "--show" && options.command == Command::Dump) {
        options.showDir = value;
    } else if (option == "--fps" && importing) {
        if (!parseNumber(value, 1, 1000, number)) return "--fps wants a number from 1 to 1000";
        options.framesPerSecond = number;
    } else if (option == "--rate" && importing) {
        // The range is tested first, which keeps the cast to int within bounds. 29.97 becomes 29,
        // differs from the number and is refused; 3e1 passes as 30.
        if (!parseNumber(value, 1, 1000, number) || number != static_cast<int>(number))
            return "--rate wants a whole number from 1 to 1000";
        options.sampleRate = static_cast<int>(number);
    } else if (option == "--seconds" && importing) {
        if (!parseNumber(value, 1, 3600, number)) return "--seconds wants a number from 1 to 3600";
        options.stillSeconds = number;
    } else if (option == "--music" && options.command == Command::Show) {
        options.music = value;
    } else if (option == "--title" && options.command == Command::Show) {
        options.title = value;
    } else {
        return "unknown option '" + option + "'";
    }
    // An empty text means success, so no complaint may be empty. An option given twice keeps its
    // last value.
    return {};
}

// Must list the same names as takeValue. One missing here would never reach takeValue and would be
// refused as unknown. The command plays no part, so the value is consumed even where takeValue
// then refuses the option.
bool takesValue(const std::string& option) {
    return option == "-o" || option == "--show" || option == "--fps" || option == "--rate" || option == "--seconds" ||
           option == "--music" || option == "--title";
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& arguments) {
    // Searched through all arguments before anything is parsed, so help works without a command
    // and beside mistakes, even where "-h" stands as the value of another option.
    for (const std::string& argument : arguments)
        if (argument == "--help" || argument == "-h") return ParseResult{std::nullopt, 0, kUsage};
    for (const std::string& argument : arguments)
        if (argument == "--version") return ParseResult{std::nullopt, 0, "vkix " VK_VERSION "\n"};
    // Must come before the reads of arguments[0] below.
    if (arguments.empty()) return badCommandLine("a command is needed");
    Options options;
    if (arguments[0] == "dump") {
        options.command = Command::Dump;
    } else if (arguments[0] == "import") {
        options.command = Command::Import;
    } else if (arguments[0] == "show") {
        options.command = Command::Show;
    } else if (arguments[0] == "pack") {
        options.command = Command::Pack;
    } else {
        return badCommandLine("unknown command '" + arguments[0] + "'");
    }
    std::vector<std::string> files;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Only the long form is split, at the first '=': "--title=a=b" gives the title "a=b",
        // while "-o=x" is refused as an unknown option.
        const std::size_t equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        if (equals != std::string::npos && takesValue(argument.substr(0, equals))) {  // --option=VALUE
            const std::string complaint = takeValue(options, argument.substr(0, equals), argument.substr(equals + 1));
            if (!complaint.empty()) return badCommandLine(complaint);
        } else if (takesValue(argument)) {
            if (i + 1 >= arguments.size()) return badCommandLine(argument + " wants a value");
            // The next argument is taken whatever it looks like, so "--title --force" sets the
            // title to "--force". Advancing i keeps it from being read again as an option or a
            // file.
            const std::string complaint = takeValue(options, argument, arguments[++i]);
            if (!complaint.empty()) return badCommandLine(complaint);
        } else if (argument == "--no-default-view" && options.command == Command::Import) {
            options.defaultView = false;
        } else if (argument == "--force" && options.command == Command::Show) {
            // A lone "-" counts as a file name. There is no "--" that ends the options, so a file
            // whose name starts with '-' is given as "./-name".
            options.force = true;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return badCommandLine("unknown option '" + argument + "'");
        } else {
            files.push_back(argument);
        }
    }
    // Counted after the loop, since the file may stand before or after the options. None and two
    // get the same complaint.
    if (files.size() != 1) return badCommandLine(arguments[0] + " takes one file");
    options.input = files[0];
    // Catches a missing -o as well as an empty value, which takeValue lets through.
    if (options.command == Command::Import && options.output.empty()) return badCommandLine("import wants -o FILE");
    if (options.command == Command::Show && options.output.empty()) return badCommandLine("show wants -o DIR");
    return ParseResult{options, 0, ""};
}

const char* usageText() { return kUsage; }

}  // namespace vkix
