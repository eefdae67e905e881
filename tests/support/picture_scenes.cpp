/*
 * Builds the nodes, meshes and materials of small test scenes, and compares pixels with expected
 * colours. The rigid and the skinned square come from one builder function, so they have the same
 * corners, winding and texture coordinates. Both cameras share one place and lens; the targeted
 * one only adds its target.
 */
#include "support/picture_scenes.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace test_support {

namespace {

// The square's builder; its positions were added in the order a, b, c, d.
sw::MeshBuilder squareBuilder(const std::string& name, std::int32_t materialId, float half, sw::MeshLists lists,
                              sw::Vec3 color) {
    // skinnedSquare lists its influences in the order of these positions, so the two must change
    // together.
    sw::MeshBuilder builder(name, lists, materialId);
    const std::int32_t a = builder.addPosition({-half, 0, -half}), b = builder.addPosition({half, 0, -half}),
                       c = builder.addPosition({half, 0, half}), d = builder.addPosition({-half, 0, half});
    // The texture's v is 1 along the lower edge (z = -half) and 0 along the upper one, as +z is up
    // in the picture.
    const sw::Vec3 towardsCamera{0, -1, 0};
    const sw::Corner ca{a, towardsCamera, {0, 1}, color}, cb{b, towardsCamera, {1, 1}, color},
        cc{c, towardsCamera, {1, 0}, color}, cd{d, towardsCamera, {0, 0}, color};
    // The two triangles share the diagonal from a to c and wind the same way.
    builder.addFace(ca, cb, cc);
    builder.addFace(ca, cc, cd);
    return builder;
}

}  // namespace

sw::CameraNode freeCamera(const std::string& name) {
    sw::CameraNode camera;
    camera.name = name;
    camera.position = sw::constantVector({0, -10, 0});
    // A quarter turn about x takes the camera's viewing axis, its -z, onto +y.
    // The node matrix of a key turn is that of the frame turned by the angle,
    // so the row-vector matrix turns points the other way: the angle is -90°.
    camera.rotation = sw::constantRotation({1, 0, 0}, -kQuarterTurn);
    // At the squares' plane, 10 units away, a quarter turn spans 2 × 10 × tan 45° = 20 units, so a
    // square with half 5 fills half of that extent.
    camera.fov = sw::constantFloat(kQuarterTurn);
    camera.nearPlane = 1;
    camera.farPlane = 100;
    return camera;
}

sw::CameraNode targetCamera(std::int32_t target, const std::string& name) {
    // The rotation track of the free camera stays in the node.
    sw::CameraNode camera = freeCamera(name);
    camera.target = target;
    return camera;
}

sw::MeshData square(const std::string& name, std::int32_t materialId, float half, sw::MeshLists lists,
                    sw::Vec3 color) {
    return squareBuilder(name, materialId, half, lists, color).build();
}

sw::MeshNode squareNode(const std::string& name, std::int32_t materialId, float half, sw::Vec3 position,
                        sw::MeshLists lists, sw::Vec3 color) {
    sw::MeshNode node;
    // The mesh stays centred on the node's origin; only the node's position moves it.
    node.mesh = square(name, materialId, half, lists, color);
    node.position = sw::constantVector(position);
    return node;
}

sw::SkinnedMeshNode skinnedSquare(const std::string& name, std::int32_t materialId, float half, std::int32_t bone) {
    // The builder is kept beside the mesh because skinForBuiltMesh needs it to match the
    // influences to the built mesh.
    const sw::MeshBuilder builder = squareBuilder(name, materialId, half, sw::MeshLists{true, false, false}, {1, 1, 1});
    // x and z of positions a, b, c and d, in that order. With half 2, the third influence has the
    // offset (2, 0, 2).
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    std::vector<std::vector<sw::Influence>> skin;
    for (const auto& corner : corners) skin.push_back({sw::Influence{bone, 1, {corner[0], 0, corner[1]}}});
    sw::SkinnedMeshNode node;
    node.mesh = builder.build();
    node.skin = sw::skinForBuiltMesh(builder, skin);
    return node;
}

sw::Material texturedMaterial(const std::string& name, const std::string& baseFile) {
    sw::Material material;
    material.name = name;
    // With an empty name the list of maps stays empty, rather than holding a map without a file.
    if (!baseFile.empty()) material.maps.push_back({1, baseFile, 1});
    return material;
}

::testing::AssertionResult colorWithin(std::uint32_t rgb, std::uint32_t expected, int tolerance) {
    // The channels are signed ints, so a difference may go below zero before abs. The limit is
    // inclusive: 0x804020 against 0x823F20 differs by 2, 1 and 0, which passes with tolerance 2
    // and fails with 1.
    const bool close = std::abs(red(rgb) - red(expected)) <= tolerance &&
                       std::abs(green(rgb) - green(expected)) <= tolerance &&
                       std::abs(blue(rgb) - blue(expected)) <= tolerance;
    if (close) return ::testing::AssertionSuccess();
    char text[64];
    std::snprintf(text, sizeof text, "0x%06X, expected 0x%06X", rgb, expected);
    return ::testing::AssertionFailure() << text;
}

}  // namespace test_support
