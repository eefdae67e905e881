// vkix import of 3D Studio files: every real file of the test data imports
// and loads with the player's loader, with the objects, cameras, lights,
// materials, maps, hierarchy and keyframer tracks the files hold; a file
// written here checks TCB and ease values, a spot light and a rolled camera.
#include <lib3ds/file.h>
#include <lib3ds/node.h>
#include <strings.h>

#include <cmath>
#include <numbers>
#include <set>

#include "made_models.h"
#include "render/light_attenuation.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/mesh.h"
#include "scene/target.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

// Imports 3D Studio files through the vkix command line, loads the resulting scene with the
// player's loader and compares its nodes, tracks and materials with known values. One group of
// tests reads real files, most broadly through a table with a row per file; the other reads a
// small file written on the spot, whose values the tests know exactly. Small helpers reduce a
// scene to sets of names or lists of key times, so that one comparison covers a whole list. The
// fixture's node lookups take no scene argument, so an import and load has to come before them.
// Times are in milliseconds and angles in radians, while the files count frames and degrees.
constexpr float kRadiansPerDegree = static_cast<float>(std::numbers::pi / 180);

// Milliseconds of a keyframer frame at 30 frames a second, as the header's
// ticks give them: frame × 160 ticks.
std::int32_t frameMs(int frame) { return scene::millisecondsFromTicks(frame * 160); }

// The set drops order and repeats: two nodes of one kind with the same name show up as one, so a
// comparison of sets does not count nodes. A scene with no node of the kind gives an empty set.
std::set<std::string> namesOf(const scene::Scene& loaded, bool (*kind)(const scene::SceneNode*)) {
    std::set<std::string> names;
    for (std::int32_t i = 0; i < loaded.nodeCount; ++i)
        if (kind(loaded.node(i))) names.insert(loaded.node(i)->name);
    return names;
}
// These three have the plain function type that namesOf takes. A failed cast of a pointer gives
// null, so a node of another kind answers false rather than throwing.
bool isMesh(const scene::SceneNode* node) { return dynamic_cast<const scene::Mesh*>(node) != nullptr; }
bool isCamera(const scene::SceneNode* node) { return dynamic_cast<const scene::Camera*>(node) != nullptr; }
bool isLight(const scene::SceneNode* node) { return dynamic_cast<const scene::Light*>(node) != nullptr; }

// Letter case is ignored and the first match wins. The result points into the loaded scene and
// must not outlive it; it is null when no material has the name, so callers assert on it before
// reading.
const scene::Material* materialNamed(const scene::Scene& loaded, const char* name) {
    for (std::int32_t i = 0; i < loaded.materialCount; ++i)
        if (strcasecmp(loaded.materials.at(i).name, name) == 0) return &loaded.materials.at(i);
    return nullptr;
}

// A template because roll, position and rotation tracks are different types that share count and
// keys[i].time. Comparing the whole list checks the number of keys and their order along with the
// times.
template <typename Track>
std::vector<std::int32_t> keyTimes(const Track& track) {
    std::vector<std::int32_t> times;
    for (std::int32_t i = 0; i < track.count; ++i) times.push_back(track.keys[i].time);
    return times;
}

struct ModelCase {
    const char* file;
    // Names as they read once anything from a '#' on has been cut off.
    std::set<std::string> meshes;
    std::set<std::string> cameras;
    std::set<std::string> lights;
    // Only the materials listed here are looked up, so the list may be shorter than materialCount:
    // cubes_with_alpha.3DS names two of its five.
    std::vector<std::pair<const char*, const char*>> baseMaps;  // material, map file ("" for none)
    std::int32_t materialCount;
    std::int32_t endTime;  // ms: the segment's end; 10 s for a still file, whatever its segment
};

// What testdata/3ds/README.md says of each file. Files without a camera or
// a light get the default ones ("Camara", "Luz").
const ModelCase kModels[] = {
    {"CameraRollAnim.3ds", {"Box01"}, {"Camera01"}, {"Luz"}, {}, 0, 10000},
    {"CameraRollAnimWithChildObject.3ds", {"Box01", "Box02"}, {"Camera01"}, {"Luz"}, {}, 0, 10000},
    {"TargetCameraAnim.3ds", {"Box01"}, {"Camera01"}, {"Luz"}, {}, 0, 10000},
    {"RotatingCube.3DS", {"Box01"}, {"Camara"}, {"Luz"}, {}, 0, 10000},
    {"cube_with_diffuse_texture.3DS", {"Quader01"}, {"Camara"}, {"Luz"}, {{"01 - Default", "test.png"}}, 1, 10000},
    {"cubes_with_alpha.3DS",
     {"Quader01", "Quader02", "Quader03", "Quader04", "Quader05"},
     {"Camara"},
     {"Luz"},
     {{"01 - Default", ""}, {"Transparent", ""}},
     5,
     10000},
    {"test1.3ds",
     {"Box01", "Box02", "Box04", "Box05", "Box06", "Box07", "Box08", "Box09", "Box10"},
     {"Camara"},
     {"Luz"},
     {{"1 - Default", "CWALL02.jpg"}, {"2 - Default", "IMAGE1.jpg"}, {"3 - Default", "IMAGE2.jpg"}},
     3,
     10000},
    {"fels.3ds", {"Default"}, {"Camara"}, {"Luz"}, {{"Default", ""}}, 1, 10000},
    {"nonbsd/pyramob.3DS", {"Torus Knot"}, {"Camera01"}, {"Spot01", "Omni01", "Omni02"}, {{"Gold ", ""}}, 1, 10000},
    {"nonbsd/jeep1.3ds",
     {"flw", "frw", "lsteer", "main", "rlw", "rrw", "rsteer"},
     {"Camara"},
     {"Luz"},
     {{"Material01", "jeep1.jpg"}},
     1,
     10000},
    {"nonbsd/mar_rifle.3ds", {"m_rifle"}, {"Camara"}, {"Luz"}, {{"mat1", "m_rifl.bmp"}}, 1, 10000},
    {"nonbsd/mp5_sil.3ds", {"Line06"}, {"Camara"}, {"Luz"}, {{"material01", "mp5sil.bmp"}}, 1, 10000},
    {"nonbsd/cart_wheel.3DS",
     {"rad11", "rad12", "rad13", "rad14", "rad15", "rad16", "rad17", "rad18", "rad19", "rad20", "wheel_inne",
      "wheel_meta", "wheel_oute"},
     {"Camara"},
     {"Luz"},
     {{"Wheel_wood", ""}, {"wood_metal", ""}},
     2,
     10000},
};

class Import3ds : public VkixTest {
protected:
    // Imports a file of the test data (skipping the test when it is absent) and loads it.
    scene::Scene& importAndLoad(const std::string& file, const std::vector<std::string>& options = {}) {
        const fs::path model = modelsDir() / file;
        if (!fs::exists(model)) {
            // The fatal assertions of GoogleTest return without a value and cannot be used in a
            // function that returns a scene, so the failure is recorded here and the function
            // still has to return something.
            ADD_FAILURE() << model << " is missing";
            return load(path("missing.vkx"));
        }
        // The scene goes to the same scene.vkx each time, replacing the one before; the dump in
        // the table test below relies on that name.
        return load(importModel(model, "scene.vkx", options));
    }
};

TEST_F(Import3ds, EveryFileLoadsWithItsObjectsCamerasLightsAndMaterials) {
    VKIX_REQUIRE_MODELS();
    for (const ModelCase& c : kModels) {
        SCOPED_TRACE(c.file);
        // Checked here first because importAndLoad records a failure for an absent file, while
        // this test passes over it and goes on with the next row.
        if (!fs::exists(modelsDir() / c.file)) {
            std::printf("skipping %s: not in the test data\n", c.file);
            continue;
        }
        const scene::Scene& loaded = importAndLoad(c.file);
        std::set<std::string> meshes;
        // A name without '#' stays whole, since find then gives npos and substr takes everything.
        // Names that differ only after the '#' fall together in the set: Box01#1 and Box01#2 would
        // both count as Box01.
        for (const std::string& name : namesOf(loaded, isMesh)) meshes.insert(name.substr(0, name.find('#')));
        EXPECT_EQ(meshes, c.meshes);
        EXPECT_EQ(namesOf(loaded, isCamera), c.cameras);
        EXPECT_EQ(namesOf(loaded, isLight), c.lights);
        // Holds for files without a camera too, because the import adds one and the scene must
        // have it in use.
        ASSERT_NE(loaded.camera, nullptr);
        EXPECT_EQ(loaded.materialCount, c.materialCount);
        for (const auto& [materialName, map] : c.baseMaps) {
            const scene::Material* material = materialNamed(loaded, materialName);
            ASSERT_NE(material, nullptr) << materialName;
            EXPECT_STREQ(material->maps[scene::kBaseMapSlot].fileName, map) << materialName;
            // Name and texture must agree in both directions: CWALL02.jpg needs an id of 0 or
            // more, and a material whose map is "" must have a negative one.
            EXPECT_EQ(material->maps[scene::kBaseMapSlot].textureId >= 0, map[0] != '\0') << materialName;
        }
        EXPECT_EQ(loaded.endTime, c.endTime);
        // The dump of the same file, through the command line, passes too.
        const RunResult dump = runVkix({"dump", path("scene.vkx").string()});
        EXPECT_EQ(dump.status, 0) << dump.err;
    }
}

TEST_F(Import3ds, TargetCameraKeepsItsRollAndLooksAtItsTargetNode) {
    VKIX_REQUIRE_MODELS();
    importAndLoad("CameraRollAnim.3ds");
    const scene::Camera* camera = nodeNamed<scene::Camera>("Camera01");
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->target, nullptr);
    EXPECT_STREQ(camera->target->name, "Camera01.Target");
    EXPECT_NE(dynamic_cast<const scene::Target*>(camera->target), nullptr);
    // Frame 120 is 19200 ticks, which is 4000 ms at 30 frames a second.
    EXPECT_EQ(keyTimes(camera->rollTrack), (std::vector<std::int32_t>{0, frameMs(120)}));
    EXPECT_NEAR(camera->rollTrack.keys[0].value, -0.0532355f * kRadiansPerDegree, 1e-6f);
    // -77.3054 degrees come to about -1.3492 radians. The tolerance is wider than for the first
    // key because a float of this size carries a larger rounding error.
    EXPECT_NEAR(camera->rollTrack.keys[1].value, -77.3054f * kRadiansPerDegree, 1e-5f);
    EXPECT_NEAR(camera->fovTrack.keys[0].value, 45 * kRadiansPerDegree, 1e-6f);
    // The exact planes are left open; what a perspective projection needs is a near plane above 0
    // and a far plane beyond it.
    EXPECT_GT(camera->nearPlane, 0);
    EXPECT_GT(camera->farPlane, camera->nearPlane);
}

TEST_F(Import3ds, TargetCameraPathKeepsItsKeyTimes) {
    VKIX_REQUIRE_MODELS();
    importAndLoad("TargetCameraAnim.3ds");
    const scene::Camera* camera = nodeNamed<scene::Camera>("Camera01");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(keyTimes(camera->positionTrack), (std::vector<std::int32_t>{0, 1000, 2000, 3000}));
    const auto* target = dynamic_cast<const scene::Target*>(camera->target);
    ASSERT_NE(target, nullptr);
    // The target has three keys where the eye has four: each node keeps its own list, and no key
    // is made up to match the other's.
    EXPECT_EQ(keyTimes(target->tracks.positionTrack), (std::vector<std::int32_t>{0, 1000, 2000}));
}

TEST_F(Import3ds, ChildOfTheCameraNodeKeepsItsParentAndItsKeys) {
    VKIX_REQUIRE_MODELS();
    importAndLoad("CameraRollAnimWithChildObject.3ds");
    const scene::Mesh* box = nodeNamed<scene::Mesh>("Box02");
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->parent, nullptr);
    EXPECT_STREQ(box->parent->name, "Camera01");
    EXPECT_NE(dynamic_cast<const scene::Camera*>(box->parent), nullptr);
    EXPECT_EQ(box->tracks.positionTrack.count, 119);
    // Fatal, because the lines below read keys 0 and 1.
    ASSERT_EQ(box->tracks.rotationTrack.count, 2);
    // The second key turns by nothing about no axis: its orientation is the first's.
    const anim::Quat& first = box->tracks.rotationTrack.keys[0].orientation;
    // An axis of length zero cannot be normalised; doing so would give NaN, which fails each
    // EXPECT_NEAR below. The four components are compared directly, so the negated quaternion,
    // though the same orientation, would not pass.
    const anim::Quat& second = box->tracks.rotationTrack.keys[1].orientation;
    EXPECT_NEAR(second.w, first.w, 1e-6f);
    EXPECT_NEAR(second.x, first.x, 1e-6f);
    EXPECT_NEAR(second.y, first.y, 1e-6f);
    EXPECT_NEAR(second.z, first.z, 1e-6f);
}

TEST_F(Import3ds, EveryRotationKeyIsKeptAtItsFrame) {
    VKIX_REQUIRE_MODELS();
    importAndLoad("RotatingCube.3DS");
    const scene::Mesh* box = nodeNamed<scene::Mesh>("Box01");
    ASSERT_NE(box, nullptr);
    const anim::RotationTrack& rotation = box->tracks.rotationTrack;
    // Key i sits at frame i, so the 182 keys cover frames 0 to 181. The expected time comes from
    // frameMs because most frames do not fall on a whole millisecond: frame 1 is 33.3 ms.
    ASSERT_EQ(rotation.count, 182);
    for (std::int32_t i = 0; i < rotation.count; ++i) {
        EXPECT_EQ(rotation.keys[i].time, frameMs(i)) << "key " << i;
        // Each key's turn builds on the orientation before it, so an error in length could grow
        // along the track; checking each key shows where it starts.
        EXPECT_NEAR(anim::quatLength(rotation.keys[i].orientation), 1, 1e-4f) << "key " << i;
    }
}

TEST_F(Import3ds, DummyGroupsItsChildrenAsATargetNode) {
    VKIX_REQUIRE_MODELS();
    // The check above is for the test models as a whole; this one is for a single file that may be
    // absent even when the others are there.
    VK_REQUIRE_TEST_DATA("3ds/nonbsd/cart_wheel.3DS");
    const scene::Scene& loaded = importAndLoad("nonbsd/cart_wheel.3DS");
    const scene::Target* dummy = nodeNamed<scene::Target>("wheel_2");
    ASSERT_NE(dummy, nullptr);
    int children = 0;
    for (std::int32_t i = 0; i < loaded.nodeCount; ++i)
        if (isMesh(loaded.node(i))) {
            EXPECT_EQ(loaded.node(i)->parent, dummy) << loaded.node(i)->name;
            ++children;
        }
    // The same 13 objects as in the table row of this file. The count also keeps the loop from
    // passing on a scene without meshes, where no parent would have been compared.
    EXPECT_EQ(children, 13);
}

TEST_F(Import3ds, LightsKeepTheirKindColourAndCone) {
    VKIX_REQUIRE_MODELS();
    VK_REQUIRE_TEST_DATA("3ds/nonbsd/pyramob.3DS");
    scene::Scene& loaded = importAndLoad("nonbsd/pyramob.3DS");
    const scene::Light* spot = nodeNamed<scene::Light>("Spot01");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->lightType, scene::kSpotLight);
    EXPECT_FLOAT_EQ(spot->hotspot, 39.6f);
    EXPECT_FLOAT_EQ(spot->falloff, 46.6f);
    // The lights state no attenuation: each is made as much stronger as the
    // player's attenuation takes away over its distance to the knot's
    // surfaces (from the middle of the knot's box, less a quarter of its diagonal).
    loaded.updateNodes(0);
    // Both the knot's geometry matrix and the lights' world matrices are read below, so the scene
    // has to be updated first.
    const scene::Mesh* knot = nodeNamed<scene::Mesh>("Torus Knot");
    ASSERT_NE(knot, nullptr);
    // The bounds start far outside the model and the wrong way round, so the first vertex replaces
    // both on each axis.
    float low[3] = {1e30f, 1e30f, 1e30f}, high[3] = {-1e30f, -1e30f, -1e30f};
    for (const scene::Float3& p : knot->mesh.positions) {
        // The fourth component 1 lets the matrix's translation act on the point; with 0 the box
        // would stay around the origin.
        const anim::Vec4 w = anim::transformPoint({p.x, p.y, p.z, 1}, knot->geometry);
        const float xyz[3] = {w.x, w.y, w.z};
        for (int a = 0; a < 3; ++a) low[a] = std::min(low[a], xyz[a]), high[a] = std::max(high[a], xyz[a]);
    }
    const float diagonal = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]);
    // Recomputes the factor independently from the box. Row 3 of a world matrix holds the node's
    // position.
    const auto strength = [&](const scene::Light& light) {
        const anim::Matrix4& at = light.world;
        const float d = std::hypot(at(3, 0) - (low[0] + high[0]) / 2, at(3, 1) - (low[1] + high[1]) / 2,
                                   at(3, 2) - (low[2] + high[2]) / 2);
        // The clamp serves a light near or inside the mesh: with a diagonal of 40, a light 6 from
        // the middle would get 6 - 10 = -4 and is given 0, while one at 30 gets 20.
        return render::lightAttenuationDivisor(std::max(d - diagonal / 4, 0.0f));
    };
    EXPECT_NEAR(spot->multiplier, 1.43f * strength(*spot), 0.01f);
    // Keeps the check above from passing by accident: were the divisor close to 1, an import that
    // left the file's 1.43 alone would pass too.
    EXPECT_GT(spot->multiplier, 1.43f * 1.5f);
    ASSERT_NE(spot->target, nullptr);
    EXPECT_STREQ(spot->target->name, "Spot01.Target");
    for (const char* name : {"Omni01", "Omni02"}) {
        const scene::Light* omni = nodeNamed<scene::Light>(name);
        ASSERT_NE(omni, nullptr) << name;
        EXPECT_EQ(omni->lightType, scene::kPointLight) << name;
        EXPECT_EQ(omni->targetIndex, -1) << name;
        // 0.705882 is 180 of 255, a colour byte brought to the range 0 to 1.
        EXPECT_NEAR(omni->colorTrack.current.x, 0.705882f, 1e-5f) << name;
        EXPECT_NEAR(omni->multiplier, 0.56f * strength(*omni), 0.01f) << name;
    }
}

TEST_F(Import3ds, MissingTexturesAreLeftOutWithAWarning) {
    VKIX_REQUIRE_MODELS();
    // Run directly rather than through importAndLoad because the test needs the text on standard
    // error. Status 0 matters as much as the warning: a missing texture does not stop the import.
    const RunResult result = runVkix({"import", (modelsDir() / "cubes_with_alpha.3DS").string(), "-o", path("s.vkx").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.err.find("vkix: warning: the texture 'BERETTA_.JPG' of the material '01 - Default' is not beside the model"),
              std::string::npos)
        << result.err;
    const scene::Scene& loaded = load(path("s.vkx"));
    const scene::Material* transparent = materialNamed(loaded, "Transparent");
    ASSERT_NE(transparent, nullptr);
    EXPECT_FLOAT_EQ(transparent->transparency, 0.17f);
}

TEST_F(Import3ds, TexturesNamedInAnotherLetterCaseAreCopiedUnderTheirOwnName) {
    VKIX_REQUIRE_MODELS();
    // The scene goes to a subfolder, so the textures have to follow it there to be found beside
    // it.
    importModel(modelsDir() / "test1.3ds", "out/scene.vkx");
    for (const char* file : {"CWALL02.jpg", "IMAGE1.jpg", "IMAGE2.jpg"})
        EXPECT_TRUE(fs::is_regular_file(path("out") / file)) << file;
}

TEST_F(Import3ds, MeshWithoutSmoothingGroupsGetsSmoothNormals) {
    VKIX_REQUIRE_MODELS();
    importAndLoad("fels.3ds");
    const scene::Mesh* rock = nodeNamed<scene::Mesh>("Default");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->mesh.faceCount, 768);
    // A mesh without texture coordinates must end up with an empty list, not with one filled with
    // zeros.
    EXPECT_EQ(rock->mesh.texCoordCount, 0);
    // One normal per position: every face that meets at a position shares it.
    EXPECT_EQ(rock->mesh.normalCount, rock->mesh.positionCount);
}

TEST_F(Import3ds, NoDefaultViewAddsNoCameraAndNoLight) {
    VKIX_REQUIRE_MODELS();
    const scene::Scene& loaded = importAndLoad("fels.3ds", {"--no-default-view"});
    // Without the option the same file gets Camara and Luz, as its table row says, so the option
    // alone makes the difference here.
    EXPECT_EQ(loaded.camera, nullptr);
    EXPECT_EQ(countOf<scene::Light>(), 0);
    EXPECT_EQ(countOf<scene::Mesh>(), 1);
}

// --- a file written here --------------------------------------------------------

class Import3dsMade : public VkixTest {
protected:
    // The image must be beside the model before the import starts, or the map would be left out
    // with a warning and the material test would find no texture. The model's nodes are the mesh
    // Tri, the spot light Foco and the camera Ojo.
    scene::Scene& importMade(const std::vector<std::string>& options = {}) {
        writeKeyframed3ds(path("made.3ds"));
        writeImage(path("tex.png"));
        return load(importModel(path("made.3ds"), "out/made.vkx", options));
    }
};

TEST_F(Import3dsMade, KeysKeepTheirTensionContinuityBiasAndEaseAsRead) {
    const scene::Scene& loaded = importMade();
    const scene::Mesh* tri = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    const anim::VectorTrack& position = tri->tracks.positionTrack;
    ASSERT_EQ(position.count, 2);
    EXPECT_EQ(keyTimes(position), (std::vector<std::int32_t>{0, 1000}));
    // The keys set different values, and a value one of them leaves out is expected to be 0. So a
    // setting carried over to the next key, such as the first key's tension of 0.5, is caught.
    EXPECT_FLOAT_EQ(position.keys[0].tension, 0.5f);
    EXPECT_FLOAT_EQ(position.keys[0].easeFrom, 0.75f);
    EXPECT_FLOAT_EQ(position.keys[0].continuity, 0);
    EXPECT_FLOAT_EQ(position.keys[1].continuity, -0.25f);
    EXPECT_FLOAT_EQ(position.keys[1].bias, 0.5f);
    EXPECT_FLOAT_EQ(position.keys[1].easeTo, 0.25f);
    EXPECT_FLOAT_EQ(position.keys[1].tension, 0);
    EXPECT_FLOAT_EQ(position.keys[1].value.x, 10);
    // The rotation key: its axis and angle as read, the turn from the identity.
    const anim::RotationTrack& rotation = tri->tracks.rotationTrack;
    ASSERT_EQ(rotation.count, 1);
    EXPECT_FLOAT_EQ(rotation.keys[0].axis.z, 1);
    EXPECT_FLOAT_EQ(rotation.keys[0].angle, 0.5f);
    // The segment 0..60 frames in ticks: 9600, 2000 ms.
    EXPECT_EQ(loaded.startTime, 0);
    EXPECT_EQ(loaded.endTime, 2000);
}

TEST_F(Import3dsMade, FramesPerSecondScalesKeyAndHeaderTimes) {
    const scene::Scene& loaded = importMade({"--fps", "25"});
    const scene::Mesh* tri = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    // The second key is at frame 30: 30 / 25 is 1.2 s instead of 1 s. The segment's end at frame
    // 60 moves from 2000 to 2400 ms in the same way.
    EXPECT_EQ(keyTimes(tri->tracks.positionTrack), (std::vector<std::int32_t>{0, 1200}));
    EXPECT_EQ(loaded.endTime, 2400);
}

TEST_F(Import3dsMade, MaterialKeepsItsColourTransparencyAndMap) {
    const scene::Scene& loaded = importMade();
    const scene::Material* red = materialNamed(loaded, "Rojo");
    ASSERT_NE(red, nullptr);
    EXPECT_FLOAT_EQ(red->diffuse.x, 1);
    EXPECT_FLOAT_EQ(red->diffuse.y, 0);
    EXPECT_FLOAT_EQ(red->transparency, 0.25f);
    EXPECT_EQ(red->blendMode, 2);
    EXPECT_STREQ(red->maps[scene::kBaseMapSlot].fileName, "tex.png");
    EXPECT_FLOAT_EQ(red->maps[scene::kBaseMapSlot].amount, 0.5f);
    EXPECT_GE(red->maps[scene::kBaseMapSlot].textureId, 0);
    const scene::Mesh* tri = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    // An index into the scene's materials, not a name; 0 is the first one.
    EXPECT_EQ(tri->mesh.materialId, 0);
}

TEST_F(Import3dsMade, SpotLightLooksAtItsTargetWithItsColourAndCone) {
    importMade();
    const scene::Light* spot = nodeNamed<scene::Light>("Foco");
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->lightType, scene::kSpotLight);
    // 2 in the file, made stronger for the player's attenuation over its 10
    // units to the triangle's middle, less a quarter of the triangle's diagonal.
    const float toSurfaces = std::hypot(10.0f, std::hypot(0.5f, 0.5f)) - std::sqrt(2.0f) / 4;
    // The distance to the triangle's middle is about 10.025 and a quarter of the diagonal about
    // 0.354, which leaves roughly 9.671 for the divisor.
    EXPECT_NEAR(spot->multiplier, 2 * render::lightAttenuationDivisor(toSurfaces), 1e-3f);
    EXPECT_FLOAT_EQ(spot->hotspot, 20);
    EXPECT_FLOAT_EQ(spot->falloff, 35);
    ASSERT_NE(spot->target, nullptr);
    EXPECT_STREQ(spot->target->name, "Foco.Target");
    // The lookup result is held as const, but update changes the light. It has to run before
    // lastSettings, which hands back what the last update worked out.
    auto* light = const_cast<scene::Light*>(spot);
    light->update(0);
    const scene::LightSettings& settings = light->lastSettings();
    EXPECT_FLOAT_EQ(settings.color.x, 1);
    EXPECT_FLOAT_EQ(settings.color.y, 0.5f);
    EXPECT_FLOAT_EQ(settings.position.z, 10);
    // It shines down, from (0, 0, 10) onto the origin: its z axis points up.
    EXPECT_NEAR(settings.direction.z, 1, 1e-6f);
    // The file's own light keeps the default one out. Camera and light are decided separately:
    // CameraRollAnim.3ds brings a camera and still gets Luz.
    EXPECT_EQ(nodeNamed<scene::Light>("Luz"), nullptr);
}

TEST_F(Import3dsMade, CameraRollsAsTheKeyframerSays) {
    importMade();
    auto* camera = nodeNamed<scene::Camera>("Ojo");
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->fovTrack.keys[0].value, 40 * kRadiansPerDegree, 1e-6f);
    // The second roll key is at frame 60, the end of the segment, and its 30 degrees are about
    // 0.5236 radians.
    EXPECT_EQ(keyTimes(camera->rollTrack), (std::vector<std::int32_t>{0, 2000}));
    EXPECT_NEAR(camera->rollTrack.keys[1].value, 30 * kRadiansPerDegree, 1e-6f);
    EXPECT_EQ(nodeNamed<scene::Camera>("Camara"), nullptr);
}

}  // namespace
}  // namespace vkix_test
