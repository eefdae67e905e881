// Files of a show that are not regular files (here named pipes, which block
// whoever opens them until a writer comes) count as absent, through the real
// player: the show ends at once with the message of a missing file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "player_fixture.h"

namespace {

using namespace e2e;

class NonRegularFiles : public ShowTest {
protected:
    void makePipe(const std::string& name) const { ASSERT_EQ(mkfifo(showPath(name).c_str(), 0600), 0) << name; }
};

TEST_F(NonRegularFiles, PipesCountAsAbsent) {
    const struct {
        const char* pipe;
        const char* script;  // nullptr: no script.txt on disk
        int status;
        std::string lastLine;
    } cases[] = {
        {"script.txt", nullptr, 255, "Error critico: Archivo 'script.txt' no encontrado!"},
        {"data.vkz", "float x = 1;\n", 0,
         "vkplayer: warning: the archive " + (std::filesystem::canonical(showDir()) / "data.vkz").string() +
             " cannot be read (it is not a regular file); the show's files are looked up on disk only"},
        {"music.ogg", "warpper.initSound();\nwarpper.createStream(\"music.ogg\");\n", 255,
         "Error critico: Error 'music.ogg' no encontrado."},
        {"room.vkx", "Scene s;\ns.load(\"room.vkx\");\n", 255, "Error critico: Archivo 'room.vkx' no encontrado!"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(showDir());
        std::filesystem::create_directories(showDir());
        makePipe(c.pipe);
        if (c.script != nullptr) writeScript(c.script);
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, c.status) << c.pipe << ": " << describe(run);
        EXPECT_EQ(run.lastErrorLine(), c.lastLine) << c.pipe;
    }
}

}  // namespace
