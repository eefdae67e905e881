// Scenes drawn on the real device and read back: cameras, lit and textured
// meshes, the reflection stage, the box test, the buffer each mesh draws
// from, skinning, and the lights of a scene.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "platform/gfx/device.h"
#include "scene/mesh.h"

namespace {

using namespace scene_test;

class ScenePictures : public DrawTest {};

// Node 0 is a target at the origin for a target camera to look at; node 1
// the camera; then the given nodes.
sw::SceneFile sceneWith(const sw::CameraNode& camera, std::vector<sw::Node> nodes) {
    sw::SceneFile file;
    file.nodes.push_back(sw::TargetNode{{}, "Centro"});
    file.nodes.push_back(camera);
    // The given nodes are numbered from 2 on, after the target and the camera; tests that fetch
    // node(2) rely on this.
    for (sw::Node& node : nodes) file.nodes.push_back(std::move(node));
    return file;
}

// label goes into the failure messages, since the same checks run for each camera.
struct CameraCase {
    const char* label;
    sw::CameraNode camera;
};

TEST_F(ScenePictures, LitTexturedSquareShowsThroughEitherCamera) {
    // The texture has green only, at 0xC0 (192), so nearly no red or blue in the picture shows
    // that the colour came from it.
    const std::string greenFile = solidBmp("verde.bmp", 0x00C000);
    const CameraCase cases[] = {{"free", freeCamera()}, {"target", targetCamera(0)}};
    for (const CameraCase& c : cases) {
        // The square reaches 2 units from its centre, so the sample at 1.7 falls inside it and the
        // one at 2.5 outside. The light stands on the camera's side, at y -6; behind the square it
        // would not light the face that is seen.
        sw::SceneFile file = sceneWith(c.camera, {squareNode("Cuadro", 0, 2, {0, 0, 0}), pointLight({0, -6, 0})});
        // This is material 0, the index the square was given.
        file.materials.push_back(texturedMaterial("VERDE", greenFile));
        auto scene = loadScene(file);
        clearFrame();
        scene->drawScene(0);
        const Picture shown = picture();
        const std::uint32_t centre = shown.at(0, 0);
        EXPECT_GT(green(centre), 150) << c.label;
        EXPECT_LT(red(centre) + blue(centre), 10) << c.label;
        EXPECT_GT(green(shown.at(1.7f, 1.7f)), 100) << c.label << ": a corner of the square";
        EXPECT_EQ(shown.at(2.5f, 0), 0u) << c.label << ": beside the square";
        EXPECT_EQ(shown.at(-9, 6.5f), 0u) << c.label << ": the background";
    }
}

TEST_F(ScenePictures, ReflectionMapIsAddedOnTheSecondStage) {
    const std::string blueFile = solidPng("azul.png", 0xFF0000FF);
    struct Case {
        bool reflection;
        int minBlue, maxBlue;
    };
    // The order matters: the case without reflection runs second, so it also shows that the
    // previous scene's map does not stay bound on stage 1.
    for (const Case& c : {Case{true, 240, 255}, Case{false, 0, 5}}) {
        sw::SceneFile file = sceneWith(freeCamera(), {squareNode("Espejo", 0, 2, {0, 0, 0}), pointLight({0, -6, 0})});
        sw::Material material = texturedMaterial("ROJO", "");
        // Red at 0.8 is about 204 of 255, with no blue at all. Adding the blue map keeps the red
        // and brings in blue; multiplying the two would give black.
        material.diffuse = {0.8f, 0, 0};
        if (c.reflection) material.maps.push_back({9, blueFile, 1});
        file.materials.push_back(material);
        auto scene = loadScene(file);
        clearFrame();
        scene->drawScene(0);
        const std::uint32_t centre = picture().at(0, 0);
        EXPECT_GT(red(centre), 150) << "reflection " << c.reflection;
        EXPECT_GE(blue(centre), c.minBlue) << "reflection " << c.reflection;
        EXPECT_LE(blue(centre), c.maxBlue) << "reflection " << c.reflection;
        EXPECT_EQ(device().texture(1) != nullptr, c.reflection);
    }
}

TEST_F(ScenePictures, MeshWhoseBoxIsOutsideTheViewIsNotDrawn) {
    struct Case {
        const char* label;
        sw::Vec3 position;
        std::uint64_t drawCalls;
    };
    // The square reaches 1 unit each way. At x 10.5 it spans 9.5 to 11.5, partly in view, and must
    // be drawn; at z 12 even its lower edge, at 11, is above the view.
    const Case cases[] = {
        {"in front", {0, 0, 0}, 1},
        {"behind the camera", {0, -20, 0}, 0},
        {"beside the view", {30, 0, 0}, 0},
        {"above the view", {0, 0, 12}, 0},
        {"beyond the far plane", {0, 200, 0}, 0},
        {"across the edge of the view", {10.5f, 0, 0}, 1},
    };
    for (const Case& c : cases) {
        // Only draw calls are counted, so the scene needs neither a light nor a material, and -1
        // stands for none.
        auto scene = loadScene(sceneWith(freeCamera(), {squareNode("Cuadro", -1, 1, c.position)}));
        clearFrame();
        // Cleared after loading and clearing the frame, so the count holds the scene's own draws
        // only.
        device().resetStats();
        scene->drawScene(0);
        EXPECT_EQ(device().stats().drawCalls, c.drawCalls) << c.label;
    }
}

// Unlit (lighting off), a mesh shows its vertex colours when it has them
// and white otherwise; the device draws from the buffer its lists choose.
TEST_F(ScenePictures, MeshDrawsFromTheBufferItsListsChoose) {
    struct Case {
        const char* label;
        sw::MeshLists lists;
        std::uint32_t shown;
    };
    // The flags are normals, texture coordinates and colours, in that order. The vertex colour
    // given below is red in all three cases, but only the first mesh has a colour list to show it.
    const Case cases[] = {
        {"coloured, with normals", {true, false, true}, 0xFF0000},
        {"normals only", {true, false, false}, 0xFFFFFF},
        {"neither", {false, false, false}, 0xFFFFFF},
    };
    // These scenes have no light, so with lighting on the colours could not be told apart. The
    // setting holds for all three draws.
    show_->parts().lights().lightsOn(false);
    for (const Case& c : cases) {
        auto scene = loadScene(sceneWith(freeCamera(), {squareNode("Cuadro", -1, 2, {0, 0, 0}, c.lists, {1, 0, 0})}));
        // Node 2 is the square. The cast to a reference throws if the node is not a mesh, so no
        // null check is needed.
        auto& mesh = dynamic_cast<scene::Mesh&>(*scene->node(2));
        clearFrame();
        scene->drawScene(0);
        std::uint32_t stride = 0;
        // The square is the only mesh, so the buffer still bound after drawing is the one it was
        // drawn from. The stride is an output the call requires; it is not checked.
        EXPECT_EQ(device().streamSource(0, stride), mesh.drawnBuffer().vertexBuffer.get()) << c.label;
        // Colours win over normals: the first case has both and must use colorBuffer. unlitBuffer
        // is left for meshes with neither.
        const render::WarpperMesh* expected =
            c.lists.colors ? mesh.colorBuffer.get() : c.lists.normals ? mesh.litBuffer.get() : mesh.unlitBuffer.get();
        EXPECT_EQ(&mesh.drawnBuffer(), expected) << c.label;
        EXPECT_TRUE(colorNear(picture().at(0, 0), c.shown)) << c.label;
    }
}

TEST_F(ScenePictures, SkinnedMeshFollowsItsBone) {
    sw::TargetNode bone{{}, "Hueso"};
    // The bone moves from x -4 to x 4 in one second, so it passes 0 at 500 ms.
    bone.position = sw::VectorTrack::keyed({{0, {-4, 0, 0}, {}}, {1000, {4, 0, 0}, {}}});
    sw::SceneFile file;
    // The bone goes in first because the skinned square refers to it by its node number, 0.
    file.nodes.push_back(bone);
    file.nodes.push_back(freeCamera());
    file.nodes.push_back(skinnedSquare("Piel", 0, 1.5f, 0));
    file.nodes.push_back(pointLight({0, -6, 0}));
    file.materials.push_back(texturedMaterial("BLANCO", ""));
    auto scene = loadScene(file);
    struct Case {
        std::int32_t time;
        float litX, darkX;
    };
    // The square reaches 1.5 units from the bone, so 1.2 from the centre is near a corner. Each
    // dark point is at least 4 units away, where a square that did not move with the bone would be
    // found at one of the times.
    for (const Case& c : {Case{0, -4, 4}, Case{1000, 4, -4}, Case{500, 0, 4}}) {
        clearFrame();
        scene->drawScene(c.time);
        const Picture shown = picture();
        EXPECT_GT(red(shown.at(c.litX, 0)), 150) << "at " << c.time << " ms";
        EXPECT_GT(red(shown.at(c.litX + 1.2f, 1.2f)), 100) << "at " << c.time << " ms, near a corner";
        EXPECT_EQ(shown.at(c.darkX, 0), 0u) << "at " << c.time << " ms";
    }
}

// The second scene's square lies in front of the first's: it shows black
// (no light of its own, black ambient) over the first scene's lit square.
TEST_F(ScenePictures, LightsOfOneSceneDoNotLightTheNext) {
    // Two lights, so switching off only the first one after the scene would still light the next.
    sw::SceneFile lit = sceneWith(freeCamera(), {squareNode("Fondo", 0, 4, {0, 0, 0}), pointLight({0, -6, 0}),
                                                 pointLight({2, -6, 2}, "Otra")});
    lit.materials.push_back(texturedMaterial("BLANCO", ""));
    sw::SceneFile dark = sceneWith(freeCamera(), {squareNode("Delante", 0, 1, {0, -3, 0})});
    dark.materials.push_back(texturedMaterial("BLANCO", ""));
    // The names differ so that the second file does not overwrite the first.
    auto first = loadScene(lit, "luz.vkx");
    auto second = loadScene(dark, "sombra.vkx");
    clearFrame();
    first->drawScene(0);
    // The frame is not cleared between the draws, so the near square must hide the far one. If it
    // were not drawn at all, the centre would show the lit square instead of black.
    second->drawScene(0);
    const Picture shown = picture();
    EXPECT_GT(red(shown.at(3, 0)), 150) << "the first scene's square";
    EXPECT_EQ(shown.at(0, 0), 0u) << "the second scene's square";
    EXPECT_EQ(show_->parts().lights().count(), 0);
}

TEST_F(ScenePictures, LightsAreNumberedInNodeOrderAndSwitchedOffAfterTheScene) {
    // The target between the lights takes no light index: the lights stand at x 1, 2 and 3, so
    // light i must be found at x i + 1.
    auto scene = loadScene(sceneWith(freeCamera(), {pointLight({1, 0, 0}, "Uno"), sw::TargetNode{{}, "Nada"},
                                                    pointLight({2, 0, 0}, "Dos"), pointLight({3, 0, 0}, "Tres")}));
    clearFrame();
    scene->drawScene(0);
    for (std::uint32_t i = 0; i < 3; ++i) {
        platform::gfx::Light light;
        // A light that is switched off keeps its settings in the device, so its position can still
        // be read after the scene.
        ASSERT_EQ(device().light(i, light), platform::gfx::result::Ok) << i;
        EXPECT_FLOAT_EQ(light.position.x, static_cast<float>(i + 1)) << i;
        EXPECT_FALSE(device().lightEnabled(i)) << i;
    }
    EXPECT_EQ(show_->parts().lights().count(), 0);
    // The next frame installs them from index 0 again.
    scene->drawScene(0);
    platform::gfx::Light light;
    // Index 3 was never set. Had the second draw gone on counting, its first light would have
    // landed there and the call would succeed.
    ASSERT_EQ(device().light(3, light), platform::gfx::result::InvalidCall);
}

}  // namespace
