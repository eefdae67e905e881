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

// What the first frame of a model's show looks like.
struct FirstFrame {
    double coverage = 0;    // the fraction of the frame's pixels that are lit
    double brightness = 0;  // their mean brightness, 0 to 255
    double width = 0, height = 0;  // the lit pixels' span, as fractions of the frame's
};

class ImportLook : public ImportRender {
protected:
    // Imports the model with its default view into a show folder and plays its first frame.
    FirstFrame firstFrame(const fs::path& model) {
        fs::remove_all(path("show"));
        fs::remove_all(path("frames"));
        importModel(model, "show/scene.vkx");
        writeText("show/script.txt", kScript);
        const RunResult run = playShow(path("show"), path("frames"), 30, 1);
        EXPECT_EQ(run.status, 0) << run.err;
        const auto frame = readFrame(path("frames") / frameName(1));
        if (!frame) {
            ADD_FAILURE() << model.filename() << ": no frame";
            return {};
        }
        FirstFrame look;
        look.coverage = static_cast<double>(litPixels(*frame)) / (static_cast<double>(frame->width) * frame->height);
        look.brightness = meanBrightness(*frame, &*frame);
        std::int64_t left = frame->width, right = -1, top = frame->height, bottom = -1;
        for (std::uint32_t y = 0; y < frame->height; ++y)
            for (std::uint32_t x = 0; x < frame->width; ++x) {
                if ((frame->at(x, y) & 0xFFFFFF) == 0) continue;
                left = std::min<std::int64_t>(left, x), right = std::max<std::int64_t>(right, x);
                top = std::min<std::int64_t>(top, y), bottom = std::max<std::int64_t>(bottom, y);
            }
        if (right >= 0) {
            look.width = static_cast<double>(right - left + 1) / frame->width;
            look.height = static_cast<double>(bottom - top + 1) / frame->height;
        }
        return look;
    }
};

// A model of any size, and at any node scale, fills most of the default
// view and is lit as the same model at size 1 is.
TEST_F(ImportLook, ModelsOfEverySizeFillTheViewAndReadLit) {
    writeScaledGltfCube(folder_, 1);
    const FirstFrame unit = firstFrame(path("scaled.gltf"));
    ASSERT_GT(unit.coverage, 0.2) << "the unit cube";
    const struct {
        const char* name;
        float size;
        bool obj;
    } cases[] = {{"glTF cube at scale 0.02", 0.02f, false}, {"glTF cube at scale 50", 50, false},
                 {"glTF cube at scale 2000", 2000, false}, {"OBJ cube of 4 cm", 0.04f, true},
                 {"OBJ cube of 1 mm", 0.001f, true}};
    for (const auto& c : cases) {
        fs::path model;
        if (c.obj) {
            writeObjCube(folder_, c.size);
            model = path("cube.obj");
        } else {
            writeScaledGltfCube(folder_, c.size);
            model = path("scaled.gltf");
        }
        const FirstFrame look = firstFrame(model);
        EXPECT_GT(look.coverage, 0.2) << c.name;
        EXPECT_GT(std::max(look.width, look.height), 0.6) << c.name;
        if (!c.obj) {
            EXPECT_NEAR(look.brightness, unit.brightness, unit.brightness * 0.15) << c.name;
            EXPECT_NEAR(look.coverage, unit.coverage, unit.coverage * 0.15) << c.name;
        }
    }
}

// The real models: elongated ones fill the view across their length, and a
// model's own lights, which state no attenuation, light it.
TEST_F(ImportLook, RealModelsFillTheViewAndTheirOwnLightsLightThem) {
    VK_REQUIRE_TEST_DATA("3ds/nonbsd/mar_rifle.3ds");
    for (const char* elongated : {"mar_rifle.3ds", "mp5_sil.3ds"}) {
        const FirstFrame look = firstFrame(modelsDir() / "nonbsd" / elongated);
        EXPECT_GT(std::max(look.width, look.height), 0.65) << elongated;
        EXPECT_GT(look.coverage, 0.1) << elongated;
    }
    const FirstFrame lit = firstFrame(modelsDir() / "nonbsd" / "pyramob.3DS");
    EXPECT_GT(lit.brightness, 60) << "pyramob, under its 3 lights";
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
