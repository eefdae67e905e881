// Targets, bones and plain nodes: local matrices, the parent hierarchy and
// the bone's sampled transform.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/bone.h"
#include "scene/target.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

sw::TargetNode target(sw::Vec3 position, sw::Vec3 scale = {1, 1, 1}, std::int32_t parent = -1) {
    sw::TargetNode node;
    node.name = "t";
    node.header.parent = parent;
    node.position = sw::constantVector(position);
    node.scale = sw::constantVector(scale);
    return node;
}

class Nodes : public SuiteShowTest {};

TEST_F(Nodes, TargetWorldIsScaleRotationTranslation) {
    sw::SceneFile file;
    file.nodes.push_back(target({1, 2, 3}, {2, 2, 2}));
    load(file);
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(scene_.matrices[0],
                           anim::fromValues(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1)));
    EXPECT_EQ(scene_.node(0)->world, scene_.matrices[0]);
    EXPECT_EQ(scene_.node(0)->geometry, scene_.matrices[0]);
}

TEST_F(Nodes, TargetFollowsItsParent) {
    sw::SceneFile file;
    file.nodes.push_back(target({10, 0, 0}));
    file.nodes.push_back(target({1, 2, 3}, {2, 2, 2}, 0));
    load(file);
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(scene_.matrices[1],
                           anim::fromValues(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 11, 2, 3, 1)));
}

// The rotation of a parent turns the child's translation: a 90° turn about z
// maps the child's x offset onto -y (row vectors).
TEST_F(Nodes, ParentRotationTurnsTheChild) {
    sw::SceneFile file;
    sw::TargetNode parent = target({5, 0, 0});
    parent.rotation = sw::constantRotation({0, 0, 1}, static_cast<float>(M_PI / 2));
    file.nodes.push_back(parent);
    file.nodes.push_back(target({1, 0, 0}, {1, 1, 1}, 0));
    load(file);
    scene_.updateNodes(0);
    EXPECT_TRUE(vecNear(scene::translationOf(scene_.matrices[1]), {5, -1, 0}));
}

TEST_F(Nodes, PlainNodeParentGivesIdentity) {
    sw::SceneFile file;
    file.nodes.push_back(sw::RawNode{{}, "????", {}});
    file.nodes.push_back(target({1, 2, 3}, {2, 2, 2}, 0));
    load(file);
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(scene_.matrices[1],
                           anim::fromValues(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 2, 3, 1)));
}

// start 1000 ms, rate 10, three samples: period 100, end 1200.
class BoneTimes : public SuiteShowTest {
protected:
    scene::Bone& loadBone(std::int32_t parent = -1) {
        sw::SceneFile file;
        file.nodes.push_back(target({50, 50, 50}));
        sw::BoneNode bone;
        bone.name = "hueso";
        bone.header.parent = parent;
        bone.startTime = 1000;
        bone.rate = 10;
        const float h = std::sqrt(0.5f);
        bone.samples = {{{0, 0, 0}, {1, 0, 0, 0}}, {{10, 0, 0}, {h, 0, 0, h}}, {{10, 20, 0}, {0, 0, 0, 1}}};
        file.nodes.push_back(bone);
        load(file);
        return nodeAs<scene::Bone>(1);
    }
};

TEST_F(BoneTimes, PeriodAndEnd) {
    scene::Bone& bone = loadBone();
    EXPECT_EQ(bone.samplePeriod, 100);
    EXPECT_EQ(bone.sampleCount, 3);
    EXPECT_EQ(bone.endTime, 1200);
    EXPECT_STREQ(bone.name, "hueso");
}

TEST_F(BoneTimes, BeforeStartShowsFirstSample) {
    scene::Bone& bone = loadBone();
    EXPECT_TRUE(matrixNear(bone.update(900), anim::identity()));
}

// At 1050 ms: f = 0.5 between samples 0 and 1, start tangent 0 (i0 = 0) and
// end tangent P[2] - P[1] = (0, 20, 0).
TEST_F(BoneTimes, MidFirstIntervalIsHermite) {
    scene::Bone& bone = loadBone();
    const anim::Matrix4 m = bone.update(1050);
    // x: 0.5·0 + 0.125·0 + 0.5·10 - 0.125·0 = 5; y: -0.125·20 = -2.5
    EXPECT_TRUE(vecNear(scene::translationOf(m), {5, -2.5f, 0}));
    const anim::Quat expected = scene::boneInterpolate({1, 0, 0, 0}, {std::sqrt(0.5f), 0, 0, std::sqrt(0.5f)}, 0.5f);
    EXPECT_TRUE(matrixNear(m, anim::multiply(anim::fromQuat(expected), anim::translation(5, -2.5f, 0))));
    EXPECT_NEAR(expected.w, std::cos(M_PI / 8), 1e-6);
}

// In the last interval the rotation is the last sample while the position still moves.
TEST_F(BoneTimes, LastIntervalHoldsRotationButMovesPosition) {
    scene::Bone& bone = loadBone();
    const anim::Matrix4 m = bone.update(1150);
    const anim::Matrix4 lastRotation = anim::fromQuat({0, 0, 0, 1});
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(m.m[i], lastRotation.m[i], 1e-6) << i;
    // k = 1, f = 0.5, start tangent P[1] - P[0] = (10, 0, 0), end tangent 0.
    EXPECT_TRUE(vecNear(scene::translationOf(m), {11.25f, 10, 0}));
}

TEST_F(BoneTimes, AtAndAfterEndShowsLastSample) {
    scene::Bone& bone = loadBone();
    const anim::Matrix4 last = anim::multiply(anim::fromQuat({0, 0, 0, 1}), anim::translation(10, 20, 0));
    EXPECT_TRUE(matrixNear(bone.update(1200), last));
    EXPECT_TRUE(matrixNear(bone.update(5000), last));
    EXPECT_EQ(bone.geometry, bone.world);
}

TEST_F(BoneTimes, BoneIgnoresItsParent) {
    scene::Bone& bone = loadBone(0);
    scene_.updateNodes(900);
    EXPECT_TRUE(matrixNear(scene_.matrices[1], anim::identity()));
    EXPECT_EQ(bone.parent, scene_.node(0));
}

TEST_F(Nodes, BoneRateThreeGivesPeriod333) {
    sw::SceneFile file;
    sw::BoneNode bone;
    bone.rate = 3;
    bone.samples.resize(2);
    file.nodes.push_back(bone);
    load(file);
    EXPECT_EQ(nodeAs<scene::Bone>(0).samplePeriod, 333);
    EXPECT_EQ(nodeAs<scene::Bone>(0).endTime, 333);
}

TEST(BoneInterpolation, EqualQuaternionsGiveTheFirst) {
    const anim::Quat q{0.5f, 0.5f, 0.5f, 0.5f};
    EXPECT_EQ(scene::boneInterpolate(q, q, 0.3f), q);
}

// No shortest-path correction: with a negative dot product the blend runs
// the long way, (a + b) / (2 cos(theta / 2)) at f = 0.5.
TEST(BoneInterpolation, NegativeDotIsUsedAsItIs) {
    const anim::Quat a{1, 0, 0, 0}, b{-0.6f, 0, 0, 0.8f};
    const anim::Quat half = scene::boneInterpolate(a, b, 0.5f);
    const float c = std::sqrt(0.2f);
    EXPECT_NEAR(half.w, 0.4f / (2 * c), 1e-5);
    EXPECT_NEAR(half.z, 0.8f / (2 * c), 1e-5);
}

}  // namespace

namespace {

using namespace scene_test;

// Times far apart do not overflow: a bone starting near the int32 minimum
// shows its last sample at a late time, and its first one before it starts.
TEST_F(Nodes, BoneTimesFarApartStayWithinTheSamples) {
    sw::SceneFile file;
    sw::BoneNode bone;
    bone.startTime = -2000000000;
    bone.rate = 1;
    bone.samples = {{{1, 0, 0}, {}}, {{2, 0, 0}, {}}, {{3, 0, 0}, {}}};
    file.nodes.push_back(bone);
    load(file);
    scene::Bone& loaded = nodeAs<scene::Bone>(0);
    EXPECT_TRUE(vecNear(scene::translationOf(loaded.update(2000000000)), {3, 0, 0}));
    EXPECT_TRUE(vecNear(scene::translationOf(loaded.update(-2147483647 - 1)), {1, 0, 0}));
}

}  // namespace
