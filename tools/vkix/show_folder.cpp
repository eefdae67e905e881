#include "vkix/show_folder.h"

#include <fstream>
#include <system_error>

#include "base/error.h"
#include "vkix/default_view.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

namespace fs = std::filesystem;

// The script's strings hold at most 255 bytes; the title is cut to leave
// room for its escapes, and a music file's name must fit as well.
constexpr std::size_t kMaxTitleBytes = 120;

// A string literal: a backslash makes the next byte itself, and \n a newline.
std::string literal(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        quoted += c;
    }
    return quoted + "\"";
}

// The text cut to at most kMaxTitleBytes, not inside a UTF-8 sequence.
std::string cutTitle(const std::string& text) {
    if (text.size() <= kMaxTitleBytes) return text;
    std::size_t end = kMaxTitleBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::string printedLiteral(const std::string& text) {
    std::string format;
    for (char c : cutTitle(text)) {
        if (c == '%') format += '%';  // printf's own percent sign
        format += c;
    }
    return literal(format);
}

std::string showScriptText(const ShowScript& show) {
    std::string script = "// Plays " + show.scene + " to its end; Escape ends it before.\n";
    script += "Scene s;\n";
    script += "s.load(" + literal(show.scene) + ");\n";
    if (!show.camera.empty()) script += "s.setCamera(" + literal(show.camera) + ");\n";
    if (!show.music.empty()) {
        script += "warpper.initSound();\n";
        script += "warpper.createStream(" + literal(show.music) + ");\n";
        script += "warpper.playStream();\n";
    }
    script +=
        "warpper.lightsOn(1);\n"
        "float end = s.getEndTime();\n"
        "float t = 0;\n"
        "timer.start();\n"
        "while (t < end) {\n"
        "  t = timer.getTime();\n"
        "  warpper.clear(1, 1);\n"
        "  s.draw(t);\n"
        "  warpper.setTextPos(0.05, 0.05);\n"
        "  warpper.printf(" + printedLiteral(show.title) + ");\n"
        "  warpper.setTextPos(0.05, 0.9);\n"
        "  warpper.printf(\"%.1f s\", t / 1000);\n"
        "  warpper.flip();\n"
        "}\n";
    return script;
}

void checkShowInputs(const Options& options) {
    std::error_code error;
    if (!options.music.empty() && !fs::is_regular_file(options.music, error))
        base::raiseError(kModelMissingMessage, options.music.c_str());
    if (options.force) return;
    // A show folder's script is often edited by hand after vkix made it.
    for (const char* name : {kShowScriptName, kShowSceneName}) {
        const fs::path existing = fs::path(options.output) / name;
        if (fs::exists(existing, error)) base::raiseError(kShowExistsMessage, existing.c_str());
    }
}

void writeShowFiles(const Options& options, const fs::path& folder, bool still) {
    ShowScript show;
    show.camera = still ? kOrbitCameraName : "";
    show.title = options.title.empty() ? fs::path(options.input).stem().string() : options.title;
    std::error_code error;
    if (!options.music.empty()) {
        const fs::path music = options.music;
        show.music = music.filename().string();
        // The script's string holds at most 255 bytes: a longer name is copied under a short one.
        if (literal(show.music).size() > kMaxTitleBytes) show.music = "music" + music.extension().string().substr(0, 16);
        const fs::path copy = folder / show.music;
        if (!fs::equivalent(music, copy, error)) {
            fs::copy_file(music, copy, fs::copy_options::overwrite_existing, error);
            if (error) base::raiseError(kFileCopyMessage, options.music.c_str(), copy.c_str());
        }
    }
    const fs::path script = folder / kShowScriptName;
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out << showScriptText(show);
    out.close();
    if (!out) base::raiseError(kFileWriteMessage, script.c_str());
}

}  // namespace vkix
