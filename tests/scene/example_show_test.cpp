// The bundled example show's scenes (written by the example_show target into
// the build folder) load and draw pictures: at every time drawn, a good part
// of the frame shows the scene rather than black.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "draw_fixture.h"

namespace {

using namespace scene_test;

// The show's scenes name their textures relative to the show's folder.
class ExampleShow : public DrawTest {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(VK_BINARY_DIR) / "examples" / "show";
        if (!std::filesystem::exists(folder_ / "temple.vkx"))
            GTEST_SKIP() << "the example show is not built: cmake --build <dir> --target example_show";
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        if (!previous_.empty()) std::filesystem::current_path(previous_);
    }

    // Loads the scene and draws it every 1.25 s of its length.
    void expectPicturesThroughout(const char* name) {
        scene::Scene scene(&show_->parts());
        scene.load(name);
        EXPECT_EQ(scene.endTime, 10000) << name;
        for (std::int32_t t = 0; t <= scene.endTime; t += 1250) {
            clearFrame();
            scene.drawScene(t);
            // A quarter of the frame at least: the scenes fill most of it.
            EXPECT_GT(picture().litPixels(), kShowWidth * kShowHeight / 4) << name << " at " << t << " ms";
        }
    }

    std::filesystem::path folder_, previous_;
};

TEST_F(ExampleShow, EveryScenePicturesSomethingThroughoutItsLength) {
    for (const char* name : {"temple.vkx", "glass.vkx", "creature.vkx"}) expectPicturesThroughout(name);
}

}  // namespace
