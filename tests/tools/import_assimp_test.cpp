// vkix import through assimp: a Wavefront cube and an animated glTF
// triangle with a camera, both written here. The y-up model stands on the
// player's z-up floor, normals the file lacks are computed smooth, textures
// are found whatever their letter case, and the animation becomes sampled
// tracks that the player evaluates back into the model's own motion.
#include <cmath>

#include "made_models.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/mesh.h"
#include "scene/target.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

void expectPoint(const anim::Vec4& point, float x, float y, float z, const char* what) {
    EXPECT_NEAR(point.x, x, 1e-4f) << what;
    EXPECT_NEAR(point.y, y, 1e-4f) << what;
    EXPECT_NEAR(point.z, z, 1e-4f) << what;
}

class ImportAssimp : public VkixTest {};

TEST_F(ImportAssimp, ObjCubeStandsOnTheFloorWithSmoothNormalsAndItsTexture) {
    writeObjCube(folder_);
    writeImage(path("cubo.png"));
    const scene::Scene& loaded = load(importModel(path("cube.obj"), "out/cube.vkx"));
    ASSERT_EQ(countOf<scene::Mesh>(), 1);
    const scene::Mesh* cube = nullptr;
    for (std::int32_t i = 0; i < loaded.nodeCount; ++i)
        if (auto* mesh = dynamic_cast<const scene::Mesh*>(loaded.node(i))) cube = mesh;
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->mesh.faceCount, 12);
    ASSERT_GE(cube->mesh.materialId, 0);
    const scene::Material& red = loaded.materials.at(cube->mesh.materialId);
    EXPECT_STRCASEEQ(red.name, "rojo");
    EXPECT_FLOAT_EQ(red.diffuse.x, 0.8f);
    EXPECT_FLOAT_EQ(red.diffuse.y, 0.1f);
    EXPECT_STREQ(red.maps[scene::kBaseMapSlot].fileName, "cubo.png");
    EXPECT_GE(red.maps[scene::kBaseMapSlot].textureId, 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(path("out/cubo.png")));

    // The model's up (+y) is the player's +z.
    const_cast<scene::Scene&>(loaded).updateNodes(0);
    expectPoint(anim::transformPoint({0, 1, 0}, cube->geometry), 0, 0, 1, "the top");
    expectPoint(anim::transformPoint({0, 0, 1}, cube->geometry), 0, -1, 0, "the front");

    // No normals in the file: each corner gets the mean of the faces at its
    // position, which on a cube points away from its centre.
    const render::WarpperMesh& drawn = cube->drawnBuffer();
    ASSERT_EQ(drawn.indexCount(), 36);
    for (std::int32_t k = 0; k < drawn.indexCount(); ++k) {
        const int j = drawn.indices.at(k);
        const render::MeshPosition& p = drawn.positions.at(j);
        const render::MeshPosition& n = drawn.normals.at(j);
        const float away[3] = {p.x - 0.5f, p.y - 0.5f, p.z - 0.5f};
        const float length = std::sqrt(away[0] * away[0] + away[1] * away[1] + away[2] * away[2]);
        EXPECT_NEAR(n.x, away[0] / length, 1e-3f) << "corner " << k;
        EXPECT_NEAR(n.y, away[1] / length, 1e-3f) << "corner " << k;
        EXPECT_NEAR(n.z, away[2] / length, 1e-3f) << "corner " << k;
    }
    // No camera and no light in the file: the default ones.
    ASSERT_NE(loaded.camera, nullptr);
    EXPECT_STREQ(loaded.camera->name, "Camara");
    EXPECT_NE(nodeNamed<scene::Light>("Luz"), nullptr);
}

TEST_F(ImportAssimp, GltfAnimationIsSampledAtTheDefaultRateUpToItsEnd) {
    writeAnimatedGltf(folder_);
    const scene::Scene& loaded = load(importModel(path("tri.gltf")));
    EXPECT_EQ(loaded.endTime, 2000);
    const scene::Mesh* tri = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    for (const auto* track : {&tri->tracks.positionTrack, &tri->tracks.scaleTrack}) {
        ASSERT_TRUE(track->isSampled());
        EXPECT_EQ(track->samplePeriod, 33);  // 30 samples a second, as the player divides
        EXPECT_EQ(track->count, 62);         // 0, 33, ..., 1980, then one past the end
    }
    EXPECT_TRUE(tri->tracks.rotationTrack.isSampled());
    EXPECT_EQ(tri->tracks.rotationTrack.count, 62);
}

// At 10 samples a second every corner of the motion falls on a sample, so
// the player's linear and spherical blending give back the model's motion.
TEST_F(ImportAssimp, SampledTracksReplayTheMotion) {
    writeAnimatedGltf(folder_);
    scene::Scene& loaded = load(importModel(path("tri.gltf"), "scene.vkx", {"--rate", "10"}));
    const scene::Mesh* tri = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->tracks.positionTrack.samplePeriod, 100);
    EXPECT_EQ(tri->tracks.positionTrack.count, 21);
    struct Moment {
        std::int32_t time;
        float x, y, z;  // where the triangle's corner (1, 0, 0) is, z up
    } moments[] = {
        {0, 1, 0, 0},                         // at rest
        {250, 1.4238795f, 0, 0.3826834f},     // moved by (0.5, 0, 0), turned 22.5 degrees about the model's up
        {500, 1.7071068f, 0, 0.7071068f},     // moved by (1, 0, 0), turned 45 degrees
        {1000, 2, 0, 1},                      // moved by (2, 0, 0), turned 90 degrees
        {2000, 1, 0, 2},                      // moved by (2, 2, 0), turned 180 degrees
        {2500, 1, 0, 2},                      // held after the end
    };
    for (const Moment& m : moments) {
        loaded.updateNodes(m.time);
        expectPoint(anim::transformPoint({1, 0, 0}, tri->geometry), m.x, m.y, m.z,
                    ("at " + std::to_string(m.time) + " ms").c_str());
    }
}

TEST_F(ImportAssimp, GltfCameraLooksDownItsNodesMinusZ) {
    writeAnimatedGltf(folder_);
    scene::Scene& loaded = load(importModel(path("tri.gltf")));
    ASSERT_NE(loaded.camera, nullptr);
    EXPECT_STREQ(loaded.camera->name, "Cam");
    EXPECT_EQ(loaded.camera->targetIndex, -1);
    loaded.updateNodes(0);
    const anim::Matrix4& world = loaded.camera->world;
    // At the model's (0, 0, 5), which is the player's (0, -5, 0), looking at the triangle.
    expectPoint({world(3, 0), world(3, 1), world(3, 2)}, 0, -5, 0, "eye");
    expectPoint({world(2, 0), world(2, 1), world(2, 2)}, 0, -1, 0, "back");
    expectPoint({world(1, 0), world(1, 1), world(1, 2)}, 0, 0, 1, "up");
    EXPECT_FLOAT_EQ(loaded.camera->nearPlane, 0.5f);
    EXPECT_FLOAT_EQ(loaded.camera->farPlane, 50);
    EXPECT_NEAR(loaded.camera->fov, 0.9f, 1e-5f);  // assimp's horizontal angle: yfov × aspect
    EXPECT_NE(nodeNamed<scene::Light>("Luz"), nullptr);
}

}  // namespace
}  // namespace vkix_test
