// A frame of scene evaluation allocates nothing: every node's update (keyed
// and sampled tracks, bones, target cameras and lights) and the skinning of a
// mesh, counted through a replaced global operator new; nor does a whole
// frame drawn on the device, once its deferred lists have grown.
#include <gtest/gtest.h>

#include "support/allocation_counter.h"


#include "draw_fixture.h"
#include "scene/skinned_mesh.h"
#include "scene_fixture.h"




namespace {

using namespace scene_test;

class FrameAllocations : public SceneTest {};

// Runs one update and skinning first, then repeats them over many times and compares the
// allocation count before and after. The nodes are chosen so that each kind of track and node
// listed at the top takes part.
TEST_F(FrameAllocations, UpdatingAndSkinningAllocateNothing) {
    sw::SceneFile file;
    sw::TargetNode moving;
    moving.name = "movil";
    moving.position = sw::VectorTrack::keyed({{0, {0, 0, 0}, {}}, {500, {1, 2, 3}, {}}, {1000, {0, 5, 0}, {}}});
    moving.rotation = sw::RotationTrack::keyed({{0, {0, 0, 1}, 0, {}}, {1000, {0, 0, 1}, 1.5f, {}}});
    moving.scale = sw::VectorTrack::sampledAt(0, 10, {{1, 1, 1}, {2, 2, 2}, {1, 1, 1}});
    file.nodes.push_back(moving);
    sw::BoneNode bone;
    bone.rate = 20;
    bone.samples = {{{0, 0, 0}, {1, 0, 0, 0}}, {{1, 0, 0}, {0, 0, 0, 1}}, {{2, 0, 0}, {1, 0, 0, 0}}};
    file.nodes.push_back(bone);
    sw::CameraNode camera;
    // The camera and the light both aim at the moving node, so their facing has to be worked out
    // anew at each update.
    camera.target = 0;
    camera.position = sw::constantVector({0, -10, 0});
    camera.fov = sw::FloatTrack::keyed({{0, 0.5f, {}}, {1000, 1.0f, {}}});
    file.nodes.push_back(camera);
    sw::LightNode light;
    light.target = 0;
    file.nodes.push_back(light);
    sw::SkinnedMeshNode skinned;
    skinned.mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    skinned.mesh.positionIndices = {0, 1, 2};
    skinned.mesh.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    skinned.mesh.normalIndices = {0, 1, 2};
    // The first entry blends two bones at half weight each; the other two follow one bone with
    // full weight.
    skinned.skin = {{{0, 0.5f, {1, 0, 0}}, {1, 0.5f, {0, 1, 0}}}, {{1, 1, {0, 0, 0}}}, {{0, 1, {0, 0, 1}}}};
    file.nodes.push_back(skinned);
    const long beforeLoad = test_support::allocationCount();
    load(file);
    // Loading has to allocate, so a count that did not rise means the counter is not linked in,
    // and the zero expected at the end would prove nothing.
    ASSERT_GT(test_support::allocationCount(), beforeLoad) << "the counting operator new is not in use";
    auto& mesh = nodeAs<scene::SkinnedMesh>(4);
    scene_.updateNodes(0);
    mesh.deform(scene_.matrices.get());
    warpper_.parts().lights().disableLights();

    const long before = test_support::allocationCount();
    // Steps of 7 ms land mostly between keys (497, 504) and go on past the last one at 1000, so
    // interpolation and the time after the end are both counted.
    for (std::int32_t t = 0; t <= 1200; t += 7) {
        scene_.updateNodes(t);
        mesh.deform(scene_.matrices.get());
        warpper_.parts().lights().disableLights();
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0);
}

class FrameDrawAllocations : public DrawTest {};

// Draws one frame uncounted, then 21 frames from 0 to 1000 ms that must leave the count as it was.
// Clearing is counted too; presenting is not, as the loop never flips.
TEST_F(FrameDrawAllocations, DrawingAFrameAllocatesNothing) {
    sw::TargetNode bone{{}, "Hueso"};
    // The bone moves throughout the counted second, so the frames do not all repeat the same pose.
    bone.position = sw::VectorTrack::keyed({{0, {-4, 0, 0}, {}}, {1000, {4, 0, 0}, {}}});
    sw::SceneFile file;
    file.nodes.push_back(bone);
    file.nodes.push_back(targetCamera(0));
    file.nodes.push_back(skinnedSquare("Piel", 0, 1, 0));
    for (int i = 0; i < 12; ++i)  // more than the deferred lists hold at first
        file.nodes.push_back(squareNode("Vidrio", 1, 1, {static_cast<float>(i - 6), static_cast<float>(i % 3), 0}));
    // Well behind the drawing tests' camera at y -10, which looks along +y, so a node out of view
    // is part of the frame as well.
    file.nodes.push_back(squareNode("Fuera", 0, 1, {0, -30, 0}));
    file.nodes.push_back(pointLight({0, -6, 0}));
    file.nodes.push_back(pointLight({3, -6, 3}, "Otra"));
    file.materials.push_back(texturedMaterial("OPACO", solidBmp("opaco.bmp", 0x808080)));
    sw::Material glass = texturedMaterial("VIDRIO", solidPng("vidrio.png", 0x80FFFFFF));
    glass.transparency = 0.5f;
    file.materials.push_back(glass);
    auto scene = loadScene(file);
    clearFrame();
    // This first frame lets the deferred lists grow to the size the scene needs; counted, that
    // growth would fail the test.
    scene->drawScene(0);

    const long before = test_support::allocationCount();
    for (std::int32_t t = 0; t <= 1000; t += 50) {
        clearFrame();
        scene->drawScene(t);
    }
    EXPECT_EQ(test_support::allocationCount() - before, 0);
}

}  // namespace
