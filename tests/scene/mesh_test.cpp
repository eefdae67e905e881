// Rigid meshes: reading, the bounding box, the offset matrix, colour packing,
// and the welding of face corners into the lit, coloured and unlit buffers.
#include <gtest/gtest.h>

#include <limits>

#include "platform/image/image.h"
#include "render/warpper_mesh.h"
#include "scene/mesh.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

// A mesh with one face per three corners; lists given as stored.
sw::MeshNode meshOf(std::vector<sw::Vec3> positions, std::vector<std::uint16_t> positionIndices) {
    sw::MeshNode node;
    node.mesh.name = "malla";
    node.mesh.positions = std::move(positions);
    node.mesh.positionIndices = std::move(positionIndices);
    return node;
}

std::vector<sw::Vec3> numberedPositions(int count) {
    std::vector<sw::Vec3> positions;
    for (int i = 0; i < count; ++i) positions.push_back({float(i), float(2 * i), 1});
    return positions;
}

struct BufferView {
    const render::WarpperMesh& buffer;
    scene::Float2 texCoord(int j) const { return {buffer.texCoords.at(j).u, buffer.texCoords.at(j).v}; }
    scene::Float3 position(int j) const {
        return {buffer.positions.at(j).x, buffer.positions.at(j).y, buffer.positions.at(j).z};
    }
    std::vector<int> indices() const {
        std::vector<int> out;
        for (int k = 0; k < buffer.indexCount(); ++k) out.push_back(buffer.indices.at(k));
        return out;
    }
};

class Meshes : public SuiteShowTest {
protected:
    scene::Mesh& loadMesh(const sw::MeshNode& node) {
        sw::SceneFile file;
        file.nodes.push_back(node);
        load(file);
        return nodeAs<scene::Mesh>(0);
    }
};

TEST_F(Meshes, TexCoordVIsNegatedOnReading) {
    sw::MeshNode node = meshOf(numberedPositions(3), {0, 1, 2});
    node.mesh.texCoords = {{0.25f, 0.75f}};
    node.mesh.texCoordIndices = {0, 0, 0};
    scene::Mesh& mesh = loadMesh(node);
    ASSERT_EQ(mesh.mesh.texCoords.size(), 1u);
    EXPECT_EQ(mesh.mesh.texCoords[0], (scene::Float2{0.25f, -0.75f}));
}

// Normal index 3 of 10 with (0.5, 0.5) and then (0.7, 0.5): vertices 3 and
// 10; a third corner like the second (same position) reuses 10.
TEST_F(Meshes, LitBuildSplitsAtTexCoordSeams) {
    sw::MeshNode node = meshOf(numberedPositions(3), {0, 1, 1});
    node.mesh.normals = std::vector<sw::Vec3>(10, sw::Vec3{0, 0, 1});
    node.mesh.normalIndices = {3, 3, 3};
    node.mesh.texCoords = {{0.5f, -0.5f}, {0.7f, -0.5f}};  // v stored negated
    node.mesh.texCoordIndices = {0, 1, 1};
    scene::Mesh& mesh = loadMesh(node);
    BufferView lit{*mesh.litBuffer};
    EXPECT_EQ(lit.indices(), (std::vector<int>{3, 10, 10}));
    EXPECT_EQ(lit.texCoord(3), (scene::Float2{0.5f, 0.5f}));
    EXPECT_EQ(lit.texCoord(10), (scene::Float2{0.7f, 0.5f}));
    EXPECT_EQ(lit.buffer.vertexCount(), 11);
    EXPECT_EQ(&mesh.drawnBuffer(), mesh.litBuffer.get());
}

// A home slot holding (0, 0) counts as free: the later corner takes it over.
TEST_F(Meshes, ZeroTexCoordHomeSlotIsTakenOver) {
    sw::MeshNode node = meshOf(numberedPositions(3), {0, 1, 2});
    node.mesh.normals = std::vector<sw::Vec3>(5, sw::Vec3{0, 0, 1});
    node.mesh.normalIndices = {3, 3, 0};
    node.mesh.texCoords = {{0, 0}, {0.5f, -0.5f}};
    node.mesh.texCoordIndices = {0, 1, 0};
    scene::Mesh& mesh = loadMesh(node);
    BufferView lit{*mesh.litBuffer};
    EXPECT_EQ(lit.indices(), (std::vector<int>{3, 3, 0}));
    EXPECT_EQ(lit.texCoord(3), (scene::Float2{0.5f, 0.5f}));
    EXPECT_EQ(lit.position(3), (scene::Float3{1, 2, 1}));
}

// Without texture coordinates every corner goes home: exactly H vertices,
// each holding the values of the last corner that named it.
TEST_F(Meshes, WithoutTexCoordsEachBuildHasExactlyItsHomeSlots) {
    sw::MeshNode node = meshOf(numberedPositions(4), {0, 1, 2, 3, 2, 1});
    node.mesh.normals = {{1, 0, 0}, {0, 1, 0}};
    node.mesh.normalIndices = {0, 0, 1, 1, 0, 1};
    node.mesh.colors = {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}};
    node.mesh.colorIndices = {2, 1, 0, 0, 1, 2};
    scene::Mesh& mesh = loadMesh(node);
    BufferView lit{*mesh.litBuffer}, colored{*mesh.colorBuffer}, unlit{*mesh.unlitBuffer};
    EXPECT_EQ(lit.buffer.vertexCount(), 2);
    EXPECT_EQ(lit.indices(), (std::vector<int>{0, 0, 1, 1, 0, 1}));
    EXPECT_EQ(lit.position(0), (scene::Float3{2, 4, 1}));  // corner 4, position 2
    EXPECT_EQ(lit.position(1), (scene::Float3{1, 2, 1}));  // corner 5, position 1
    EXPECT_EQ(mesh.colorVertexCount, 3);
    EXPECT_EQ(colored.buffer.colors.at(2), 0xFF00FF00u);
    EXPECT_EQ(colored.position(2), (scene::Float3{1, 2, 1}));
    EXPECT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(unlit.indices(), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(unlit.buffer.normals.count(), 0);
    // With colours the coloured buffer is drawn, even with normals.
    EXPECT_EQ(&mesh.drawnBuffer(), mesh.colorBuffer.get());
}

// The unlit build keys by position index and compares texture coordinate and position.
TEST_F(Meshes, UnlitBuildSplitsByTexCoordAndIsDrawnWithoutNormalsOrColours) {
    sw::MeshNode node = meshOf(numberedPositions(3), {0, 1, 2, 0, 2, 1});
    node.mesh.texCoords = {{0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.9f, 0}};
    node.mesh.texCoordIndices = {0, 1, 2, 3, 2, 1};
    scene::Mesh& mesh = loadMesh(node);
    BufferView unlit{*mesh.unlitBuffer};
    EXPECT_EQ(unlit.indices(), (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(unlit.position(3), (scene::Float3{0, 0, 1}));
    EXPECT_EQ(mesh.vertexCount, 4);
    EXPECT_EQ(&mesh.drawnBuffer(), mesh.unlitBuffer.get());
    EXPECT_EQ(mesh.litBuffer->vertexCount(), 0);
}

TEST_F(Meshes, BoundingBoxAlwaysHoldsTheOrigin) {
    scene::Mesh& mesh = loadMesh(meshOf({{5, 1, -2}, {7, -3, -1}, {6, 2, -4}}, {0, 1, 2}));
    EXPECT_EQ(mesh.boxMin, (anim::Vec4{0, -3, -4}));
    EXPECT_EQ(mesh.boxMax, (anim::Vec4{7, 2, 0}));
}

TEST_F(Meshes, GeometryPutsTheOffsetInFrontOfWorld) {
    sw::MeshNode node = meshOf(numberedPositions(3), {0, 1, 2});
    node.position = sw::constantVector({1, 0, 0});
    node.scale = sw::constantVector({2, 2, 2});
    node.offset.rows[3] = {0, 0, 7};
    scene::Mesh& mesh = loadMesh(node);
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(mesh.world, anim::fromValues(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1)));
    EXPECT_TRUE(matrixNear(mesh.geometry, anim::multiply(anim::translation(0, 0, 7), mesh.world)));
    EXPECT_TRUE(vecNear(scene::translationOf(mesh.geometry), {1, 0, 14}));
}

TEST(ColorPacking, ChannelsTruncateAndStayInTheirBytes) {
    EXPECT_EQ(scene::packColor({1, 0.5f, 0}), 0xFFFF7F00u);
    EXPECT_EQ(scene::packColor({0, 0, 1}), 0xFF0000FFu);
    EXPECT_EQ(scene::packColor({2, -1, 0.5f}), 0xFFFF007Fu);
    // A file's NaN counts as 0, infinities as the ends of the range.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(scene::packColor({std::numeric_limits<float>::quiet_NaN(), inf, -inf}), 0xFF00FF00u);
}

// A transparent material defers the mesh to the second pass; without a
// material a mesh always draws in the first.
TEST_F(Meshes, TransparentMaterialDefersAndNoMaterialNever) {
    const std::vector<std::uint8_t> rgba(16, 0x7F);
    ASSERT_TRUE(platform::image::writePng(path("alfa.png"), rgba.data(), 2, 2, 8));
    sw::SceneFile file;
    sw::MeshNode transparent = meshOf(numberedPositions(3), {0, 1, 2});
    transparent.mesh.materialId = 0;
    file.nodes.push_back(transparent);
    file.nodes.push_back(meshOf(numberedPositions(3), {0, 1, 2}));
    sw::Material material;
    material.maps.push_back({scene::kBaseMapSlot, path("alfa.png"), 1});
    file.materials.push_back(material);
    load(file);
    scene_.updateNodes(0);
    EXPECT_FALSE(scene_.node(0)->draw(scene::kOpaquePass));
    EXPECT_TRUE(scene_.node(1)->draw(scene::kOpaquePass));
}

}  // namespace
