// vkix show and vkix pack: a model becomes a show folder that the real
// player plays headless to its end, a still model seen through a camera that
// turns around it, with its music and title; a packed show plays from its
// data.vkz alone, the music still beside it.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "io/archive.h"
#include "made_models.h"
#include "scene/camera.h"
#include "scene/mesh.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

constexpr int kSomething = 500;  // lit pixels of a frame that shows a model

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Lit pixels of the frame's rectangle [x0, x1) × [y0, y1).
int litIn(const platform::image::Image& frame, std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
    int lit = 0;
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = x0; x < x1; ++x) lit += (frame.at(x, y) & 0xFFFFFF) != 0;
    return lit;
}

struct Point {
    float x, y, z;
};
Point placeOf(const anim::Matrix4& world) { return {world(3, 0), world(3, 1), world(3, 2)}; }

class VkixShow : public VkixTest {
protected:
    RunResult makeShow(const fs::path& model, const std::string& folder, const std::vector<std::string>& options = {}) {
        std::vector<std::string> arguments = {"show", model.string(), "-o", path(folder).string()};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return runVkix(arguments);
    }

    // Every captured frame from 1 to count shows something.
    void expectFramesShow(const std::string& frames, int count, const std::string& what) {
        for (int k = 1; k <= count; ++k) {
            const auto frame = readFrame(path(frames) / frameName(k));
            ASSERT_TRUE(frame) << what << " frame " << k;
            EXPECT_GT(litPixels(*frame), kSomething) << what << " frame " << k;
        }
    }
};

TEST_F(VkixShow, Every3dsFileBecomesAShowThatPlays) {
    VKIX_REQUIRE_MODELS();
    int k = 0;
    for (const char* file :
         {"CameraRollAnim.3ds", "CameraRollAnimWithChildObject.3ds", "TargetCameraAnim.3ds", "RotatingCube.3DS",
          "cube_with_diffuse_texture.3DS", "cubes_with_alpha.3DS", "test1.3ds", "fels.3ds", "nonbsd/pyramob.3DS",
          "nonbsd/jeep1.3ds", "nonbsd/mar_rifle.3ds", "nonbsd/mp5_sil.3ds", "nonbsd/cart_wheel.3DS"}) {
        if (!fs::exists(modelsDir() / file)) {
            std::printf("skipping %s: not in the test data\n", file);
            continue;
        }
        const std::string show = "show" + std::to_string(++k), frames = "frames" + std::to_string(k);
        const RunResult made = makeShow(modelsDir() / file, show);
        ASSERT_EQ(made.status, 0) << file << made.err;
        // Frames at 0, 0.5 and 1 s of the show.
        const RunResult played = playShow(path(show), path(frames), 2, 3);
        EXPECT_EQ(played.status, 0) << file << played.err;
        expectFramesShow(frames, 3, file);
    }
}

TEST_F(VkixShow, StillModelIsSeenThroughACameraTurningOnceAroundIt) {
    writeObjCube(folder_);
    writeImage(path("cubo.png"));
    ASSERT_EQ(makeShow(path("cube.obj"), "show", {"--seconds", "4"}).status, 0);
    EXPECT_NE(readText(path("show/script.txt")).find("s.setCamera(\"Vuelta\");"), std::string::npos);
    scene::Scene& loaded = load(path("show/scene.vkx"));
    EXPECT_EQ(loaded.endTime, 4000);
    const scene::Camera* turning = nodeNamed<scene::Camera>("Vuelta");
    ASSERT_NE(turning, nullptr);
    ASSERT_NE(turning->target, nullptr);
    // Half way round the eye stands across the target; at the end back at the start.
    loaded.updateNodes(0);
    const Point target = placeOf(turning->target->world), start = placeOf(turning->world);
    loaded.updateNodes(2000);
    const Point half = placeOf(turning->world);
    EXPECT_NEAR(half.x - target.x, -(start.x - target.x), 0.05f);
    EXPECT_NEAR(half.y - target.y, -(start.y - target.y), 0.05f);
    EXPECT_NEAR(half.z, start.z, 1e-4f);
    loaded.updateNodes(4000);
    EXPECT_NEAR(placeOf(turning->world).x, start.x, 1e-3f);
    EXPECT_NEAR(placeOf(turning->world).y, start.y, 1e-3f);
}

// pyramob brings a camera and lights of its own, far from its knot: the
// turning camera looks at the knot's middle, from as near as its silhouette
// allows: at every moment of the turn the whole knot is in the view, and it
// reaches near the frame's edge.
TEST_F(VkixShow, TurningCameraFramesTheGeometryNotTheModelsOwnCamera) {
    VKIX_REQUIRE_MODELS();
    if (!fs::exists(modelsDir() / "nonbsd/pyramob.3DS")) GTEST_SKIP() << "no nonbsd/pyramob.3DS in the test data";
    const RunResult made = makeShow(modelsDir() / "nonbsd/pyramob.3DS", "show");
    ASSERT_EQ(made.status, 0) << made.err;
    // Its three lights are made stronger for the player's attenuation, and the summary says so.
    EXPECT_NE(made.out.find("vkix: 3 lights of the model, which state no attenuation, made "), std::string::npos)
        << made.out;
    scene::Scene& loaded = load(path("show/scene.vkx"));
    const scene::Mesh* knot = nodeNamed<scene::Mesh>("Torus Knot");
    const scene::Camera* turning = nodeNamed<scene::Camera>("Vuelta");
    ASSERT_TRUE(knot && turning && turning->target);
    const float tanX = std::tan(0.785398f / 2), tanY = tanX * 3 / 4;  // 45 degrees across at 4:3
    for (int quarter = 0; quarter < 4; ++quarter) {
        loaded.updateNodes(loaded.endTime * quarter / 4);
        std::vector<Point> world;
        float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
        for (const scene::Float3& p : knot->mesh.positions) {
            const anim::Vec4 w = anim::transformPoint({p.x, p.y, p.z, 1}, knot->geometry);
            world.push_back({w.x, w.y, w.z});
            const float xyz[3] = {w.x, w.y, w.z};
            for (int a = 0; a < 3; ++a) {
                low[a] = std::min(low[a], xyz[a]);
                high[a] = std::max(high[a], xyz[a]);
            }
        }
        const Point middle{(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
        const float diagonal = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
        const Point target = placeOf(turning->target->world), eye = placeOf(turning->world);
        EXPECT_NEAR(target.x, middle.x, diagonal / 100);
        EXPECT_NEAR(target.y, middle.y, diagonal / 100);
        EXPECT_NEAR(target.z, middle.z, diagonal / 100);
        // The view's axes: forward to the target, right level, up the rest.
        float f[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
        const float fl = std::hypot(f[0], f[1], f[2]);
        for (float& v : f) v /= fl;
        float r[3] = {f[1], -f[0], 0};  // forward x (0, 0, 1)
        const float rl = std::hypot(r[0], r[1]);
        r[0] /= rl, r[1] /= rl;
        const float u[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
        float reach = 0;  // the farthest any point gets towards the frame's edge, 1 at the edge
        for (const Point& w : world) {
            const float d[3] = {w.x - eye.x, w.y - eye.y, w.z - eye.z};
            const float depth = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
            ASSERT_GT(depth, 0) << "quarter " << quarter << ": a point behind the eye";
            const float across = std::fabs(d[0] * r[0] + d[1] * r[1]) / (tanX * depth);
            const float upward = std::fabs(d[0] * u[0] + d[1] * u[1] + d[2] * u[2]) / (tanY * depth);
            reach = std::max({reach, across, upward});
        }
        EXPECT_LE(reach, 1) << "quarter " << quarter << ": the knot leaves the frame";
        EXPECT_GT(reach, 0.6) << "quarter " << quarter << ": the knot is small in the frame";
    }
}

// A show folder's script is often edited after vkix made it: a second
// vkix show into the folder changes nothing there unless given --force.
TEST_F(VkixShow, AnExistingShowIsOverwrittenOnlyWithForce) {
    writeAnimatedGltf(folder_);
    ASSERT_EQ(makeShow(path("tri.gltf"), "show").status, 0);
    const std::string edited = "// edited by hand\nwarpper.flip();\n";
    std::ofstream(path("show/script.txt"), std::ios::binary | std::ios::trunc) << edited;
    const auto sceneBytes = fs::file_size(path("show/scene.vkx"));
    writeObjCube(folder_);
    const RunResult refused = makeShow(path("cube.obj"), "show");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.lastErrorLine(), "Error critico: '" + path("show/script.txt").string() +
                                           "' is already there: vkix show overwrites a show's files only with --force.");
    EXPECT_EQ(readText(path("show/script.txt")), edited);
    EXPECT_EQ(fs::file_size(path("show/scene.vkx")), sceneBytes);
    fs::remove(path("show/script.txt"));
    const RunResult sceneLeft = makeShow(path("cube.obj"), "show");
    EXPECT_EQ(sceneLeft.status, 1) << "the scene file alone is refused as well";
    EXPECT_NE(sceneLeft.lastErrorLine().find("scene.vkx' is already there"), std::string::npos) << sceneLeft.err;

    const RunResult forced = makeShow(path("cube.obj"), "show", {"--force"});
    ASSERT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(readText(path("show/script.txt")).find("s.load(\"scene.vkx\");"), std::string::npos);
    EXPECT_NE(fs::file_size(path("show/scene.vkx")), sceneBytes);
}

TEST_F(VkixShow, AnimatedModelPlaysItsAnimationThroughItsOwnView) {
    writeAnimatedGltf(folder_);
    ASSERT_EQ(makeShow(path("tri.gltf"), "show").status, 0);
    EXPECT_EQ(readText(path("show/script.txt")).find("setCamera"), std::string::npos);
    const scene::Scene& loaded = load(path("show/scene.vkx"));
    EXPECT_EQ(loaded.endTime, 2000);
    EXPECT_EQ(nodeNamed<scene::Camera>("Vuelta"), nullptr);
}

// The packed show plays to its end from data.vkz with the music beside it;
// the title, quotes and percent sign included, is printed at the top left;
// packing again loses nothing.
TEST_F(VkixShow, PackedShowPlaysFromItsArchiveWithItsMusicAndTitle) {
    VK_REQUIRE_TEST_DATA("audio/raylib_target.ogg");
    writeObjCube(folder_);
    writeImage(path("cubo.png"));
    const RunResult made = makeShow(path("cube.obj"), "show",
                                    {"--seconds", "1", "--music", (audioDir() / "raylib_target.ogg").string(), "--title",
                                     "Cubo \"100%\" \\o/"});
    ASSERT_EQ(made.status, 0) << made.err;
    const RunResult packed = runVkix({"pack", path("show").string()});
    ASSERT_EQ(packed.status, 0) << packed.err;
    EXPECT_NE(packed.out.find("3 files"), std::string::npos) << packed.out;
    io::Archive archive;
    ASSERT_TRUE(archive.open(path("show/data.vkz").string()));
    for (const char* member : {"script.txt", "scene.vkx", "cubo.png"}) {
        std::int32_t size = 0;
        EXPECT_NE(archive.extract(member, size), nullptr) << member;
    }
    std::int32_t size = 0;
    EXPECT_EQ(archive.extract("raylib_target.ogg", size), nullptr);
    archive.close();
    for (const char* loose : {"script.txt", "scene.vkx", "cubo.png"}) fs::remove(path("show") / loose);

    // One second at 10 frames a second: frames at 0, 100, ..., 1000 ms, then the end.
    const RunResult played = playShow(path("show"), path("frames"), 10);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_TRUE(fs::exists(path("frames") / frameName(11)));
    EXPECT_FALSE(fs::exists(path("frames") / frameName(12)));
    expectFramesShow("frames", 11, "packed show");
    const auto first = readFrame(path("frames") / frameName(1));
    ASSERT_TRUE(first);
    EXPECT_GT(litIn(*first, 0, 0, 320, 60), 100) << "the title";
    EXPECT_GT(litIn(*first, 0, 400, 200, 480), 50) << "the time";

    // Packing again with one new file on disk keeps what only the archive holds.
    writeText("show/notes.txt", "notes\n");
    const RunResult repacked = runVkix({"pack", path("show").string()});
    ASSERT_EQ(repacked.status, 0) << repacked.err;
    ASSERT_TRUE(archive.open(path("show/data.vkz").string()));
    EXPECT_EQ(archive.memberNames().size(), 4u);
    for (const char* member : {"script.txt", "scene.vkx", "cubo.png", "notes.txt"})
        EXPECT_NE(archive.extract(member, size), nullptr) << member;
}

}  // namespace
}  // namespace vkix_test
