// Cameras and lights: free and target modes, the parent's part in each, the
// field of view handed on, and the light each update installs.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/camera.h"
#include "scene/light.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

const float kQuarterTurn = static_cast<float>(M_PI / 2);

// A plain node to look at. With a turn about z, in radians, it also serves as the parent in the
// tests that need one. Parent -1 leaves it without a parent, so its position is already its place
// in the world.
sw::TargetNode pointAt(sw::Vec3 position, std::int32_t parent = -1, float turnAboutZ = 0) {
    sw::TargetNode node;
    node.name = "punto";
    node.header.parent = parent;
    node.position = sw::constantVector(position);
    node.rotation = sw::constantRotation({0, 0, 1}, turnAboutZ);
    return node;
}

// The target is a node index in the same file and may name a node pushed later; -1 makes the
// camera free. Roll and field of view keep the writer's defaults unless a test sets them.
sw::CameraNode cameraAt(sw::Vec3 eye, std::int32_t target, std::int32_t parent = -1) {
    sw::CameraNode camera;
    camera.name = "camara";
    camera.header.parent = parent;
    camera.target = target;
    camera.position = sw::constantVector(eye);
    return camera;
}

class Cameras : public SceneTest {};

TEST_F(Cameras, FreeCameraIsItsTranslation) {
    sw::SceneFile file;
    file.nodes.push_back(cameraAt({1, 2, 3}, -1));
    load(file);
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(scene_.matrices[0], anim::translation(1, 2, 3)));
}

TEST_F(Cameras, TargetCameraLooksAtItsTarget) {
    sw::SceneFile file;
    file.nodes.push_back(cameraAt({0, -10, 0}, 1));
    file.nodes.push_back(pointAt({0, 0, 0}));
    load(file);
    scene_.updateNodes(0);
    // Points are row vectors, so the last row is the eye. The first three rows are the camera's
    // axes in the world: right (1, 0, 0), up (0, 0, 1) and backwards (0, -1, 0), which is minus
    // the view direction +y.
    EXPECT_TRUE(matrixNear(scene_.matrices[0],
                           anim::fromValues(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, -10, 0, 1)));
}

// Under a parent turned 90° about z and moved by (5, 0, 0), a target camera
// takes only the parent's translation and still looks at its target.
TEST_F(Cameras, TargetCameraUnderRotatedParentTakesOnlyItsTranslation) {
    sw::SceneFile file;
    // The order of the pushes fixes the indices used below: 0 is the parent, 1 the camera, 2 the
    // target. The target has no parent, so it stays at the origin.
    file.nodes.push_back(pointAt({5, 0, 0}, -1, kQuarterTurn));
    file.nodes.push_back(cameraAt({0, -10, 0}, 2, 0));
    file.nodes.push_back(pointAt({0, 0, 0}));
    load(file);
    scene_.updateNodes(0);
    const anim::Matrix4& world = scene_.matrices[1];
    // (0, -10, 0) plus (5, 0, 0). With the parent's turn applied as well, the eye would land on
    // (-5, 0, 0), as it does for the free camera in the next test.
    EXPECT_TRUE(vecNear(scene::translationOf(world), {5, -10, 0}));
    // It faces the target: the third row is minus the unit direction to it.
    const anim::Vec4 facing = anim::normalize(anim::Vec4{-5, 10, 0});
    EXPECT_TRUE(vecNear({-world(2, 0), -world(2, 1), -world(2, 2)}, facing));
    // Compared exactly, not within a tolerance: the update has to give the very floats lookAt
    // gives for this eye, target, z up and no roll.
    EXPECT_EQ(world, anim::lookAt({5, -10, 0}, {0, 0, 0}, {0, 0, 1}, 0));
}

TEST_F(Cameras, FreeCameraUnderParentFollowsItFully) {
    sw::SceneFile file;
    file.nodes.push_back(pointAt({5, 0, 0}, -1, kQuarterTurn));
    file.nodes.push_back(cameraAt({0, -10, 0}, -1, 0));
    load(file);
    scene_.updateNodes(0);
    // With row vectors the factor on the left acts first, so the parent turns and then moves, and
    // the camera's own translation goes to the left of both. Swapping either pair gives another
    // place.
    const anim::Matrix4 parent = anim::multiply(anim::fromQuat(anim::fromAxisAngle(0, 0, 1, kQuarterTurn)),
                                                anim::translation(5, 0, 0));
    EXPECT_TRUE(matrixNear(scene_.matrices[1], anim::multiply(anim::translation(0, -10, 0), parent)));
    // (0, -10, 0) turned onto (-10, 0, 0), then moved by (5, 0, 0).
    EXPECT_TRUE(vecNear(scene::translationOf(scene_.matrices[1]), {-5, 0, 0}));
}

TEST_F(Cameras, RollTurnsTheTargetCamera) {
    sw::SceneFile file;
    sw::CameraNode camera = cameraAt({0, -10, 0}, 1);
    camera.roll = sw::constantFloat(kQuarterTurn);
    file.nodes.push_back(camera);
    file.nodes.push_back(pointAt({0, 0, 0}));
    load(file);
    scene_.updateNodes(0);
    // Against the unrolled matrix of TargetCameraLooksAtItsTarget, the right row has become the
    // old up (0, 0, 1) and the up row minus the old right (-1, 0, 0). The view direction and the
    // eye stay, since roll turns about the line of sight.
    EXPECT_TRUE(matrixNear(scene_.matrices[0],
                           anim::fromValues(0, 0, 1, 0, -1, 0, 0, 0, 0, -1, 0, 0, 0, -10, 0, 1)));
}

// The field of view of the update's time is what apply hands to the device.
TEST_F(Cameras, ApplyPassesTheFieldOfViewOfTheLastUpdate) {
    sw::SceneFile file;
    sw::CameraNode camera = cameraAt({0, 0, 0}, -1);
    camera.fov = sw::FloatTrack::keyed({{0, 0.5f, {}}, {2000, 1.5f, {}}});
    camera.nearPlane = 2;
    camera.farPlane = 500;
    file.nodes.push_back(camera);
    load(file);
    scene::Camera& loaded = nodeAs<scene::Camera>(0);
    EXPECT_EQ(loaded.nearPlane, 2);
    EXPECT_EQ(loaded.farPlane, 500);
    // Halfway between the keys at 0 and 2000 ms, so the field of view is the mean of 0.5 and 1.5.
    // It must be updated before apply, which takes no time of its own.
    scene_.updateNodes(1000);
    EXPECT_NEAR(loaded.fov, 1.0f, 1e-6);
    loaded.apply();
    // The first projection element is one over the tangent of half the angle: the field of view is
    // 1.0 rad, its half 0.5, the element about 1.83.
    EXPECT_NEAR(warpper_.parts().transforms().projection()(0, 0), 1 / std::tan(0.5f), 1e-5);
}

// The file holds two nodes, so 2 is the first index past the end. Negative indices other than -1
// get a message of their own, without the object's name.
TEST_F(Cameras, TargetIndexNamingNothingIsRejected) {
    struct Case {
        std::int32_t target;
        std::string expected;
    } cases[] = {
        {-2, "Error intentando acceder a un indice negativo."},
        {2, "Error indice de objetivo no valido en el objeto 'camara': 2"},
        {0, "Error indice de objetivo no valido en el objeto 'camara': 0"},  // itself
    };
    for (const Case& c : cases) {
        sw::SceneFile file;
        file.nodes.push_back(cameraAt({0, -10, 0}, c.target));
        file.nodes.push_back(pointAt({0, 0, 0}));
        EXPECT_EQ(loadFailure(file), c.expected) << c.target;
    }
}

// Two cameras looking at each other would update each other without end.
TEST_F(Cameras, TargetsLookingAtEachOtherAreRejected) {
    sw::SceneFile file;
    file.nodes.push_back(cameraAt({0, -10, 0}, 1));
    sw::CameraNode other = cameraAt({0, 10, 0}, 0);
    other.name = "otra";
    file.nodes.push_back(other);
    // Both cameras are part of the loop, but the message names the first node and its target, 1,
    // not 'otra'.
    EXPECT_EQ(loadFailure(file), "Error indice de objetivo no valido en el objeto 'camara': 1");
}

sw::LightNode lightAt(sw::Vec3 position, std::int32_t target = -1) {
    sw::LightNode light;
    light.name = "luz";
    light.target = target;
    light.position = sw::constantVector(position);
    return light;
}

class Lights : public SceneTest {};

TEST_F(Lights, FreeLightShinesAlongMinusZ) {
    sw::SceneFile file;
    file.nodes.push_back(lightAt({1, 2, 3}));
    load(file);
    scene_.updateNodes(0);
    const scene::LightSettings& light = nodeAs<scene::Light>(0).lastSettings();
    EXPECT_TRUE(vecNear(light.position, {1, 2, 3}));
    // The stored direction points against the light's rays: it is the third row of the node's
    // matrix, here +z, while the light shines along -z.
    EXPECT_TRUE(vecNear(light.direction, {0, 0, 1}));
    EXPECT_EQ(scene_.node(0)->kind, scene::kNoKind);
}

TEST_F(Lights, TargetLightShinesTowardsItsTarget) {
    sw::SceneFile file;
    file.nodes.push_back(lightAt({0, -10, 0}, 1));
    file.nodes.push_back(pointAt({0, 0, 0}));
    load(file);
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(scene_.matrices[0],
                           anim::fromValues(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, -10, 0, 1)));
    const scene::LightSettings& light = nodeAs<scene::Light>(0).lastSettings();
    // The rays run along +y from (0, -10, 0) to the origin, and the stored direction is again
    // their opposite.
    EXPECT_TRUE(vecNear(light.direction, {0, -1, 0}));
    EXPECT_TRUE(vecNear(light.position, {0, -10, 0}));
}

TEST_F(Lights, ColourTypeAndConeAreHandedOn) {
    sw::SceneFile file;
    sw::LightNode light = lightAt({0, 0, 0});
    light.color = sw::constantVector({1, 0.5f, 0});
    light.multiplier = 2;
    light.lightType = scene::kSpotLight;
    light.hotspot = 20;
    light.falloff = 40;
    file.nodes.push_back(light);
    load(file);
    scene_.updateNodes(0);
    const scene::LightSettings& settings = nodeAs<scene::Light>(0).lastSettings();
    // The colour gains a fourth component of 1, and the multiplier stays apart: folded in, 2 would
    // have made the colour (2, 1, 0).
    EXPECT_TRUE(vecNear(settings.color, {1, 0.5f, 0, 1}));
    EXPECT_EQ(settings.multiplier, 2);
    EXPECT_EQ(settings.type, scene::kSpotLight);
    EXPECT_EQ(settings.hotspot, 20);
    EXPECT_EQ(settings.falloff, 40);
}

// Each light installs one device light per frame, in node order.
TEST_F(Lights, EveryUpdateInstallsOneLight) {
    sw::SceneFile file;
    for (int i = 0; i < 3; ++i) file.nodes.push_back(lightAt({float(i), 0, 0}));
    // Index 4 is the point pushed next. Three free lights and this one make four; the point itself
    // adds none.
    file.nodes.push_back(lightAt({0, -10, 0}, 4));
    file.nodes.push_back(pointAt({0, 0, 0}));
    load(file);
    scene_.updateNodes(0);
    EXPECT_EQ(warpper_.parts().lights().count(), 4);
    // Switched off between the updates, as between frames, so that the second count is of the
    // lights the update at 40 ms installed.
    warpper_.parts().lights().disableLights();
    scene_.updateNodes(40);
    EXPECT_EQ(warpper_.parts().lights().count(), 4);
}

// Lights follow the same rules and messages as cameras: 5 lies past the single node of the file,
// and -3 is negative without being the -1 of a free light.
TEST_F(Lights, TargetIndexNamingNothingIsRejected) {
    sw::SceneFile file;
    file.nodes.push_back(lightAt({0, 0, 0}, 5));
    EXPECT_EQ(loadFailure(file), "Error indice de objetivo no valido en el objeto 'luz': 5");
    sw::SceneFile negative;
    negative.nodes.push_back(lightAt({0, 0, 0}, -3));
    EXPECT_EQ(loadFailure(negative), "Error intentando acceder a un indice negativo.");
}

}  // namespace
