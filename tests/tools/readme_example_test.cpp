// The README's small script, taken from README.md as printed, plays a model
// that vkix has just imported: through the real player headless, to the
// scene's end, every frame showing the lit model and the time.
#include <fstream>
#include <iterator>
#include <sstream>

#include "made_models.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

// The indented block that follows the line "A small script:".
std::string readmeScript() {
    std::ifstream in(fs::path(VK_SOURCE_DIR) / "README.md");
    std::string line, script;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line == "A small script:") {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (line.rfind("    ", 0) == 0) {
            script += line.substr(4) + "\n";
        } else if (!line.empty() && !script.empty()) {
            break;
        }
    }
    return script;
}

class ReadmeExample : public VkixTest {};

TEST_F(ReadmeExample, PlaysAnImportedStillModelToItsEnd) {
    VK_REQUIRE_TEST_DATA("audio/raylib_target.ogg");
    const std::string script = readmeScript();
    ASSERT_NE(script.find("s.load(\"room.vkx\");"), std::string::npos) << script;
    fs::create_directories(path("show"));
    writeText("show/script.txt", script);
    fs::copy_file(audioDir() / "raylib_target.ogg", path("show/music.ogg"));
    writeObjCube(folder_);
    writeImage(path("cubo.png"));
    importModel(path("cube.obj"), "show/room.vkx");

    // Ten seconds at 2 frames a second: frames at 0, 500, ..., 10000 ms, then the end.
    const RunResult played = playShow(path("show"), path("frames"), 2);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_FALSE(fs::exists(path("frames") / frameName(22)));
    for (int k = 1; k <= 21; k += 10) {
        const auto frame = readFrame(path("frames") / frameName(k));
        ASSERT_TRUE(frame) << "frame " << k;
        EXPECT_GT(litPixels(*frame), 500) << "frame " << k;
        int timeText = 0;  // the time, printed at the lower left
        for (std::uint32_t y = 420; y < 480; ++y)
            for (std::uint32_t x = 0; x < 200; ++x) timeText += (frame->at(x, y) & 0xFFFFFF) != 0;
        EXPECT_GT(timeText, 50) << "frame " << k;
    }
}

}  // namespace
}  // namespace vkix_test
