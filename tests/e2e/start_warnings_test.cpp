// What the real player says on standard error when a show starts on a machine
// short of something, or with an archive it cannot use: the show plays on, and
// standard error holds the one warning owed, nothing of the libraries below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "player_fixture.h"

namespace {

using namespace e2e;

class StartWarnings : public ShowTest {
protected:
    std::string archiveWarning(const std::string& reason) const {
        return "vkplayer: warning: the archive " + (std::filesystem::canonical(showDir()) / "data.vkz").string() +
               " cannot be read (" + reason + "); the show's files are looked up on disk only\n";
    }
    // The player through env, so that variables can be taken away from it.
    PlayerRun playUnder(const std::vector<std::string>& environment, const std::vector<std::string>& options) const {
        std::vector<std::string> arguments = environment;
        arguments.push_back(VKPLAYER_BIN);
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(showDir().string());
        return runProgram("env", arguments);
    }
};

constexpr const char* kFlipOnce = "warpper.clear(1, 1);\nwarpper.flip();\n";

TEST_F(StartWarnings, ArchiveThatCannotBeUsedIsPassedOverWithItsReason) {
    enum class Make { Nothing, Zip, Garbage, Truncated, Folder, Unreadable };
    const struct {
        Make make;
        const char* reason;  // nullptr: no warning
    } cases[] = {
        {Make::Nothing, nullptr},
        {Make::Zip, nullptr},
        {Make::Garbage, "it is damaged or not a zip archive"},
        {Make::Truncated, "it is damaged or not a zip archive"},
        {Make::Folder, "it is a folder"},
        {Make::Unreadable, "Permission denied"},
    };
    writeScript(kFlipOnce);
    for (const auto& c : cases) {
        std::filesystem::remove_all(showPath("data.vkz"));
        if (c.make == Make::Unreadable && geteuid() == 0) continue;  // root reads every file
        if (c.make == Make::Zip || c.make == Make::Truncated) writeArchive({{"notes.txt", {'h', 'i'}}});
        if (c.make == Make::Truncated) std::filesystem::resize_file(showPath("data.vkz"), 40);
        if (c.make == Make::Garbage) writeText("data.vkz", "not an archive at all");
        if (c.make == Make::Folder) std::filesystem::create_directory(showPath("data.vkz"));
        if (c.make == Make::Unreadable) {
            writeArchive({{"notes.txt", {'h', 'i'}}});
            std::filesystem::permissions(showPath("data.vkz"), std::filesystem::perms::none);
        }
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 0) << describe(run);
        EXPECT_EQ(run.errorOutput, c.reason ? archiveWarning(c.reason) : "") << static_cast<int>(c.make);
    }
}

// ALSA with a configuration that is not there: no machine can open it.
TEST_F(StartWarnings, NoSoundOutputPlaysSilentlyAfterOneWarning) {
    writeScript("warpper.initSound();\n" + std::string(kFlipOnce));
    const std::string config = "ALSA_CONFIG_PATH=/nonexistent/vk-" + std::to_string(getpid()) + ".conf";
    const PlayerRun run = playUnder({"SDL_AUDIODRIVER=alsa", config}, {"--headless", "--frames", "1"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput.rfind("vkplayer: warning: no sound output can be opened (", 0), 0u) << run.errorOutput;
    EXPECT_EQ(std::count(run.errorOutput.begin(), run.errorOutput.end(), '\n'), 1) << run.errorOutput;
}

TEST_F(StartWarnings, NoDisplayWithoutHeadlessSaysNothing) {
    writeScript(kFlipOnce);
    const PlayerRun run = playUnder({"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "XDG_RUNTIME_DIR", "-u",
                                     "SDL_VIDEODRIVER"},
                                    {"--mute", "--frames", "1"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "");
}

}  // namespace
