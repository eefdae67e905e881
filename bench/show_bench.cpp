// Whole-program benchmark: writes a show of 200 animated meshes, a skinned
// mesh, text and 2D overlays, and plays 600 frames of it headless at --fps 60
// with the real player binary. Reports frames per second, CPU time per frame
// and the player's peak memory, after checking that a captured frame shows the
// cubes, the bar and the text. BM_SampleCost plays it at each --samples count
// in turns and gives each count's frame time over the one without multisampling.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"
#include "whole_program.h"

namespace {

namespace sw = scene_writer;
// At --fps 60 this is 10 seconds of show time, the full length of the scene.
constexpr int kFrames = 600;
constexpr int kMeshes = 200;

// Builds a cube of side 2 round the origin. Each face adds its own four positions, so corners are
// not shared between faces and every face keeps a flat normal.
sw::MeshData cube(const std::string& name) {
    sw::MeshBuilder mesh(name, sw::MeshLists{true, false, false}, 0);
    const sw::Vec3 p[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Row f goes with normals[f]. Its corners run counterclockwise seen from outside, so
    // reordering one table without the other would turn faces against their normals.
    const int faces[6][4] = {{4, 5, 6, 7}, {3, 2, 1, 0}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    const sw::Vec3 normals[6] = {{0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        std::int32_t ids[4];
        for (int k = 0; k < 4; ++k) ids[k] = mesh.addPosition(p[faces[f][k]]);
        const sw::Corner c[4] = {{ids[0], normals[f]}, {ids[1], normals[f]}, {ids[2], normals[f]}, {ids[3], normals[f]}};
        mesh.addFace(c[0], c[1], c[2]);
        mesh.addFace(c[0], c[2], c[3]);
    }
    return mesh.build();
}

// Nodes refer to one another by their place in scene.nodes, so the order of the pushes matters:
// centre 0, camera 1, light 2, cubes 3 to 202, bones 203 and 204, tube 205.
sw::SceneFile benchScene() {
    sw::SceneFile scene;
    scene.endTicks = sw::ticksFromMilliseconds(10000);
    sw::Material grey;
    grey.name = "GREY";
    grey.diffuse = {0.8f, 0.8f, 0.8f};
    scene.materials = {grey};
    sw::TargetNode centre;
    centre.name = "Centre";
    scene.nodes.push_back(centre);
    sw::CameraNode camera;
    camera.name = "Camera";
    // Index of the centre node pushed just above.
    camera.target = 0;
    // The camera starts about 94 units from the centre, so the far plane of 500 leaves the whole
    // grid in range.
    camera.position = sw::VectorTrack::keyed({{0, {60, -60, 40}, {}}, {10000, {-60, -60, 40}, {}}});
    camera.farPlane = 500;
    scene.nodes.push_back(camera);
    sw::LightNode light;
    light.name = "Light";
    light.position = sw::constantVector({0, -40, 60});
    scene.nodes.push_back(light);
    for (int i = 0; i < kMeshes; ++i) {
        sw::MeshNode node;
        node.mesh = cube("Cube" + std::to_string(i));
        // Places the cubes 20 to a row and 4 units apart, which leaves gaps of 2. Cube 57 has
        // column 17 and row 2, so x = (17 - 10) * 4 = 28 and y = (2 - 5) * 4 = -12. Each one rises
        // to 3 at mid-show and comes back down.
        node.position = sw::VectorTrack::keyed(
            {{0, {float(i % 20 - 10) * 4, float(i / 20 - 5) * 4, 0}, {}},
             {5000, {float(i % 20 - 10) * 4, float(i / 20 - 5) * 4, 3}, {}},
             {10000, {float(i % 20 - 10) * 4, float(i / 20 - 5) * 4, 0}, {}}});
        node.rotation = sw::RotationTrack::keyed({{0, {0, 0, 1}, 0, {}}, {10000, {0, 0, 1}, 3.0f, {}}});
        scene.nodes.push_back(node);
    }
    // A skinned tube on two bones.
    const std::int32_t firstBone = static_cast<std::int32_t>(scene.nodes.size());
    // The two bones must be pushed next to each other, because the tube's influences name them as
    // firstBone and firstBone + 1.
    for (int b = 0; b < 2; ++b) {
        sw::BoneNode bone;
        bone.name = "Bone" + std::to_string(b);
        for (int s = 0; s <= 300; ++s) {
            // Bone 0 gets angle 0 and stays still; bone 1 swings up to 0.5 radians either way,
            // which bends the tube.
            const float angle = static_cast<float>(b) * 0.5f * std::sin(static_cast<float>(s) * 0.1f);
            // The rotation is a unit quaternion about the x axis, cosine first, built from half
            // the angle. Angle 0 gives 1, 0, 0, 0, no rotation.
            bone.samples.push_back({{0, 0, static_cast<float>(b) * 5.0f}, {std::cos(angle / 2), std::sin(angle / 2), 0, 0}});
        }
        scene.nodes.push_back(bone);
    }
    sw::MeshBuilder tube("Tube", sw::MeshLists{true, false, false}, 0);
    std::vector<std::vector<sw::Influence>> skin;
    std::vector<std::int32_t> ids;
    std::vector<sw::Vec3> normals;
    constexpr int kRings = 40, kSides = 24;
    // Both loops include their end value: 41 rings of 25 positions, 1,025 in all. The last
    // position of a ring lies where its first one does and closes the tube without wrapping the
    // index.
    for (int r = 0; r <= kRings; ++r)
        for (int s = 0; s <= kSides; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / kSides, z = 10.0f * static_cast<float>(r) / kRings;
            const sw::Vec3 n{std::cos(a), std::sin(a), 0};
            ids.push_back(tube.addPosition({2 * n.x, 2 * n.y, z}));
            normals.push_back(n);
            // Weight of the upper bone, from 0 at the bottom to 1 at the top; the lower bone takes
            // the rest, so the two add up to 1. At z = 2.5 the weights are 0.75 and 0.25.
            const float w = z / 10;
            // Each offset is measured from its own bone, hence z - 5 for the one at height 5. At z
            // = 2.5 that is -2.5, and both bones agree on the place when neither is turned.
            skin.push_back({{firstBone, 1 - w, {2 * n.x, 2 * n.y, z}}, {firstBone + 1, w, {2 * n.x, 2 * n.y, z - 5}}});
        }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            // Finds a corner by ring and side; a ring takes kSides + 1 = 25 entries, so c(1, 0) is
            // entry 25. ids and normals were filled in that same order.
            auto c = [&](int rr, int ss) { const int k = rr * (kSides + 1) + ss; return sw::Corner{ids[k], normals[k]}; };
            tube.addFace(c(r, s), c(r, s + 1), c(r + 1, s + 1));
            tube.addFace(c(r, s), c(r + 1, s + 1), c(r + 1, s));
        }
    sw::SkinnedMeshNode skinned;
    skinned.mesh = tube.build();
    skinned.skin = sw::skinForBuiltMesh(tube, skin);
    scene.nodes.push_back(skinned);
    return scene;
}

// The loop has no end of its own; the player's --frames option stops it. The file name must match
// the one BenchShow saves, and pictureFault() looks for the bar and the text at the coordinates
// used here, so change them together.
constexpr const char* kScript = R"(Scene s;
s.load("bench.vkx");
float t = 0;
while (1) {
  t = timer.getTime();
  warpper.clear(1, 1);
  s.draw(t);
  warpper.drawRectangle(0, 0.85, 1, 1, 0, 0, 0, 0.5);
  warpper.setTextPos(0.05, 0.88);
  warpper.printf("frame time %.0f ms", t);
  warpper.drawBar(0.5, 0.9, 0.95, 0.95, 1, 0.5, 0, 1, 3, 0.5, "AAAAA", 1.7);
  warpper.presentFPS();
  warpper.flip();
}
)";

// The show's folder for this process, removed with it.
struct BenchShow {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vkplayer-show-bench-" + std::to_string(getpid()));
    BenchShow() {
        std::filesystem::create_directories(dir);
        sw::saveScene(benchScene(), (dir / "bench.vkx").string());
        // The stream is a temporary, so the script is flushed and closed by the end of this
        // statement, before a player is started.
        std::ofstream(dir / "script.txt") << kScript;
    }
    // Also takes away the captured frames, which pictureFault() puts inside this folder, and runs
    // on the benchmarks' early returns too.
    ~BenchShow() { std::filesystem::remove_all(dir); }
};

// Plays `frames` frames of the show headless at 60 frames a second of show time.
bench::ProgramRun play(const BenchShow& show, int frames, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> words = {VKPLAYER_BIN, "--headless", "--mute", "--fps", "60", "--frames",
                                      std::to_string(frames)};
    // Extra options go in before the show's folder, which stays the last word of the command.
    words.insert(words.end(), extra.begin(), extra.end());
    words.push_back(show.dir.string());
    return bench::runProgram(words);
}

// What is wrong with the show's 30th frame: empty when the lit cubes, the orange
// bar and the green text are where the script draws them.
std::string pictureFault(const BenchShow& show) {
    const std::filesystem::path frames = show.dir / "frames";
    // Only 30 frames are played, so the picture read below is the last one of this run.
    if (play(show, 30, {"--capture", frames.string()}).exitStatus != 0) return "the capture run failed";
    std::ifstream file(frames / "000030.png", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    const auto decoded = platform::image::decodeImage(bytes.data(), bytes.size());
    if (!decoded) return "no 30th frame";
    const platform::image::Image& picture = decoded->image;
    // Counts the pixels that satisfy wanted in a rectangle given in fractions of the picture. The
    // far edges are left out: in a picture 640 wide, x from 0.5 to 1 covers columns 320 to 639.
    auto count = [&](double x0, double y0, double x1, double y1, auto&& wanted) {
        int found = 0;
        for (auto y = std::uint32_t(y0 * picture.height); y < std::uint32_t(y1 * picture.height); ++y)
            for (auto x = std::uint32_t(x0 * picture.width); x < std::uint32_t(x1 * picture.width); ++x) {
                // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 splits
                // into 255, 128, 0, which passes the orange test below.
                const std::uint32_t p = picture.at(x, y);
                found += wanted(int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF));
            }
        return found;
    };
    const int area = int(picture.width * picture.height);
    // Grey means three nearly equal channels, and red above 40 rules out a black background. The
    // area stops at 0.85, where the script's dark rectangle begins, and at least 1% of the
    // picture's pixels must match.
    if (count(0, 0, 1, 0.85, [](int r, int g, int b) { return r > 40 && std::abs(r - g) < 12 && std::abs(g - b) < 12; }) <
        area / 100)
        return "no lit grey cubes";
    // The script's bar colour 1, 0.5, 0 is about 255, 128, 0; the limits leave room for shading.
    if (count(0.5, 0.9, 0.95, 0.95, [](int r, int g, int b) { return r > 200 && g > 80 && g < 180 && b < 60; }) < 20)
        return "no orange bar";
    if (count(0, 0.85, 0.5, 1, [](int r, int g, int b) { return g > 150 && r < 100 && b < 100; }) < 20)
        return "no green text";
    return "";
}

void BM_PlayShow(benchmark::State& state) {
    const BenchShow show;
    // Comes before the first getrusage() call, so the CPU time of the capture run drops out of the
    // difference taken below.
    if (const std::string fault = pictureFault(show); !fault.empty()) {
        state.SkipWithError(("the show's pictures are wrong: " + fault).c_str());
        return;
    }
    rusage before{};
    // RUSAGE_CHILDREN counts only children that have ended and been waited for, so both readings
    // are taken between runs.
    getrusage(RUSAGE_CHILDREN, &before);
    double seconds = 0;
    for (auto _ : state) {
        const bench::ProgramRun run = play(show, kFrames);
        if (run.exitStatus != 0) {
            state.SkipWithError("the player did not end quietly");
            return;
        }
        seconds += run.seconds;
    }
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto cpu = [](const rusage& r) {
        // User and system time together, with the microseconds turned into seconds.
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames_per_second"] = runs * kFrames / seconds;
    // Seconds to milliseconds, spread over all frames played: 6 s of CPU over two runs of 600
    // frames is 5 ms a frame.
    state.counters["cpu_ms_per_frame"] = (cpu(after) - cpu(before)) * 1000 / (runs * kFrames);
    // ru_maxrss is in KiB on Linux. It is the peak of the largest child so far, not a sum, so no
    // difference is taken and the capture run counts too.
    state.counters["peak_rss_MiB"] = static_cast<double>(after.ru_maxrss) / 1024.0;
}
// A fixed count of two plays, 1,200 frames in all.
BENCHMARK(BM_PlayShow)->Unit(benchmark::kMillisecond)->Iterations(2);

// Each iteration plays the show once at every --samples count, in turns.
void BM_SampleCost(benchmark::State& state) {
    const BenchShow show;
    // 0 has to stay first: seconds[0] is the base of every ratio below.
    constexpr int kCounts[] = {0, 2, 4, 8}, kCostFrames = 200;
    double seconds[4] = {};
    for (auto _ : state)
        for (int i = 0; i < 4; ++i) {
            const bench::ProgramRun run = play(show, kCostFrames, {"--samples", std::to_string(kCounts[i])});
            if (run.exitStatus != 0) {
                state.SkipWithError("the player did not end quietly");
                return;
            }
            seconds[i] += run.seconds;
        }
    const double runs = static_cast<double>(state.iterations());
    for (int i = 0; i < 4; ++i) {
        const std::string count = std::to_string(kCounts[i]);
        // The run's whole time is divided by its frames, so starting the player is part of it: 2 s
        // over two runs of 200 frames gives 5 ms.
        state.counters["ms_per_frame_samples" + count] = 1000 * seconds[i] / (runs * kCostFrames);
        if (i > 0) state.counters["ratio_samples" + count + "_vs_none"] = seconds[i] / seconds[0];
    }
}
BENCHMARK(BM_SampleCost)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
