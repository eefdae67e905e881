// The light vkix adds to a model without one lights it well whatever the
// model's size, under the player's fixed attenuation: a lit frame of an
// import keeps much of the brightness the same frame has unlit (the textures
// and colours as they are), and a cube three hundred times larger looks as
// bright as a small one. Frames come from the real player, headless.
#include "made_models.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

// One frame lit by the scene's lights, then the same frame unlit.
constexpr const char* kScript = R"(Scene s;
s.load("scene.vkx");
warpper.lightsOn(1);
warpper.clear(1, 1);
s.draw(0);
warpper.flip();
warpper.lightsOn(0);
warpper.clear(1, 1);
s.draw(0);
warpper.flip();
)";

struct Frames {
    platform::image::Image lit, unlit;
};

class DefaultLight : public VkixTest {
protected:
    std::optional<Frames> playImport(const fs::path& model, const std::string& name) {
        importModel(model, name + "/scene.vkx");
        writeText(name + "/script.txt", kScript);
        const RunResult played = playShow(path(name), path(name + "_frames"), 30);
        EXPECT_EQ(played.status, 0) << played.err;
        auto lit = readFrame(path(name + "_frames") / frameName(1));
        auto unlit = readFrame(path(name + "_frames") / frameName(2));
        if (!lit || !unlit) return std::nullopt;
        return Frames{std::move(*lit), std::move(*unlit)};
    }
};

// Over the model's pixels, the lit brightness as a share of the unlit one.
// Under a light of multiplier 1 the three showed 0.22, 0.15 and 0.002; the
// upper bounds catch a light so strong that it washes the model out.
TEST_F(DefaultLight, LightsTheTestScenesWell) {
    VKIX_REQUIRE_MODELS();
    const struct {
        const char* file;
        double least, most;
    } cases[] = {
        {"cube_with_diffuse_texture.3DS", 0.45, 0.8},  // diffuse 0.59 times its texture
        {"nonbsd/mar_rifle.3ds", 0.4, 0.8},
        {"cubes_with_alpha.3DS", 0.12, 0.5},  // untextured, dark diffuse colours
    };
    int k = 0;
    for (const auto& c : cases) {
        if (!fs::exists(modelsDir() / c.file)) {
            std::printf("skipping %s: not in the test data\n", c.file);
            continue;
        }
        const auto frames = playImport(modelsDir() / c.file, "show" + std::to_string(++k));
        ASSERT_TRUE(frames) << c.file;
        ASSERT_GT(litPixels(frames->unlit), 500) << c.file;
        const double share = meanBrightness(frames->lit, &frames->unlit) / meanBrightness(frames->unlit, &frames->unlit);
        EXPECT_GE(share, c.least) << c.file;
        EXPECT_LE(share, c.most) << c.file;
    }
}

TEST_F(DefaultLight, LightsALargeModelAsASmallOne) {
    double brightness[2] = {};
    const float sizes[2] = {1, 300};
    for (int i = 0; i < 2; ++i) {
        const std::string name = "cube" + std::to_string(i);
        fs::create_directories(path(name + "_model"));
        writeObjCube(path(name + "_model"), sizes[i]);
        const auto frames = playImport(path(name + "_model") / "cube.obj", name);
        ASSERT_TRUE(frames);
        ASSERT_GT(litPixels(frames->unlit), 500);
        brightness[i] = meanBrightness(frames->lit, &frames->unlit);
    }
    // The small cube is lit all but unattenuated. Across the large one the
    // attenuation still falls off with depth, so its nearer faces are a
    // little brighter; under a light of multiplier 1 it showed less than a
    // tenth of this.
    EXPECT_GT(brightness[0], 25);
    EXPECT_NEAR(brightness[1], brightness[0], 0.25 * brightness[0]);
}

}  // namespace
}  // namespace vkix_test
