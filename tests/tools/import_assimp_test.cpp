// vkix import through assimp: a Wavefront cube and an animated glTF
// triangle with a camera, both written here. The y-up model stands on the
// player's z-up floor, normals the file lacks are computed smooth across
// flat edges and hard across creases, a node's constant scale is baked into
// the vertices with unit normals, textures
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

TEST_F(ImportAssimp, ObjCubeStandsOnTheFloorWithHardEdgesAndItsTexture) {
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

    // No normals in the file: the cube's edges are creases, so each corner
    // gets its own face's normal, which points away from the centre along
    // one axis.
    const render::WarpperMesh& drawn = cube->drawnBuffer();
    ASSERT_EQ(drawn.indexCount(), 36);
    for (std::int32_t k = 0; k < drawn.indexCount(); ++k) {
        const render::MeshPosition& n = drawn.normals.at(drawn.indices.at(k));
        float face[3] = {0, 0, 0};  // the mean of the face's corners, less the centre
        for (int c = 0; c < 3; ++c) {
            const render::MeshPosition& p = drawn.positions.at(drawn.indices.at(k / 3 * 3 + c));
            face[0] += (p.x - 0.5f) / 3;
            face[1] += (p.y - 0.5f) / 3;
            face[2] += (p.z - 0.5f) / 3;
        }
        const int axis = std::fabs(face[0]) > 0.4f ? 0 : std::fabs(face[1]) > 0.4f ? 1 : 2;
        const float expected[3] = {axis == 0 ? std::copysign(1.0f, face[0]) : 0.0f,
                                   axis == 1 ? std::copysign(1.0f, face[1]) : 0.0f,
                                   axis == 2 ? std::copysign(1.0f, face[2]) : 0.0f};
        EXPECT_NEAR(n.x, expected[0], 1e-3f) << "corner " << k;
        EXPECT_NEAR(n.y, expected[1], 1e-3f) << "corner " << k;
        EXPECT_NEAR(n.z, expected[2], 1e-3f) << "corner " << k;
    }
    // No camera and no light in the file: the default ones.
    ASSERT_NE(loaded.camera, nullptr);
    EXPECT_STREQ(loaded.camera->name, "Camara");
    EXPECT_NE(nodeNamed<scene::Light>("Luz"), nullptr);
}

// Two faces meeting flatter than the crease angle share their normal along
// the edge; meeting at a sharper angle, each keeps its own.
TEST_F(ImportAssimp, NormalsAreSmoothAcrossFlatEdgesAndHardAcrossCreases) {
    const struct {
        float degrees;
        bool smooth;
    } cases[] = {{20, true}, {45, true}, {75, false}, {90, false}};
    for (const auto& c : cases) {
        writeObjFold(folder_, c.degrees);
        load(importModel(path("fold.obj"), "fold.vkx", {"--no-default-view"}));
        const scene::Mesh* fold = nullptr;
        for (std::int32_t i = 0; i < scene_->nodeCount; ++i)
            if (auto* mesh = dynamic_cast<const scene::Mesh*>(scene_->node(i))) fold = mesh;
        ASSERT_NE(fold, nullptr) << c.degrees;
        const render::WarpperMesh& drawn = fold->drawnBuffer();
        std::vector<render::MeshPosition> onTheEdge;
        for (std::int32_t k = 0; k < drawn.indexCount(); ++k) {
            const int j = drawn.indices.at(k);
            const render::MeshPosition& p = drawn.positions.at(j);
            if (std::fabs(p.x) < 1e-4f && std::fabs(p.z) < 1e-4f) onTheEdge.push_back(drawn.normals.at(j));
        }
        ASSERT_EQ(onTheEdge.size(), 6u) << c.degrees << " degrees: the six triangle corners on the shared edge";
        float widest = 0;
        for (const render::MeshPosition& n : onTheEdge) {
            EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-3f) << c.degrees << " degrees";
            const render::MeshPosition& m = onTheEdge.front();
            widest = std::max(widest, std::fabs(n.x - m.x) + std::fabs(n.y - m.y) + std::fabs(n.z - m.z));
        }
        if (c.smooth) {
            EXPECT_LT(widest, 1e-3f) << c.degrees << " degrees: one shared normal";
        } else {
            EXPECT_GT(widest, 0.5f) << c.degrees << " degrees: each face its own normal";
        }
    }
}

// A node's constant scale is baked into the vertices of its child's mesh:
// the nodes keep scale 1, the mesh has its scaled size, and its normals
// stay of unit length.
TEST_F(ImportAssimp, ConstantNodeScalesAreBakedIntoTheVertices) {
    for (float scale : {0.02f, 1.0f, 50.0f}) {
        writeScaledGltfCube(folder_, scale);
        load(importModel(path("scaled.gltf"), "scaled.vkx", {"--no-default-view"}));
        const scene::Mesh* cube = nodeNamed<scene::Mesh>("Cube");
        ASSERT_NE(cube, nullptr) << scale;
        const render::WarpperMesh& drawn = cube->drawnBuffer();
        float widest = 0;
        for (std::int32_t k = 0; k < drawn.indexCount(); ++k) {
            const render::MeshPosition& p = drawn.positions.at(drawn.indices.at(k));
            const render::MeshPosition& n = drawn.normals.at(drawn.indices.at(k));
            widest = std::max({widest, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
            EXPECT_NEAR(n.x * n.x + n.y * n.y + n.z * n.z, 1, 1e-3f) << scale;
        }
        EXPECT_NEAR(widest, scale / 2, scale * 1e-4f) << scale;
        scene_->updateNodes(0);
        // Scale 1 in the world matrix: its first row is a unit vector.
        const anim::Vec4 x = anim::transformPoint({1, 0, 0}, cube->geometry);
        const anim::Vec4 o = anim::transformPoint({0, 0, 0}, cube->geometry);
        EXPECT_NEAR(std::hypot(x.x - o.x, x.y - o.y, x.z - o.z), 1, 1e-4f) << scale;
        // The child's place, scaled with its parent: 0.5 up (+z in the player's world).
        EXPECT_NEAR(o.z, 0.5f * scale, 1e-4f * scale) << scale;
    }
}

// An animated scale cannot be baked: it stays on its node, and one warning
// for the whole model says so, naming the first such node.
TEST_F(ImportAssimp, AnAnimatedScaleStaysOnItsNodeAfterOneWarning) {
    writeScaleAnimatedGltf(folder_);
    const RunResult run = runVkix({"import", path("grows.gltf").string(), "-o", path("grows.vkx").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string warning = "vkix: warning: node 'Grows' animates its scale";
    EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("animates its scale"), run.err.rfind("animates its scale")) << "one warning: " << run.err;
    load(path("grows.vkx"));
    const scene::Mesh* grows = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(grows, nullptr);
    EXPECT_TRUE(grows->tracks.scaleTrack.isSampled());
    scene_->updateNodes(1100);  // past the last sample: the scale at the end, 3
    const anim::Vec4 x = anim::transformPoint({1, 0, 0}, grows->geometry);
    const anim::Vec4 o = anim::transformPoint({0, 0, 0}, grows->geometry);
    EXPECT_NEAR(std::hypot(x.x - o.x, x.y - o.y, x.z - o.z), 3, 1e-3f);
}

TEST_F(ImportAssimp, GltfAnimationIsSampledAtTheDefaultRateUpToItsEnd) {
    writeAnimatedGltf(folder_);
    const scene::Scene& loaded = load(importModel(path("tri.gltf")));
    EXPECT_EQ(loaded.endTime, 2000);
    const scene::Mesh* tri = nodeNamed<scene::Mesh>("Tri");
    ASSERT_NE(tri, nullptr);
    const auto& position = tri->tracks.positionTrack;
    ASSERT_TRUE(position.isSampled());
    EXPECT_EQ(position.samplePeriod, 33);  // 30 samples a second, as the player divides
    EXPECT_EQ(position.count, 62);         // 0, 33, ..., 1980, then one past the end
    // The scale does not move: it is baked into the vertices, and the node keeps one key of 1.
    EXPECT_FALSE(tri->tracks.scaleTrack.isSampled());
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
