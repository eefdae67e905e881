// Imported scenes as the player shows them: each import, in a show folder
// whose script loads it, switches the lights on and draws it on three
// frames, plays through the real player headless, and every captured frame
// shows something.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "made_models.h"
#include "platform/image/image.h"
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

// The pixels of a captured frame that are not black; -1 when it cannot be read.
int litPixels(const fs::path& png) {
    std::ifstream in(png, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto decoded = platform::image::decodeImage(bytes.data(), bytes.size());
    if (!decoded) return -1;
    int lit = 0;
    for (std::uint32_t pixel : decoded->image.pixels) lit += (pixel & 0xFFFFFF) != 0;
    return lit;
}

class ImportRender : public VkixTest {
protected:
    // Imports the model into a show folder and plays three frames of it; the
    // lit pixels of each captured frame.
    std::vector<int> playImport(const fs::path& model) {
        fs::remove_all(path("show"));
        fs::remove_all(path("frames"));
        fs::create_directories(path("frames"));
        importModel(model, "show/scene.vkx");
        writeText("show/script.txt", kScript);
        const RunResult run = runProgram(VKPLAYER_BIN, {"--headless", "--mute", "--fps", "30", "--frames", "3",
                                                        "--capture", path("frames").string(), path("show").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<int> lit;
        for (int k = 1; k <= 3; ++k) {
            char name[16];
            std::snprintf(name, sizeof name, "%06d.png", k);
            lit.push_back(litPixels(path("frames") / name));
        }
        return lit;
    }

    // A frame of 640 × 480 showing the model covers more than a few pixels.
    static constexpr int kSomething = 500;

    void expectShown(const fs::path& model) {
        const std::vector<int> lit = playImport(model);
        for (std::size_t k = 0; k < lit.size(); ++k)
            EXPECT_GT(lit[k], kSomething) << model.filename() << " frame " << k + 1;
    }
};

TEST_F(ImportRender, Every3dsFileShowsOnEveryFrame) {
    VKIX_REQUIRE_MODELS();
    for (const char* file :
         {"CameraRollAnim.3ds", "CameraRollAnimWithChildObject.3ds", "TargetCameraAnim.3ds", "RotatingCube.3DS",
          "cube_with_diffuse_texture.3DS", "cubes_with_alpha.3DS", "test1.3ds", "fels.3ds", "nonbsd/pyramob.3DS",
          "nonbsd/jeep1.3ds", "nonbsd/mar_rifle.3ds", "nonbsd/mp5_sil.3ds", "nonbsd/cart_wheel.3DS"}) {
        if (!fs::exists(modelsDir() / file)) {
            std::printf("skipping %s: not in the test data\n", file);
            continue;
        }
        expectShown(modelsDir() / file);
    }
}

TEST_F(ImportRender, ObjAndGltfShowOnEveryFrame) {
    writeObjCube(folder_);
    writeImage(path("cubo.png"));
    expectShown(path("cube.obj"));
    writeAnimatedGltf(folder_);
    expectShown(path("tri.gltf"));
}

}  // namespace
}  // namespace vkix_test
