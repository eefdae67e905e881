// Skinned meshes: welding by normal index, deformation by the bones' matrices,
// smooth normals from the deformed faces.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "scene/skinned_mesh.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

sw::TargetNode boneAt(sw::Vec3 position) {
    sw::TargetNode node;
    node.name = "hueso";
    node.position = sw::constantVector(position);
    return node;
}

// One triangle whose three positions share one normal index per position.
sw::SkinnedMeshNode triangle(std::vector<std::vector<sw::Influence>> skin) {
    sw::SkinnedMeshNode node;
    node.mesh.name = "piel";
    node.mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    node.mesh.positionIndices = {0, 1, 2};
    node.mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    node.mesh.normalIndices = {0, 1, 2};
    node.skin = std::move(skin);
    return node;
}

class SkinnedMeshes : public SuiteShowTest {
protected:
    scene::SkinnedMesh& loadAndDeform(const std::vector<sw::Node>& nodes, std::int32_t time = 0) {
        sw::SceneFile file;
        file.nodes = nodes;
        load(file);
        scene_.updateNodes(time);
        auto& skinned = nodeAs<scene::SkinnedMesh>(static_cast<std::int32_t>(nodes.size()) - 1);
        skinned.deform(scene_.matrices.get());
        return skinned;
    }
    static scene::Float3 drawnPosition(const scene::SkinnedMesh& mesh, int vertex) {
        const render::MeshPosition& p = mesh.buffer->positions.at(vertex);
        return {p.x, p.y, p.z};
    }
    static scene::Float3 drawnNormal(const scene::SkinnedMesh& mesh, int vertex) {
        const render::MeshPosition& n = mesh.buffer->normals.at(vertex);
        return {n.x, n.y, n.z};
    }
};

TEST_F(SkinnedMeshes, PositionsFollowTheBonesAsWeighted) {
    scene::SkinnedMesh& mesh = loadAndDeform({
        boneAt({0, 0, 5}),
        boneAt({0, 0, 0}),
        triangle({{{0, 1, {1, 0, 0}}},                    // one bone moved to z 5: (1, 0, 5)
                  {{1, 1, {1, 0, 0}}, {1, 1, {1, 0, 0}}},  // weights not normalised: (2, 0, 0)
                  {}}),                                   // no influence: the origin
    });
    EXPECT_EQ(drawnPosition(mesh, 0), (scene::Float3{1, 0, 5}));
    EXPECT_EQ(drawnPosition(mesh, 1), (scene::Float3{2, 0, 0}));
    EXPECT_EQ(drawnPosition(mesh, 2), (scene::Float3{0, 0, 0}));
    EXPECT_EQ(mesh.mesh.positions[0], (scene::Float3{1, 0, 5}));
    EXPECT_EQ(mesh.world, anim::identity());
    EXPECT_EQ(mesh.geometry, anim::identity());
}

TEST_F(SkinnedMeshes, BonesMayComeAfterTheMeshAndTurnTheOffset) {
    sw::TargetNode turned = boneAt({0, 0, 3});
    turned.rotation = sw::constantRotation({0, 0, 1}, static_cast<float>(M_PI / 2));
    sw::SceneFile file;
    file.nodes.push_back(triangle({{{1, 1, {1, 0, 0}}}, {{1, 1, {0, 1, 0}}}, {{1, 0.5f, {0, 0, 0}}}}));
    file.nodes.push_back(turned);
    load(file);
    scene_.updateNodes(0);
    auto& mesh = nodeAs<scene::SkinnedMesh>(0);
    mesh.deform(scene_.matrices.get());
    const scene::Float3 p0 = drawnPosition(mesh, 0), p1 = drawnPosition(mesh, 1), p2 = drawnPosition(mesh, 2);
    EXPECT_NEAR(p0.x, 0, 1e-6);
    EXPECT_NEAR(p0.y, -1, 1e-6);
    EXPECT_NEAR(p0.z, 3, 1e-6);
    EXPECT_NEAR(p1.x, 1, 1e-6);
    EXPECT_NEAR(p1.y, 0, 1e-6);
    EXPECT_EQ(p2, (scene::Float3{0, 0, 1.5f}));
}

TEST_F(SkinnedMeshes, FlatTriangleGetsTheFaceNormal) {
    scene::SkinnedMesh& mesh = loadAndDeform({
        boneAt({0, 0, 0}),
        triangle({{{0, 1, {0, 0, 0}}}, {{0, 1, {1, 0, 0}}}, {{0, 1, {0, 1, 0}}}}),
    });
    for (int j = 0; j < 3; ++j) EXPECT_EQ(drawnNormal(mesh, j), (scene::Float3{0, 0, 1})) << j;
}

// An octahedron whose eight faces carry their own normals: corners split at
// every normal seam, yet every vertex of a position draws the same smooth
// normal, the average over the four faces around it: the axis it lies on.
TEST_F(SkinnedMeshes, FaceNormalsGiveWayToSmoothNormals) {
    sw::SkinnedMeshNode solid;
    solid.mesh.name = "octaedro";
    solid.mesh.positions = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int octant = 0; octant < 8; ++octant) {
        const int sx = octant & 1, sy = (octant >> 1) & 1, sz = octant >> 2;
        int corners[3] = {sx, 2 + sy, 4 + sz};
        if ((sx + sy + sz) % 2 == 1) std::swap(corners[1], corners[2]);  // keep the winding outwards
        const float third = 1 / std::sqrt(3.0f);
        const sw::Vec3 faceNormal{sx ? -third : third, sy ? -third : third, sz ? -third : third};
        for (int corner : corners) {
            solid.mesh.positionIndices.push_back(static_cast<std::uint16_t>(corner));
            solid.mesh.normalIndices.push_back(static_cast<std::uint16_t>(solid.mesh.normals.size()));
            solid.mesh.normals.push_back(faceNormal);
        }
    }
    for (const sw::Vec3& p : solid.mesh.positions) solid.skin.push_back({{0, 1, p}});
    scene::SkinnedMesh& mesh = loadAndDeform({boneAt({0, 0, 0}), solid});
    ASSERT_EQ(mesh.buffer->vertexCount(), 24);
    for (int j = 0; j < 24; ++j) {
        const sw::Vec3 axis = solid.mesh.positions[mesh.vertexSources.at(j)];
        const scene::Float3 n = drawnNormal(mesh, j);
        EXPECT_NEAR(n.x, axis.x, 1e-6) << j;
        EXPECT_NEAR(n.y, axis.y, 1e-6) << j;
        EXPECT_NEAR(n.z, axis.z, 1e-6) << j;
    }
}

// Home slot rules of the skinned build: a corner that shares a normal index
// with another position takes the slot over; with the same position and a
// new texture coordinate it splits.
TEST_F(SkinnedMeshes, WeldingKeysByNormalIndex) {
    sw::SkinnedMeshNode node = triangle({{{0, 1, {}}}, {{0, 1, {}}}, {{0, 1, {}}}});
    node.mesh.positionIndices = {0, 1, 2, 0, 0, 1};
    node.mesh.normalIndices = {0, 0, 1, 0, 0, 2};
    node.mesh.texCoords = {{0, 0}, {0.5f, 0}, {0.7f, 0}};
    node.mesh.texCoordIndices = {0, 0, 0, 1, 2, 0};
    scene::SkinnedMesh& mesh = loadAndDeform({boneAt({0, 0, 0}), node});
    // k0 home 0; k1 (position 1) takes home 0 over; k2 home 1; k3 (position 0,
    // new coordinate) home 0 shows position 1: taken over; k4 same position
    // and another coordinate: split to 3; k5 home 2.
    std::vector<int> corners;
    for (int k = 0; k < 6; ++k) corners.push_back(mesh.cornerVertices.at(k));
    EXPECT_EQ(corners, (std::vector<int>{0, 0, 1, 0, 3, 2}));
    EXPECT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(mesh.vertexSources.at(3), 0);
    EXPECT_EQ(mesh.buffer->texCoords.at(3).u, 0.7f);
}

TEST_F(SkinnedMeshes, MeshWithoutNormalsIsRejectedNamingIt) {
    sw::SkinnedMeshNode node = triangle({{}, {}, {}});
    node.mesh.normals.clear();
    node.mesh.normalIndices.clear();
    sw::SceneFile file;
    file.nodes.push_back(node);
    EXPECT_EQ(loadFailure(file), "Las normales de los vertices del objeto 'piel', no estan calculadas.");
}

TEST_F(SkinnedMeshes, BoneIndexNamingNoNodeIsRejected) {
    for (std::int32_t bone : {2, -1, 1000}) {
        sw::SceneFile file;
        file.nodes.push_back(boneAt({}));
        file.nodes.push_back(triangle({{{0, 1, {}}}, {{bone, 1, {}}}, {}}));
        EXPECT_EQ(loadFailure(file), base::formatText("Error indice de hueso no valido en el objeto 'piel': %d", bone));
    }
}

}  // namespace
