// What the scene writer's mesh builder writes, the player welds back into
// exactly the values each corner was given: every corner's drawn vertex holds
// its own position, normal, colour and texture coordinate.
#include <gtest/gtest.h>

#include "render/warpper_mesh.h"
#include "scene/mesh.h"
#include "scene/skinned_mesh.h"
#include "scene_fixture.h"
#include "scene_writer/mesh_builder.h"

namespace {

using namespace scene_test;

// A quad and a roof triangle sharing edges, with texture seams, a flat
// normal shared by four corners, a (0, 0) coordinate next to others at the
// same position, and colours that change across a shared position.
std::vector<sw::Corner> seamedCorners(sw::MeshBuilder& builder) {
    std::int32_t p[5];
    const sw::Vec3 at[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 2, 1}};
    for (int i = 0; i < 5; ++i) p[i] = builder.addPosition(at[i]);
    const sw::Vec3 up{0, 0, 1}, slope{0, -0.6f, 0.8f};
    const sw::Vec3 red{1, 0, 0}, blue{0, 0, 1};
    std::vector<sw::Corner> corners = {
        {p[0], up, {0, 0}, red},      {p[1], up, {1, 0}, red},   {p[2], up, {0, 1}, red},
        {p[1], up, {1, 0}, red},      {p[3], up, {1, 1}, red},   {p[2], up, {0, 1}, red},
        {p[2], slope, {0, 0}, blue},  {p[3], slope, {0.5f, 0.25f}, blue}, {p[4], slope, {0.25f, 0.75f}, blue},
        {p[0], slope, {0.9f, 0.1f}, red}, {p[2], slope, {0.3f, 0.3f}, red}, {p[4], slope, {0, 0}, red},
    };
    for (std::size_t k = 0; k < corners.size(); k += 3) builder.addFace(corners[k], corners[k + 1], corners[k + 2]);
    return corners;
}

void expectCornersDrawn(const render::WarpperMesh& buffer, const std::vector<sw::Corner>& corners,
                        const std::vector<sw::Vec3>& positions, bool normals, bool colors, const char* what) {
    ASSERT_EQ(buffer.indexCount(), static_cast<std::int32_t>(corners.size())) << what;
    for (std::size_t k = 0; k < corners.size(); ++k) {
        const sw::Corner& c = corners[k];
        const int j = buffer.indices.at(static_cast<std::int64_t>(k));
        const render::MeshPosition& p = buffer.positions.at(j);
        const sw::Vec3& expected = positions[c.position];
        EXPECT_EQ((sw::Vec3{p.x, p.y, p.z}), expected) << what << " corner " << k;
        EXPECT_EQ(buffer.texCoords.at(j).u, c.texCoord.u) << what << " corner " << k;
        EXPECT_EQ(buffer.texCoords.at(j).v, -c.texCoord.v) << what << " corner " << k;
        if (normals) {
            const render::MeshPosition& n = buffer.normals.at(j);
            EXPECT_EQ((sw::Vec3{n.x, n.y, n.z}), c.normal) << what << " corner " << k;
        }
        if (colors) {
            EXPECT_EQ(buffer.colors.at(j), scene::packColor({c.color.x, c.color.y, c.color.z})) << what;
        }
    }
}

class WriterRoundTrip : public SceneTest {};

TEST_F(WriterRoundTrip, EveryBuildShowsEachCornersOwnValues) {
    const std::vector<sw::Vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 2, 1}};
    struct Case {
        sw::MeshLists lists;
        const char* what;
    } cases[] = {
        {{.normals = true, .texCoords = true, .colors = false}, "lit"},
        {{.normals = true, .texCoords = true, .colors = true}, "coloured"},
        {{.normals = false, .texCoords = true, .colors = false}, "unlit"},
    };
    for (const Case& c : cases) {
        sw::MeshBuilder builder("tejado", c.lists);
        const std::vector<sw::Corner> corners = seamedCorners(builder);
        sw::MeshNode node;
        node.mesh = builder.build();
        sw::SceneFile file;
        file.nodes.push_back(node);
        load(file);
        const scene::Mesh& mesh = nodeAs<scene::Mesh>(0);
        expectCornersDrawn(mesh.drawnBuffer(), corners, positions, c.lists.normals && !c.lists.colors,
                           c.lists.colors, c.what);
    }
}

// The skinned build keys by normal index too: with the builder's indices no
// corner takes over another's vertex.
TEST_F(WriterRoundTrip, SkinnedBuildShowsEachCornersOwnValues) {
    const std::vector<sw::Vec3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0.5f, 2, 1}};
    sw::MeshBuilder builder("piel", {.normals = true, .texCoords = true});
    const std::vector<sw::Corner> corners = seamedCorners(builder);
    std::vector<std::vector<sw::Influence>> skin;
    for (const sw::Vec3& p : positions) skin.push_back({{0, 1, p}});
    sw::SkinnedMeshNode node;
    node.mesh = builder.build();
    node.skin = sw::skinForBuiltMesh(builder, skin);
    sw::SceneFile file;
    file.nodes.push_back(sw::TargetNode{});
    file.nodes.push_back(node);
    load(file);
    const scene::SkinnedMesh& mesh = nodeAs<scene::SkinnedMesh>(1);
    expectCornersDrawn(*mesh.buffer, corners, positions, true, false, "skinned");
}

}  // namespace
