#include "show_scenes.h"

#include <cmath>

#include "player_fixture.h"

namespace e2e {

namespace {

constexpr float kPixelsPerUnit = kFrameWidth / 2 / 10.0f;

// The square's builder; positions added in the order a, b, c, d.
sw::MeshBuilder squareBuilder(const std::string& name, std::int32_t materialId, float half, sw::MeshLists lists) {
    sw::MeshBuilder builder(name, lists, materialId);
    const std::int32_t a = builder.addPosition({-half, 0, -half}), b = builder.addPosition({half, 0, -half}),
                       c = builder.addPosition({half, 0, half}), d = builder.addPosition({-half, 0, half});
    const sw::Vec3 towardsCamera{0, -1, 0};
    const sw::Corner ca{a, towardsCamera, {0, 1}}, cb{b, towardsCamera, {1, 1}}, cc{c, towardsCamera, {1, 0}},
        cd{d, towardsCamera, {0, 0}};
    builder.addFace(ca, cb, cc);
    builder.addFace(ca, cc, cd);
    return builder;
}

}  // namespace

Pixel pixelOf(float worldX, float worldZ) {
    return {static_cast<int>(std::floor(kFrameWidth / 2.0f + worldX * kPixelsPerUnit)),
            static_cast<int>(std::floor(kFrameHeight / 2.0f - worldZ * kPixelsPerUnit))};
}

sw::CameraNode freeCamera(const std::string& name) {
    sw::CameraNode camera;
    camera.name = name;
    camera.position = sw::constantVector({0, -10, 0});
    // A quarter turn about x brings the camera's viewing axis (its -z) onto +y;
    // a key turns the frame, so the angle that does it is -90°.
    camera.rotation = sw::constantRotation({1, 0, 0}, -kQuarterTurn);
    camera.fov = sw::constantFloat(kQuarterTurn);
    camera.nearPlane = 1;
    camera.farPlane = 100;
    return camera;
}

sw::CameraNode targetCamera(const std::string& name, std::int32_t target) {
    sw::CameraNode camera = freeCamera(name);
    camera.target = target;
    return camera;
}

sw::LightNode pointLight(const std::string& name, sw::VectorTrack position) {
    sw::LightNode light;
    light.name = name;
    light.position = std::move(position);
    return light;
}

sw::TargetNode marker(const std::string& name, sw::Vec3 position) {
    sw::TargetNode node;
    node.name = name;
    node.position = sw::constantVector(position);
    return node;
}

sw::MeshNode squareNode(const std::string& name, std::int32_t materialId, float half, sw::Vec3 position) {
    sw::MeshNode node;
    node.mesh = squareBuilder(name, materialId, half, sw::MeshLists{true, true, false}).build();
    node.position = sw::constantVector(position);
    return node;
}

sw::SkinnedMeshNode skinnedSquare(const std::string& name, std::int32_t materialId, float half, std::int32_t bone) {
    const sw::MeshBuilder builder = squareBuilder(name, materialId, half, sw::MeshLists{true, false, false});
    const float corners[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    std::vector<std::vector<sw::Influence>> skin;
    for (const auto& corner : corners) skin.push_back({sw::Influence{bone, 1, {corner[0], 0, corner[1]}}});
    sw::SkinnedMeshNode node;
    node.mesh = builder.build();
    node.skin = sw::skinForBuiltMesh(builder, skin);
    return node;
}

sw::Material material(const std::string& name, const std::string& baseMap) {
    sw::Material result;
    result.name = name;
    if (!baseMap.empty()) result.maps.push_back({1, baseMap, 1});
    return result;
}

}  // namespace e2e
