// Writes the bundled example show into a folder: three scenes, their textures,
// a synthesised piece of music and the script that plays them. Everything is
// made here from code, so the show needs no data from anywhere else.
//
//   make_example_show OUTPUT_DIR
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/image/image.h"
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"

namespace sw = scene_writer;

namespace {

constexpr float kPi = 3.14159265f;
// Length of the soundtrack only. The 10000 ms end of each scene and the `length` and `part` values
// in the script are separate literals, so a change here needs a change there: 3 scenes * 10000 ms
// = 30 s.
constexpr int kShowSeconds = 30;

// --- textures -----------------------------------------------------------

struct Picture {
    int width, height;
    // Four bytes per pixel, row after row with no padding. It starts zeroed, and set() does not
    // check its coordinates, so x and y must stay inside the picture.
    std::vector<std::uint8_t> rgba;
    Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4) {}
    void set(int x, int y, float r, float g, float b, float a = 1) {
        std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        const float c[4] = {r, g, b, a};
        // The clamp must come before the cast, because converting an out-of-range float to a byte
        // is undefined. The sky relies on it: at the centre of its sun, red is 0.2 + 0.19 + 1 =
        // 1.39, which is stored as 255.
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::fmin(std::fmax(c[i], 0.f), 1.f) * 255.f);
    }
    // Opaque pictures are written without alpha, so their meshes draw in the opaque pass.
    void save(const std::filesystem::path& path, bool withAlpha = false) const {
        const auto channels = withAlpha ? platform::image::PngChannels::Rgba : platform::image::PngChannels::Rgb;
        // The row stride is width * 4 even when only RGB is written, since the buffer in memory
        // holds alpha in either case.
        if (!platform::image::writePng(path.string(), rgba.data(), width, height, static_cast<size_t>(width) * 4,
                                       channels))
            throw std::runtime_error("cannot write " + path.string());
    }
};

// Repeatable noise from 0 to 1: the same pixel gives the same value on every run. The arithmetic
// is unsigned so that the large products wrap around in a defined way, and the low 16 bits divided
// by 65535 make the result.
float hashNoise(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xffff) / 65535.f;
}

// The file names are the link to the rest of the show: the materials of the scenes name the first
// five pictures and the script loads logo.png, so a rename has to be made in both places.
void writeTextures(const std::filesystem::path& dir) {
    Picture tiles(128, 128);  // warm stone floor
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Squares of 32 pixels, four to a side. Pixel (40, 10) is in square 1 + 0 = 1, odd, so
            // light. The even number of squares keeps the pattern alternating across the seam when
            // the texture repeats.
            const bool dark = ((x / 32) + (y / 32)) % 2 == 0;
            // Between 0.85 and 1, so the noise can only darken the base colour.
            const float grain = 0.85f + 0.15f * hashNoise(x, y);
            const float base = dark ? 0.45f : 0.8f;
            tiles.set(x, y, base * grain, base * 0.8f * grain, base * 0.6f * grain);
        }
    tiles.save(dir / "tiles.png");

    Picture marble(128, 128);  // veined blue-white
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The inner sine shifts each row sideways by up to 18 pixels, which bends what would
            // be straight vertical stripes about 42 pixels apart (2 pi / 0.15). The result stays
            // between 0 and 1.
            const float vein = 0.5f + 0.5f * std::sin((static_cast<float>(x) + 18 * std::sin(static_cast<float>(y) * 0.09f)) * 0.15f);
            marble.set(x, y, 0.55f + 0.4f * vein, 0.6f + 0.35f * vein, 0.75f + 0.25f * vein);
        }
    marble.save(dir / "marble.png");

    Picture sky(64, 64);  // reflection map: a sunset sky seen in the normals
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const float t = static_cast<float>(y) / 63.f;
            // A round glow that is 1 at pixel (40, 20) and falls to about 0.37 at a distance of
            // 7.7 pixels, the square root of 60.
            const float sun = std::exp(static_cast<float>(-((x - 40) * (x - 40) + (y - 20) * (y - 20))) / 60.f);
            sky.set(x, y, 0.2f + 0.6f * t + sun, 0.1f + 0.3f * t + 0.8f * sun, 0.4f - 0.2f * t + 0.5f * sun);
        }
    sky.save(dir / "sky.png");

    Picture glass(64, 64);  // alpha: drawn in the transparent pass
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // A frame four pixels wide on each side, columns 0 to 3 and 60 to 63 and the same
            // rows, which is nearly opaque while the pane inside lets more through.
            const bool rim = x < 4 || y < 4 || x > 59 || y > 59;
            glass.set(x, y, 0.4f, 0.8f, 1.0f, rim ? 0.9f : 0.35f);
        }
    glass.save(dir / "glass.png", true);

    Picture scales(64, 64);  // the creature's skin
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // The product of the two sines lies between -1 and 1, so ring lies between 0 and 1 and
            // gives a grid of spots that repeats about every 8 pixels both ways.
            const float ring = 0.5f + 0.5f * std::sin(static_cast<float>(y) * 0.8f) * std::sin(static_cast<float>(x) * 0.8f);
            scales.set(x, y, 0.2f + 0.3f * ring, 0.55f + 0.35f * ring, 0.2f);
        }
    scales.save(dir / "scales.png");

    Picture logo(128, 32);  // overlay strip for drawTRectangle
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 128; ++x) {
            const float wave = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.2f + static_cast<float>(y) * 0.3f);
            logo.set(x, y, 1.0f, 0.6f + 0.4f * wave, 0.2f, 0.8f);
        }
    logo.save(dir / "logo.png", true);
}

// --- geometry -----------------------------------------------------------

sw::Vec3 sub(sw::Vec3 a, sw::Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// The order of the arguments sets the sign: x cross y gives +z, and swapping them flips every
// normal that addQuad computes.
sw::Vec3 cross(sw::Vec3 a, sw::Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
sw::Vec3 normalized(sw::Vec3 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A zero vector is returned unchanged, which avoids a division by zero and the NaN normals
    // that would follow.
    return l > 0 ? sw::Vec3{v.x / l, v.y / l, v.z / l} : v;
}

// One flat-shaded quad (a, b, c, d in order), two triangles, texture repeated `tiling` times.
void addQuad(sw::MeshBuilder& mesh, sw::Vec3 a, sw::Vec3 b, sw::Vec3 c, sw::Vec3 d, float tiling = 1) {
    // The normal comes from a, b and c alone, so d has to lie in their plane. It points towards
    // the side from which the corners run counterclockwise: for the floor, (2h, 0, 0) cross (2h,
    // 2h, 0) is (0, 0, 4h*h), straight up.
    const sw::Vec3 normal = normalized(cross(sub(b, a), sub(c, a)));
    const std::int32_t ia = mesh.addPosition(a), ib = mesh.addPosition(b), ic = mesh.addPosition(c),
                       id = mesh.addPosition(d);
    const sw::Corner ca{ia, normal, {0, 0}}, cb{ib, normal, {tiling, 0}}, cc{ic, normal, {tiling, tiling}},
        cd{id, normal, {0, tiling}};
    // Both triangles share the diagonal a-c and keep the turning direction of a, b, c, d, so their
    // fronts face the same way as the normal.
    mesh.addFace(ca, cb, cc);
    mesh.addFace(ca, cc, cd);
}

// Centred on the origin, with edges of 2 * half. Corners 0 to 3 are the bottom and 4 to 7 lie
// directly above them, both counterclockwise as seen from above.
sw::MeshData box(const std::string& name, std::int32_t material, float half) {
    sw::MeshBuilder mesh(name, sw::MeshLists{true, true, false}, material);
    const float h = half;
    const sw::Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                           {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    // Faces wound so that their fronts face outwards.
    addQuad(mesh, p[4], p[5], p[6], p[7]);  // top
    // Listed in reverse order compared with the top, which turns the normal to point down.
    addQuad(mesh, p[3], p[2], p[1], p[0]);  // bottom
    addQuad(mesh, p[0], p[1], p[5], p[4]);
    addQuad(mesh, p[1], p[2], p[6], p[5]);
    addQuad(mesh, p[2], p[3], p[7], p[6]);
    addQuad(mesh, p[3], p[0], p[4], p[7]);
    return mesh.build();
}

sw::MeshData floorPlane(const std::string& name, std::int32_t material, float half) {
    sw::MeshBuilder mesh(name, sw::MeshLists{true, true, false}, material);
    // Faces +z at height 0, centred on the origin, and repeats its texture four times along each
    // side whatever its size.
    addQuad(mesh, {-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}, 4);
    return mesh.build();
}

// A sphere of smooth normals (used for the glass ball and the temple's orb).
sw::MeshData sphere(const std::string& name, std::int32_t material, float radius, int rings, int segments) {
    sw::MeshBuilder mesh(name, sw::MeshLists{true, true, false}, material);
    std::vector<std::int32_t> index;
    std::vector<sw::Vec3> normal;
    // Rows run from the +z pole down to the -z pole. Both loops include their end value: the last
    // column lies where the first does but has texture coordinate 1 instead of 0, without which
    // the last strip would squeeze the whole texture backwards.
    for (int r = 0; r <= rings; ++r)
        for (int s = 0; s <= segments; ++s) {
            const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings), phi = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const sw::Vec3 n{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            normal.push_back(n);
            index.push_back(mesh.addPosition({n.x * radius, n.y * radius, n.z * radius}));
        }
    auto corner = [&](int r, int s) {
        // Must match the order in which the loops above filled the lists, with segments + 1
        // entries to a row. With 24 segments, row 2, column 3 is entry 2 * 25 + 3 = 53.
        const int k = r * (segments + 1) + s;
        return sw::Corner{index[k], normal[k], {static_cast<float>(s) / static_cast<float>(segments), static_cast<float>(r) / static_cast<float>(rings)}};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Down first and then sideways, so that the fronts face outwards. In the rows that
            // touch a pole, one of the two triangles shrinks to practically no area, because two
            // of its corners meet there.
            mesh.addFace(corner(r, s), corner(r + 1, s), corner(r + 1, s + 1));
            mesh.addFace(corner(r, s), corner(r + 1, s + 1), corner(r, s + 1));
        }
    return mesh.build();
}

// periodMs is the time of one turn, not of the whole track: spin(5000, 2, axis) puts its last key
// at 5000 * 8 / 4 = 10000 ms, the end of the scene. Callers pass an axis of unit length.
sw::RotationTrack spin(int periodMs, int turns, sw::Vec3 axis) {
    std::vector<sw::RotationKey> keys{{0, axis, 0, {}}};
    const int steps = 4 * turns;  // quarter turns: the keys hold the turn from the previous key
    // Multiplying before dividing keeps the integer times exact for these periods: 5000 * 3 / 4 is
    // 3750.
    for (int i = 1; i <= steps; ++i) keys.push_back({periodMs * i / 4, axis, kPi / 2, {}});
    return sw::RotationTrack::keyed(keys);
}

// Ambient is 30% of the diffuse colour. A map whose file name is not given is left out of the
// material altogether, and the reflection map is added at 0.6 where the base map has 1.
sw::Material material(const std::string& name, sw::Vec3 diffuse, const std::string& base = "",
                      const std::string& reflection = "") {
    sw::Material m;
    m.name = name;
    m.ambient = {diffuse.x * 0.3f, diffuse.y * 0.3f, diffuse.z * 0.3f};
    m.diffuse = diffuse;
    if (!base.empty()) m.maps.push_back({1, base, 1});
    if (!reflection.empty()) m.maps.push_back({9, reflection, 0.6f});
    return m;
}

// --- the three scenes -----------------------------------------------------

// A marble temple yard seen from a target camera flying around it, lit by a
// warm and a cold point light and a spot light on the spinning reflective cube.
sw::SceneFile templeScene() {
    // Nodes and materials are referred to by their position in these lists. The numbers in the
    // trailing comments track the nodes, so inserting or moving one means updating camera.target,
    // spot.target and those comments, and reordering the materials changes what each mesh wears.
    sw::SceneFile scene;
    scene.endTicks = sw::ticksFromMilliseconds(10000);
    scene.materials = {material("TILES", {1, 1, 1}, "tiles.png"), material("CHROME", {1, 1, 1}, "marble.png", "sky.png"),
                       material("PILLAR", {0.9f, 0.85f, 0.8f}, "marble.png")};
    scene.nodes.push_back(sw::TargetNode{{}, "CameraTarget", sw::constantVector({0, 0, 1}), sw::constantRotation(),
                                         sw::constantVector({1, 1, 1})});  // 0
    sw::CameraNode camera;                                                   // 1
    camera.name = "Flight";
    camera.target = 0;
    std::vector<sw::VectorKey> path;
    // Nine keys for eight steps of 45 degrees: the last repeats the first position, so the flight
    // closes at 8 * 1250 = 10000 ms. The height swings between 2 and 5 twice per lap; key 1 is at
    // about (6.4, 6.4, 5).
    for (int i = 0; i <= 8; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 8;
        path.push_back({i * 1250, {9 * std::cos(a), 9 * std::sin(a), 3.5f + 1.5f * std::sin(2 * a)}, {}});
    }
    camera.position = sw::VectorTrack::keyed(path);
    camera.fov = sw::constantFloat(1.0f);
    camera.nearPlane = 0.5f;
    camera.farPlane = 100;
    scene.nodes.push_back(camera);
    sw::MeshNode ground;  // 2
    ground.mesh = floorPlane("Ground", 0, 12);
    scene.nodes.push_back(ground);
    sw::MeshNode cube;  // 3
    cube.mesh = box("Cube", 1, 1);
    cube.position = sw::constantVector({0, 0, 1.6f});
    cube.rotation = spin(5000, 2, normalized({0.3f, 0.4f, 1}));
    scene.nodes.push_back(cube);
    for (int i = 0; i < 4; ++i) {  // 4..7
        sw::MeshNode pillar;
        pillar.mesh = box("Pillar" + std::to_string(i), 2, 0.5f);
        // 45, 135, 225 and 315 degrees, which puts the pillars on the diagonals of the yard.
        const float a = kPi / 4 + kPi / 2 * static_cast<float>(i);
        pillar.position = sw::constantVector({5 * std::cos(a), 5 * std::sin(a), 2});
        // The box is 1 unit high, so this makes it 4 high; centred at z = 2, it stands exactly on
        // the floor.
        pillar.scale = sw::constantVector({1, 1, 4});
        scene.nodes.push_back(pillar);
    }
    sw::LightNode warm;  // 8
    warm.name = "Warm";
    warm.position = sw::VectorTrack::keyed({{0, {4, -4, 4}, {}}, {5000, {-4, -4, 5}, {}}, {10000, {4, -4, 4}, {}}});
    warm.color = sw::constantVector({1, 0.6f, 0.3f});
    scene.nodes.push_back(warm);
    sw::LightNode cold;  // 9
    cold.name = "Cold";
    cold.position = sw::constantVector({-5, 5, 3});
    cold.color = sw::VectorTrack::keyed({{0, {0.2f, 0.4f, 1}, {}}, {5000, {0.5f, 0.2f, 1}, {}}, {10000, {0.2f, 0.4f, 1}, {}}});
    scene.nodes.push_back(cold);
    sw::LightNode spot;  // 10
    spot.name = "Spot";
    // Node 3, the cube: the light hangs at z = 9 and is aimed straight down at it.
    spot.target = 3;
    spot.lightType = 1;
    spot.position = sw::constantVector({0, 0, 9});
    spot.color = sw::constantVector({1, 1, 0.8f});
    spot.hotspot = 20;
    spot.falloff = 35;
    scene.nodes.push_back(spot);
    return scene;
}

// A glass ball and a glass cube, both transparent, turning in front of an
// opaque orb; a free camera drifts slowly past.
sw::SceneFile glassScene() {
    sw::SceneFile scene;
    scene.endTicks = sw::ticksFromMilliseconds(10000);
    sw::Material clear = material("GLASS", {1, 1, 1}, "glass.png");
    clear.transparency = 0.5f;
    clear.blendMode = 2;
    // Through a transparent front the inner sides of the far walls come into view, and one-sided
    // drawing would leave them out.
    clear.twoSided = 1;
    scene.materials = {material("ORB", {0.9f, 0.3f, 0.2f}, "marble.png", "sky.png"), clear,
                       material("TILES", {1, 1, 1}, "tiles.png")};
    sw::CameraNode camera;  // 0: free, looking along its own -z from (0, -10, 2) towards +y
    camera.name = "Drift";
    camera.position = sw::VectorTrack::keyed({{0, {-3, -10, 2}, {}}, {10000, {3, -9, 3}, {}}});
    // Turn the camera's -z (its viewing axis) onto +y: a quarter turn about x.
    camera.rotation = sw::constantRotation({1, 0, 0}, -kPi / 2);
    // The narrowing field of view zooms in slowly while the camera drifts.
    camera.fov = sw::FloatTrack::keyed({{0, 1.1f, {}}, {10000, 0.8f, {}}});
    camera.nearPlane = 0.5f;
    camera.farPlane = 100;
    scene.nodes.push_back(camera);
    sw::MeshNode orb;  // 1
    orb.mesh = sphere("Orb", 0, 2, 16, 24);
    // With a radius of 2 the orb's lowest point is at 1 - 2 = -1, where it touches the ground
    // plane of this scene.
    orb.position = sw::constantVector({0, 6, 1});
    scene.nodes.push_back(orb);
    sw::MeshNode ball;  // 2
    ball.mesh = sphere("GlassBall", 1, 1.2f, 12, 18);
    ball.position = sw::VectorTrack::keyed({{0, {-2, 1, 1}, {}}, {5000, {-1.5f, 0, 2}, {}}, {10000, {-2, 1, 1}, {}}});
    scene.nodes.push_back(ball);
    sw::MeshNode cube;  // 3
    cube.mesh = box("GlassCube", 1, 1);
    cube.position = sw::constantVector({2, 2, 1});
    cube.rotation = spin(10000, 1, {0, 0, 1});
    scene.nodes.push_back(cube);
    sw::MeshNode ground;  // 4
    ground.mesh = floorPlane("Ground", 2, 15);
    ground.position = sw::constantVector({0, 0, -1});
    scene.nodes.push_back(ground);
    sw::LightNode key;  // 5
    key.name = "Key";
    key.position = sw::constantVector({-6, -6, 8});
    scene.nodes.push_back(key);
    sw::LightNode fill;  // 6: directional, from the right
    fill.name = "Fill";
    fill.lightType = 2;
    fill.position = sw::constantVector({8, 0, 4});
    // Node 1, the orb; together with the position it gives the direction in which this light
    // shines.
    fill.target = 1;
    fill.color = sw::constantVector({0.3f, 0.3f, 0.5f});
    scene.nodes.push_back(fill);
    return scene;
}

// A green creature: a tube skinned to a chain of three bones that sway.
sw::SceneFile creatureScene() {
    sw::SceneFile scene;
    scene.endTicks = sw::ticksFromMilliseconds(10000);
    scene.materials = {material("SCALES", {1, 1, 1}, "scales.png"), material("TILES", {1, 1, 1}, "tiles.png")};
    // One sample more than 10 s * 30, so that both ends are covered: sample 0 is at 0 s and sample
    // 300 at 10 s.
    constexpr int kBones = 3, kRate = 30, kSamples = 10 * kRate + 1;
    constexpr float kSegment = 1.5f;
    // Bones 0..2: world transforms sampled 30 times a second, each bending a
    // little more than the one below it.
    for (int b = 0; b < kBones; ++b) {
        sw::BoneNode bone;
        bone.name = "Bone" + std::to_string(b);
        bone.rate = kRate;
        for (int i = 0; i < kSamples; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(kRate);
            float angle = 0, x = 0, z = 0;
            // Angles add up, because a bend lower in the chain carries everything above it. For
            // bone 2 at t = 0, bone 0 does not bend and leads to (0, 1.5); bone 1 bends by 0.45 *
            // sin(1) = 0.38 and leads on to about (0.55, 2.89), which is where bone 2 sits.
            for (int k = 0; k < b; ++k) {  // walk up the chain
                angle += 0.45f * std::sin(t * 1.7f + static_cast<float>(k));
                x += kSegment * std::sin(angle);
                z += kSegment * std::cos(angle);
            }
            // The bone's own bend is added after its position is settled: it turns the bone about
            // its lower joint without moving that joint.
            angle += 0.45f * std::sin(t * 1.7f + static_cast<float>(b));
            // A quaternion holds half the angle: w is cos(half) and the y part sin(half). This
            // rotation takes +z to (sin(angle), 0, cos(angle)), the same direction in which the
            // loop above steps along the chain.
            const float half = angle / 2;  // about the y axis
            bone.samples.push_back({{x, 0, z}, {std::cos(half), 0, std::sin(half), 0}});
        }
        scene.nodes.push_back(bone);
    }
    // The tube, built around the z axis from 0 to 3 segments high.
    constexpr int kRings = 12, kSides = 12;
    sw::MeshBuilder tube("Creature", sw::MeshLists{true, true, false}, 0);
    std::vector<std::int32_t> index;
    // One entry for each addPosition call, in the same order as index and normal, so the four
    // lists of calls have to stay in step.
    std::vector<std::vector<sw::Influence>> skin;
    std::vector<sw::Vec3> normal;
    for (int r = 0; r <= kRings; ++r) {
        // From 0 to 4.5 in steps of 0.375, four rings to a bone. This is the rest pose, in which
        // the bones stand straight above each other.
        const float z = kBones * kSegment * static_cast<float>(r) / kRings;
        const float radius = 0.6f - 0.35f * static_cast<float>(r) / kRings;
        for (int s = 0; s <= kSides; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / kSides;
            const sw::Vec3 n{std::cos(a), std::sin(a), 0};
            const sw::Vec3 p{radius * n.x, radius * n.y, z};
            index.push_back(tube.addPosition(p));
            normal.push_back(n);
            // Two nearest bones share the ring, blended along the tube.
            const float along = z / kSegment;
            // The top ring has along = 3, which would name a bone that does not exist; the clamp
            // gives it to bone 2.
            const int lower = std::min(static_cast<int>(along), kBones - 1);
            const int upper = std::min(lower + 1, kBones - 1);
            // The weight moves linearly from one bone to the next. At z = 2.25, along is 1.5, so
            // bones 1 and 2 get half each. From along = 2 upwards both indices are 2, and the
            // weight of 0 leaves the ring to bone 2 alone.
            const float w = upper == lower ? 0 : along - static_cast<float>(lower);
            // Each influence holds the point relative to its own bone at rest, which stands at z =
            // bone * 1.5. The point at z = 2.25 is at +0.75 for bone 1 and at -0.75 for bone 2.
            // The weights add up to 1.
            std::vector<sw::Influence> influences{{lower, 1 - w, {p.x, p.y, z - static_cast<float>(lower) * kSegment}}};
            // Skipped at weight 0, which also keeps bone 2 from being listed twice for the same
            // point in the last segment.
            if (w > 0) influences.push_back({upper, w, {p.x, p.y, z - static_cast<float>(upper) * kSegment}});
            skin.push_back(influences);
        }
    }
    auto corner = [&](int r, int s) {
        const int k = r * (kSides + 1) + s;
        // The texture repeats three times up the tube, once per bone.
        return sw::Corner{index[k], normal[k], {static_cast<float>(s) / kSides, static_cast<float>(r) / kRings * 3}};
    };
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSides; ++s) {
            // Sideways first and then up, the reverse of sphere(), because the rings here run
            // upwards; the fronts still face outwards.
            tube.addFace(corner(r, s), corner(r, s + 1), corner(r + 1, s + 1));
            tube.addFace(corner(r, s), corner(r + 1, s + 1), corner(r + 1, s));
        }
    sw::SkinnedMeshNode creature;  // 3
    creature.mesh = tube.build();
    creature.skin = sw::skinForBuiltMesh(tube, skin);
    scene.nodes.push_back(creature);
    sw::TargetNode look;  // 4
    look.name = "Look";
    // Roughly half way up the 4.5 high tube, so the camera, whose target is node 4, keeps the
    // creature in the middle of the view.
    look.position = sw::constantVector({0, 0, 2.2f});
    scene.nodes.push_back(look);
    sw::CameraNode camera;  // 5
    camera.name = "Orbit";
    camera.target = 4;
    camera.position = sw::VectorTrack::keyed({{0, {7, -7, 3}, {}}, {5000, {-7, -7, 4}, {}}, {10000, {7, -7, 3}, {}}});
    camera.roll = sw::FloatTrack::keyed({{0, 0, {}}, {5000, 0.2f, {}}, {10000, 0, {}}});
    camera.nearPlane = 0.5f;
    camera.farPlane = 100;
    scene.nodes.push_back(camera);
    sw::MeshNode ground;  // 6
    ground.mesh = floorPlane("Ground", 1, 10);
    scene.nodes.push_back(ground);
    sw::LightNode sun;  // 7
    sun.name = "Sun";
    sun.position = sw::constantVector({5, -8, 10});
    sun.color = sw::constantVector({1, 0.95f, 0.85f});
    scene.nodes.push_back(sun);
    sw::LightNode rim;  // 8
    rim.name = "Rim";
    rim.position = sw::constantVector({-6, 6, 4});
    rim.color = sw::constantVector({0.3f, 1, 0.6f});
    rim.multiplier = 0.8f;
    scene.nodes.push_back(rim);
    return scene;
}

// --- music ----------------------------------------------------------------

void writeWav(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int rate) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The RIFF size leaves out its own 8 bytes of header: 4 for "WAVE", 24 for the format chunk, 8
    // for the data header, then the samples. 30 s at 22050 Hz are 1323000 bytes, so it is 1323036.
    out.write("RIFF", 4), u32(36 + bytes), out.write("WAVE", 4);
    // A format chunk of 16 bytes: PCM, one channel, the rate, bytes per second, 2 bytes per sample
    // frame and 16 bits per sample. The rate * 2, the 2 and the 16 must change together if the
    // sample type or channel count does.
    out.write("fmt ", 4), u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4), u32(bytes);
    out.write(reinterpret_cast<const char*>(samples.data()), bytes);
    // A stream stays failed after its first error, so this one test also catches a file that could
    // not be opened.
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

// An arpeggio over a slow four-chord progression with a bass line: plucked
// notes with exponential decay, long enough for the whole show.
void writeMusic(const std::filesystem::path& path) {
    constexpr int kRate = 22050;
    // One second longer than the show, which gives the last notes room to ring: the final one
    // starts at 29.75 s and lasts until 30.35 s.
    std::vector<float> mix(static_cast<size_t>(kRate) * (kShowSeconds + 1), 0.f);
    const int chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};  // Am F C G
    auto note = [&](double start, int midi, double length, float volume) {
        // Equal temperament from note 69 at 440 Hz, doubling every 12 notes: 57 gives 220 Hz.
        const double frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
        const size_t first = static_cast<size_t>(start * kRate);
        const size_t count = static_cast<size_t>(length * kRate);
        // The second condition cuts off a note that would run past the end of the mix.
        for (size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double tone = std::sin(2 * M_PI * frequency * t) + 0.3 * std::sin(4 * M_PI * frequency * t);
            // Added to what is there, so notes can overlap. The last factor ramps the volume up
            // over the first 5 ms (t * 200 reaches 1 at 0.005 s), since a sudden start would
            // click.
            mix[first + i] += static_cast<float>(volume * tone * std::exp(-3.0 * t) * std::fmin(1.0, t * 200));
        }
    };
    const double beat = 0.25;
    for (int bar = 0; bar * 2.0 < kShowSeconds; ++bar) {
        const int* chord = chords[bar % 4];
        note(bar * 2.0, chord[0] - 24, 2.0, 0.35f);
        // Eight notes to a bar of 2 s. step % 3 picks the chord note and steps 3 to 5 are an
        // octave higher: the first chord plays 57, 60, 64, 69, 72, 76, 57, 60.
        for (int step = 0; step < 8; ++step) note(bar * 2.0 + step * beat, chord[step % 3] + 12 * (step / 3 % 2), 0.6, 0.15f);
    }
    std::vector<std::int16_t> samples(static_cast<size_t>(kRate) * kShowSeconds);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Stays at 1 until the last second, then falls linearly towards 0. The extra second of the
        // mix is dropped, as samples covers just the show.
        const float fade = std::fmin(1.f, static_cast<float>(samples.size() - i) / kRate);
        // Overlapping notes may add up to more than 1, so the sum is clamped before scaling; 30000
        // then fits into 16 bits with some room to spare.
        samples[i] = static_cast<std::int16_t>(std::fmax(-1.f, std::fmin(1.f, mix[i] * fade)) * 30000);
    }
    writeWav(path, samples, kRate);
}

// --- the script -------------------------------------------------------------

constexpr const char* kScript = R"(// vkplayer example show: three scenes, overlays, text and music.
// It ends when the music ends, or on Escape.
Scene temple;
Scene glass;
Scene creature;
temple.load("temple.vkx");
glass.load("glass.vkx");
creature.load("creature.vkx");
warpper.lightsOn(1);
warpper.uploadTexture("logo.png");
float logo = warpper.getTexture("logo.png");

warpper.initSound();
warpper.createStream("music.wav");
warpper.playStream();

float length = 30000;
float part = 10000;
float t = 0;
float fade = 0;
timer.start();
while (t < length) {
  t = timer.getTime();
  warpper.clear(1, 1);
  if (t < part) {
    temple.draw(t);
  } else {
    if (t < 2 * part) {
      glass.draw(t - part);
    } else {
      creature.draw(t - 2 * part);
    }
  }

  // Fade through black at every change of scene.
  fade = 0;
  if (t % part < 500) {
    fade = 1 - (t % part) / 500;
  }
  if (t % part > part - 500) {
    fade = (t % part - part + 500) / 500;
  }
  if (fade > 0) {
    warpper.drawRectangle(0, 0, 1, 1, 0, 0, 0, fade);
  }

  // Title strip, caption and progress.
  warpper.drawRectangle(0, 0.86, 1, 1, 0, 0, 0, 0.5);
  warpper.setDiffuseTexture(logo);
  warpper.drawTRectangle(0.02, 0.02, 0, 0, 0.3, 0.08, 1, 1, 1, 1, 1, 0.9);
  warpper.setDiffuseTexture(-1);
  warpper.setTextScale(0.05, 0.05);
  warpper.setTextColor(1, 1, 0.8, 1);
  warpper.setTextPos(0.03, 0.88);
  warpper.printf("vkplayer example show");
  warpper.setTextColor(0.7, 0.9, 1, 1);
  warpper.setTextPos(0.03, 0.93);
  warpper.printf("%.1f s", t / 1000);
  warpper.drawBar(0.45, 0.9, 0.95, 0.95, 1, 0.7, 0.2, 1, floor(t / length * 10), t / length * 10 - floor(t / length * 10), "AAAAAAAAAA", 1.7);
  warpper.presentFPS();
  warpper.flip();
}
)";

void writeText(const std::filesystem::path& path, const char* text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Returns 2 for wrong usage, 1 when anything fails to be written and 0 on success. Files written
// before a failure stay in the folder.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example_show OUTPUT_DIR\n");
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        // Creates missing parent folders too and accepts a folder that already exists, so the
        // program can be run again over its own output.
        std::filesystem::create_directories(dir);
        writeTextures(dir);
        // The scene and music names from here on must be the ones the script loads.
        sw::saveScene(templeScene(), (dir / "temple.vkx").string());
        sw::saveScene(glassScene(), (dir / "glass.vkx").string());
        sw::saveScene(creatureScene(), (dir / "creature.vkx").string());
        writeMusic(dir / "music.wav");
        writeText(dir / "script.txt", kScript);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_example_show: %s\n", error.what());
        return 1;
    } catch (const base::RaisedError& error) {
        // text() may be null, and passing null to %s is undefined.
        std::fprintf(stderr, "make_example_show: %s\n", error.text() ? error.text() : "");
        return 1;
    }
    return 0;
}
