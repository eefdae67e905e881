// Scene evaluation per frame: 200 nodes with keyed tracks (position, rotation
// and scale, half of them in parent chains) and a skinned mesh of 50,000
// positions with 4 influences each, deformed and renormalised every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "render/warpper.h"
#include "scene/scene.h"
#include "scene/skinned_mesh.h"
#include "scene_writer/scene_writer.h"
#include "support/headless_show.h"

namespace {

namespace sw = scene_writer;

// Also the index of the skinned node, because the constructor below pushes the grid right after
// these nodes, and the modulus that keeps the grid's influences on them.
constexpr int kAnimatedNodes = 200;
// The product must stay at or below 65,536: grid() casts position indices to 16 bits, and the last
// one here is 49,999.
constexpr int kGridWidth = 250, kGridHeight = 200;  // 50,000 positions
constexpr int kInfluences = 4;
constexpr int kKeys = 12;
// Equals the time of the last key, (kKeys - 1) * 1000, so the keys span the whole show.
constexpr std::int32_t kShowLength = 11000;  // ms

sw::TargetNode animatedNode(int index) {
    sw::TargetNode node;
    node.name = "nodo" + std::to_string(index);
    // Odd nodes hang from the even one before them (1 from 0, 3 from 2), so a parent comes earlier
    // in the list than its child.
    if (index % 2 == 1) node.header.parent = index - 1;
    std::vector<sw::VectorKey> positions, scales;
    std::vector<sw::RotationKey> rotations;
    for (int k = 0; k < kKeys; ++k) {
        const std::int32_t time = k * 1000;
        // Adding the index shifts the curves, so neighbouring nodes get different key values.
        const float f = static_cast<float>(k + index);
        positions.push_back({time, {std::sin(f), std::cos(f), 0.1f * f}, {.tension = 0.2f, .easeFrom = 0.3f}});
        // The axis has unit length: 0.36 + 0.64 = 1.
        rotations.push_back({time, {0, 0.6f, 0.8f}, 0.3f, {.easeTo = 0.2f}});
        scales.push_back({time, {1 + 0.1f * std::sin(f), 1, 1}, {}});
    }
    node.position = sw::VectorTrack::keyed(positions);
    node.rotation = sw::RotationTrack::keyed(rotations);
    node.scale = sw::VectorTrack::keyed(scales);
    return node;
}

sw::SkinnedMeshNode grid() {
    sw::SkinnedMeshNode node;
    node.mesh.name = "piel";
    for (int y = 0; y < kGridHeight; ++y)
        for (int x = 0; x < kGridWidth; ++x) node.mesh.positions.push_back({float(x), float(y), 0});
    for (int y = 0; y + 1 < kGridHeight; ++y) {
        for (int x = 0; x + 1 < kGridWidth; ++x) {
            // Corners of one grid cell. At x = 0, y = 0 they are 0, 1, 250 and 251, giving the
            // triangles 0 1 250 and 1 251 250, which share the edge from b to c.
            const std::uint16_t a = static_cast<std::uint16_t>(y * kGridWidth + x);
            const std::uint16_t b = a + 1, c = a + kGridWidth, d = c + 1;
            for (std::uint16_t i : {a, b, c, b, d, c}) node.mesh.positionIndices.push_back(i);
        }
    }
    node.mesh.normals.assign(node.mesh.positions.size(), sw::Vec3{0, 0, 1});
    node.mesh.normalIndices = node.mesh.positionIndices;  // one normal index a position
    for (std::size_t i = 0; i < node.mesh.positions.size(); ++i) {
        std::vector<sw::Influence> influences;
        // The step of 37 gives four different nodes: position 0 takes 0, 37, 74 and 111, and
        // position 190 wraps to 190, 27, 64 and 101. The four weights of 0.25 add up to 1.
        for (int n = 0; n < kInfluences; ++n)
            influences.push_back({static_cast<std::int32_t>((i + 37 * n) % kAnimatedNodes), 0.25f,
                                  node.mesh.positions[i]});
        node.skin.push_back(influences);
    }
    return node;
}

// The scene, written once to a temporary file and loaded on a headless show.
struct BenchScene {
    // Declared before scene, whose initialiser uses it; members are destroyed in reverse, so the
    // scene goes first.
    std::unique_ptr<render::Warpper> show = test_support::openHeadlessShow(64, 48);
    scene::Scene scene{&show->parts()};
    scene::SkinnedMesh* skinned = nullptr;

    BenchScene() {
        sw::SceneFile file;
        file.endTicks = sw::ticksFromMilliseconds(kShowLength);
        for (int i = 0; i < kAnimatedNodes; ++i) file.nodes.push_back(animatedNode(i));
        file.nodes.push_back(grid());
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("vk_scene_bench_" + std::to_string(::getpid()) + ".vkx"))
                                     .string();
        sw::saveScene(file, path);
        scene.load(path.c_str());
        std::filesystem::remove(path);
        // The cast is unchecked. It relies on the grid being pushed after the animated nodes,
        // which puts it at index 200.
        skinned = static_cast<scene::SkinnedMesh*>(scene.node(kAnimatedNodes));
    }
};

BenchScene& benchScene() {
    // Built on the first call and shared by the three benchmarks, so writing and loading stay
    // outside their timed loops.
    static BenchScene instance;
    return instance;
}

// Steps of 16 ms that wrap at the show's end: frame 687 gives 10992 and frame 688 gives 8. The
// product is taken in 64 bits before it is narrowed.
std::int32_t frameTime(std::int64_t frame) { return static_cast<std::int32_t>((frame * 16) % kShowLength); }

void BM_UpdateNodes(benchmark::State& state) {
    BenchScene& s = benchScene();
    std::int64_t frame = 0;
    for (auto _ : state) {
        s.scene.updateNodes(frameTime(frame++));
        benchmark::ClobberMemory();
    }
    state.counters["nodes/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * s.scene.nodeCount, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_UpdateNodes);

void BM_Skinning(benchmark::State& state) {
    BenchScene& s = benchScene();
    // Done once before the loop, so that only deform() is timed. 500 ms lies halfway between the
    // first two keys.
    s.scene.updateNodes(500);
    for (auto _ : state) {
        s.skinned->deform(s.scene.matrices.get());
        benchmark::ClobberMemory();
    }
    state.counters["positions/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(s.skinned->mesh.positions.size()),
        benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Skinning)->Unit(benchmark::kMillisecond);

// A whole frame's evaluation: every node, then the skin.
void BM_Frame(benchmark::State& state) {
    BenchScene& s = benchScene();
    std::int64_t frame = 0;
    for (auto _ : state) {
        s.scene.updateNodes(frameTime(frame++));
        s.skinned->deform(s.scene.matrices.get());
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
