// Drawing a scene per frame on the headless GL device: 120 lit, textured
// rigid cubes (some of them outside the view), 12 transparent ones sorted
// every frame, a skinned strip and four lights, with the frame cleared first.
// The device is made as the player makes it (multisampled), and frames/s is on
// the wall clock: the rasteriser's threads do the drawing, not this one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "render/warpper.h"
#include "scene/scene.h"
#include "scene_writer/chunk_writer.h"
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"
#include "support/headless_show.h"

namespace {

namespace sw = scene_writer;

// Opaque cubes take material 0 and transparent ones material 1, the order of file.materials below.
constexpr int kOpaqueCubes = 120, kTransparentCubes = 12;
constexpr std::int32_t kShowLength = 10000;  // ms

// Adds four positions of its own for each call, so a cube ends up with 24 rather than 8 and every
// face keeps its flat normal and its full texture square. The corners a, b, c, d must go round the
// face in order, since the two triangles share the diagonal from a to c.
void addFace(sw::MeshBuilder& mesh, const sw::Vec3 (&p)[8], int a, int b, int c, int d, sw::Vec3 normal) {
    const std::int32_t ia = mesh.addPosition(p[a]), ib = mesh.addPosition(p[b]), ic = mesh.addPosition(p[c]),
                       id = mesh.addPosition(p[d]);
    const sw::Corner ca{ia, normal, {0, 0}}, cb{ib, normal, {1, 0}}, cc{ic, normal, {1, 1}}, cd{id, normal, {0, 1}};
    mesh.addFace(ca, cb, cc);
    mesh.addFace(ca, cc, cd);
}

sw::MeshData cube(std::int32_t material) {
    sw::MeshBuilder mesh("Cubo", sw::MeshLists{true, true, false}, material);
    const float h = 0.4f;
    const sw::Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                           {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // The corners run counterclockwise seen from outside, which agrees with the normal: from 4 to
    // 5 is +x and from 5 to 6 is +y, and their cross product is +z. Keep both in step when
    // changing a row.
    addFace(mesh, p, 4, 5, 6, 7, {0, 0, 1});
    addFace(mesh, p, 3, 2, 1, 0, {0, 0, -1});
    addFace(mesh, p, 0, 1, 5, 4, {0, -1, 0});
    addFace(mesh, p, 1, 2, 6, 5, {1, 0, 0});
    addFace(mesh, p, 2, 3, 7, 6, {0, 1, 0});
    addFace(mesh, p, 3, 0, 4, 7, {-1, 0, 0});
    return mesh.build();
}

sw::MeshNode spinningCube(int index, std::int32_t material) {
    sw::MeshNode node;
    node.mesh = cube(material);
    // The angle grows 0.4 radians a cube, while the factor 1 + index % 7 widens the starting x
    // range from 1.5 to 10.5 and then starts over, so cube 7 is back at 1.5.
    const float a = 0.4f * static_cast<float>(index);
    // A spiral that leaves the view now and then.
    node.position = sw::VectorTrack::keyed({{0, {1.5f * std::cos(a) * static_cast<float>(1 + index % 7), 6 + 0.2f * static_cast<float>(index), std::sin(a)}, {}},
                                            {kShowLength, {-std::cos(a), 2 + 0.1f * static_cast<float>(index), 2 * std::sin(a)}, {}}});
    // Turns from 0 to 6 radians about a unit axis, a little less than a full turn.
    node.rotation = sw::RotationTrack::keyed({{0, {0, 0.6f, 0.8f}, 0, {}}, {kShowLength, {0, 0.6f, 0.8f}, 6, {}}});
    return node;
}

// bone is the index of a node in the scene file; the whole strip follows that one node with weight
// 1.
sw::SkinnedMeshNode strip(std::int32_t bone) {
    sw::MeshBuilder mesh("Tira", sw::MeshLists{true, true, false}, 0);
    std::vector<std::vector<sw::Influence>> skin;
    // 21 steps from x = -2 to x = 2 with two positions each: number 2i lies at z = -0.5 and 2i + 1
    // at z = 0.5. The skin list grows in the same order, so its entry k belongs to position k.
    for (int i = 0; i <= 20; ++i) {
        for (float z : {-0.5f, 0.5f}) {
            mesh.addPosition({0.2f * static_cast<float>(i) - 2, 0, z});
            skin.push_back({sw::Influence{bone, 1, {0.2f * static_cast<float>(i) - 2, 0, z}}});
        }
    }
    for (int i = 0; i < 20; ++i) {
        // The four corners between step i and the next; for i = 0 they are 0, 2, 3 and 1. Wound
        // this way both triangles face -y, like n.
        const std::int32_t a = 2 * i, b = 2 * i + 2, c = 2 * i + 3, d = 2 * i + 1;
        const sw::Vec3 n{0, -1, 0};
        mesh.addFace({a, n, {0, 1}}, {b, n, {1, 1}}, {c, n, {1, 0}});
        mesh.addFace({a, n, {0, 1}}, {c, n, {1, 0}}, {d, n, {0, 0}});
    }
    sw::SkinnedMeshNode node;
    node.mesh = mesh.build();
    node.skin = sw::skinForBuiltMesh(mesh, skin);
    return node;
}

void writeTexture(const std::string& path) {  // 64 × 64, 24-bit BMP: opaque
    sw::ChunkWriter out;
    out.writeBytes("BM", 2);
    // The file size is 54 bytes of headers plus 12,288 of pixels. A row is 64 * 3 = 192 bytes,
    // already a multiple of 4, so the format needs no row padding.
    out.writeInt32(54 + 64 * 64 * 3), out.writeInt32(0), out.writeInt32(54), out.writeInt32(40);
    out.writeInt32(64), out.writeInt32(64);
    // Two 16-bit fields, low byte first: 1 plane and 24 bits a pixel.
    out.writeByte(1), out.writeByte(0), out.writeByte(24), out.writeByte(0);
    // The remaining header fields, left at zero, bring the headers to the 54 bytes given above as
    // the pixel offset.
    for (int i = 0; i < 6; ++i) out.writeInt32(0);
    // Bytes go out as blue, green, red. Only blue varies: 0x40 in every third pixel, 0x90 in the
    // others.
    for (int i = 0; i < 64 * 64; ++i) out.writeByte(i % 3 ? 0x90 : 0x40), out.writeByte(0x70), out.writeByte(0xA0);
    out.saveTo(path);
}

// show is declared first so that it outlives scene, which is built on its parts.
struct DrawBench {
    std::unique_ptr<render::Warpper> show;
    std::unique_ptr<scene::Scene> scene;

    DrawBench() {
        show = std::make_unique<render::Warpper>(test_support::headlessSettings());
        show->create("Vkplayer", 640, 480, 1.3333334f, render::kPlayerModeWord);
        const auto folder = std::filesystem::temp_directory_path();
        const std::string tag = "vk_draw_bench_" + std::to_string(::getpid());
        const std::string texture = (folder / (tag + ".bmp")).string();
        writeTexture(texture);
        sw::SceneFile file;
        file.endTicks = sw::ticksFromMilliseconds(kShowLength);
        // Must stay the first node: the camera names its target by index 0.
        file.nodes.push_back(sw::TargetNode{{}, "Centro", sw::constantVector({0, 8, 0})});
        sw::CameraNode camera;
        camera.name = "Camara";
        camera.target = 0;
        camera.position = sw::VectorTrack::keyed({{0, {0, -6, 2}, {}}, {kShowLength, {3, -5, 3}, {}}});
        file.nodes.push_back(camera);
        for (int i = 0; i < kOpaqueCubes; ++i) file.nodes.push_back(spinningCube(i, 0));
        // Indices 4, 13, 22 up to 103 spread the transparent cubes along the spiral.
        for (int i = 0; i < kTransparentCubes; ++i) file.nodes.push_back(spinningCube(i * 9 + 4, 1));
        sw::TargetNode bone{{}, "Hueso"};
        bone.position = sw::VectorTrack::keyed({{0, {0, 2, -1}, {}}, {kShowLength, {0, 3, 1}, {}}});
        file.nodes.push_back(bone);
        // The argument is worked out before the push, so size() - 1 is still the index of the bone
        // just added: 2 + 120 + 12 = 134.
        file.nodes.push_back(strip(static_cast<std::int32_t>(file.nodes.size()) - 1));
        for (int i = 0; i < 4; ++i) {
            sw::LightNode light;
            light.name = "Luz" + std::to_string(i);
            // Even lights stand at x = -4 and odd ones at x = 4, each 1 higher than the one
            // before.
            light.position = sw::constantVector({4.0f * (i % 2 ? 1.0f : -1.0f), -4, 1.0f + static_cast<float>(i)});
            file.nodes.push_back(light);
        }
        sw::Material solid;
        solid.name = "SOLIDO";
        solid.maps.push_back({1, texture, 1});
        // Copied after the texture map was added, so both materials use the same picture.
        sw::Material glass = solid;
        glass.name = "VIDRIO";
        glass.transparency = 0.5f;
        glass.blendMode = 1;
        file.materials = {solid, glass};
        const std::string path = (folder / (tag + ".vkx")).string();
        sw::saveScene(file, path);
        scene = std::make_unique<scene::Scene>(&show->parts());
        scene->load(path.c_str());
        std::filesystem::remove(path);
        // Loaded with the scene; headless, no device reset reads it again.
        std::filesystem::remove(texture);
    }
};

void BM_DrawScene(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the
    // iteration count; the scene is built only once, before the timed loop.
    static DrawBench bench;
    std::int64_t frame = 0;
    for (auto _ : state) {
        bench.show->loop().clear(true, true);
        // 625 frames of 16 ms make exactly one pass of the 10,000 ms show, so frame 625 is back at
        // time 0.
        bench.scene->drawScene(static_cast<std::int32_t>((frame++ * 16) % kShowLength));
        bench.show->loop().flip();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
