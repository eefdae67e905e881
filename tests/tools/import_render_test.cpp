// Imported scenes as the player shows them: an import, in a show folder
// whose script loads it, switches the lights on and draws it on three
// frames, plays through the real player headless, and every captured frame
// shows something. (Every .3ds file of the test data is played as a show, in
// show_test.cpp.)
#include "made_models.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScript = R"(Scene s;
s.load("scene.vkx");
warpper.lightsOn(1);
float t = 0;
while (1) {
  warpper.clear(1, 1);
  s.draw(t);
  warpper.flip();
  t = t + s.getEndTime() / 2;
}
)";

// A frame of 640 × 480 showing the model covers more than a few pixels.
constexpr int kSomething = 500;

class ImportRender : public VkixTest {
protected:
    // Imports the model into a show folder and plays three frames of it.
    void expectShown(const fs::path& model) {
        fs::remove_all(path("show"));
        fs::remove_all(path("frames"));
        importModel(model, "show/scene.vkx");
        writeText("show/script.txt", kScript);
        const RunResult run = playShow(path("show"), path("frames"), 30, 3);
        EXPECT_EQ(run.status, 0) << run.err;
        for (int k = 1; k <= 3; ++k) {
            const auto frame = readFrame(path("frames") / frameName(k));
            ASSERT_TRUE(frame) << model.filename() << " frame " << k;
            EXPECT_GT(litPixels(*frame), kSomething) << model.filename() << " frame " << k;
        }
    }
};

TEST_F(ImportRender, ObjAndGltfShowOnEveryFrame) {
    writeObjCube(folder_);
    writeImage(path("cubo.png"));
    expectShown(path("cube.obj"));
    writeAnimatedGltf(folder_);
    expectShown(path("tri.gltf"));
}

}  // namespace
}  // namespace vkix_test
