// Scenes played by the player and read back from the captured frames:
// cameras chosen by name, a lit textured mesh, a reflection map, the
// transparent pass in depth order and a skinned mesh following its bone.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "show_scenes.h"

namespace {

using namespace e2e;

class SceneShow : public ShowTest {
protected:
    std::uint32_t at(const Frame& shown, float worldX, float worldZ) const {
        const Pixel p = pixelOf(worldX, worldZ);
        return shown.rgb(p.x, p.y);
    }
};

// Node 0 marks (3, 0, 0) for the aimed camera; the green square stands at the
// origin; the light is in front of it at 0 ms and behind it from 1000 ms on.
sw::SceneFile camerasScene() {
    sw::SceneFile file;
    file.nodes.push_back(marker("Mira", {3, 0, 0}));
    file.nodes.push_back(freeCamera("Libre"));
    file.nodes.push_back(targetCamera(0, "Apuntada"));
    file.nodes.push_back(squareNode("Cuadro", 0, 2, {0, 0, 0}));
    file.nodes.push_back(pointLight("Luz", sw::VectorTrack::keyed({{0, {0, -6, 0}, {}}, {1000, {0, 6, 0}, {}}})));
    file.materials.push_back(texturedMaterial("VERDE", "verde.png"));
    return file;
}

TEST_F(SceneShow, LitTexturedSquareThroughAFreeAndAnAimedCamera) {
    writeScene(camerasScene(), "camaras.vkx");
    writePng("verde.png", 0xFF00C000);
    writeScript(R"(Scene s;
s.load("camaras.vkx");
warpper.clear(1, 1);
s.draw(0);
warpper.flip();
s.setCamera("Apuntada");
warpper.clear(1, 1);
s.draw(0);
warpper.flip();
s.setCamera("Libre");
warpper.clear(1, 1);
s.draw(1000);
warpper.flip();
)");
    const PlayerRun run = play({"--fps", "30"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(capturedFrames(), 3);

    // The first camera of the file is the scene's camera until setCamera.
    const Frame free = frame(1);
    EXPECT_GT(green(at(free, 0, 0)), 150);
    EXPECT_LT(red(at(free, 0, 0)) + blue(at(free, 0, 0)), 10);
    EXPECT_GT(green(at(free, 1.8f, 1.8f)), 100) << "a corner of the square";
    EXPECT_EQ(at(free, 2.3f, 0), 0u) << "beside the square";
    EXPECT_EQ(at(free, -9, 6.5f), 0u) << "the background";

    // Aimed at (3, 0, 0): that point is at the frame's centre, and the
    // square's centre 0.3 of the half width left of it.
    const Frame aimed = frame(2);
    EXPECT_EQ(aimed.rgb(320, 240), 0u);
    EXPECT_EQ(aimed.rgb(300, 240), 0u);
    EXPECT_GT(green(aimed.rgb(224, 240)), 100);
    EXPECT_GT(green(aimed.rgb(180, 240)), 100);

    // The light has moved behind the square: its front gets no light.
    EXPECT_LT(green(at(frame(3), 0, 0)), 8);
}

TEST_F(SceneShow, ReflectionMapAddsItsTextureToTheMaterialsColour) {
    sw::SceneFile file;
    file.nodes.push_back(freeCamera("Camara"));
    file.nodes.push_back(squareNode("Espejo", 0, 2, {-4, 0, 0}));
    file.nodes.push_back(squareNode("Mate", 1, 2, {4, 0, 0}));
    file.nodes.push_back(pointLight("Luz", sw::constantVector({0, -6, 0})));
    sw::Material mirror = texturedMaterial("ESPEJO", "");
    mirror.diffuse = {0.8f, 0, 0};
    mirror.maps.push_back({9, "azul.png", 1});
    sw::Material matte = texturedMaterial("MATE", "");
    matte.diffuse = {0.8f, 0, 0};
    file.materials = {mirror, matte};
    writeScene(file, "espejo.vkx");
    writePng("azul.png", 0xFF0000FF);
    writeScript("Scene s;\ns.load(\"espejo.vkx\");\nwarpper.clear(1, 1);\ns.draw(0);\nwarpper.flip();\n");
    const PlayerRun run = play({"--fps", "30"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    const Frame shown = frame(1);
    const std::uint32_t mirrored = at(shown, -4, 0), plain = at(shown, 4, 0);
    EXPECT_GT(red(mirrored), 100);
    EXPECT_GE(blue(mirrored), 240);
    EXPECT_GT(red(plain), 100);
    EXPECT_LE(blue(plain), 5);
    EXPECT_EQ(red(mirrored), red(plain)) << "the two squares are lit alike";
}

// Two half-transparent squares, red in front (y = -3) and blue behind it
// (y = 3), before an opaque green one (y = 6), in two node orders. Unlit, the
// textures show as they are: green is drawn first, then blue over it, then
// red, whatever the order of the nodes.
TEST_F(SceneShow, TransparentMeshesAreDrawnAfterTheOpaqueOnesFarthestFirst) {
    const sw::MeshNode nearRed = squareNode("Cerca", 0, 2, {0, -3, 0});
    const sw::MeshNode farBlue = squareNode("Lejos", 1, 2, {0, 3, 0});
    const sw::MeshNode backGreen = squareNode("Fondo", 2, 3, {0, 6, 0});
    std::vector<sw::Material> materials = {texturedMaterial("ROJO", "rojo.png"), texturedMaterial("AZUL", "azul.png"),
                                           texturedMaterial("VERDE", "verde.png")};
    for (int i = 0; i < 2; ++i) {
        materials[i].transparency = 0.5f;
        materials[i].blendMode = 2;
    }
    writePng("rojo.png", 0x80FF0000);
    writePng("azul.png", 0x800000FF);
    writePng("verde.png", 0xFF00FF00);
    const std::vector<std::vector<sw::Node>> orders = {{nearRed, farBlue, backGreen}, {farBlue, backGreen, nearRed}};
    for (std::size_t i = 0; i < orders.size(); ++i) {
        sw::SceneFile file;
        file.nodes.push_back(freeCamera("Camara"));
        file.nodes.insert(file.nodes.end(), orders[i].begin(), orders[i].end());
        file.materials = materials;
        writeScene(file, "orden" + std::to_string(i) + ".vkx");
    }
    writeScript(R"(Scene a;
Scene b;
a.load("orden0.vkx");
b.load("orden1.vkx");
warpper.lightsOn(0);
warpper.clear(1, 1);
a.draw(0);
warpper.flip();
warpper.clear(1, 1);
b.draw(0);
warpper.flip();
)");
    const PlayerRun run = play({"--fps", "30"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(capturedFrames(), 2);
    for (int k = 1; k <= 2; ++k) {
        const Frame shown = frame(k);
        // green 255 → blue over it at alpha 128/255 → red over that.
        EXPECT_TRUE(colorNear(at(shown, 0, 0), 0x803F40, 3)) << "node order " << k;
        // Only the near square reaches this far out (it looks the largest).
        EXPECT_TRUE(colorNear(at(shown, 2.5f, 0), 0x800000, 3)) << "node order " << k;
    }
}

TEST_F(SceneShow, SkinnedMeshFollowsItsBoneAtTheShowTime) {
    sw::TargetNode bone = marker("Hueso", {0, 0, 0});
    bone.position = sw::VectorTrack::keyed({{0, {-4, 0, 0}, {}}, {1000, {4, 0, 0}, {}}});
    sw::SceneFile file;
    file.nodes.push_back(bone);
    file.nodes.push_back(freeCamera("Camara"));
    file.nodes.push_back(skinnedSquare("Piel", 0, 1.5f, 0));
    file.nodes.push_back(pointLight("Luz", sw::constantVector({0, -6, 0})));
    file.materials.push_back(texturedMaterial("BLANCO", ""));
    writeScene(file, "piel.vkx");
    writeScript(R"(Scene s;
s.load("piel.vkx");
float t = 0;
timer.start();
while (t < 1000) {
  t = timer.getTime();
  warpper.clear(1, 1);
  s.draw(t);
  warpper.flip();
}
)");
    // Two frames a second: the frames show 0, 500 and 1000 ms.
    const PlayerRun run = play({"--fps", "2"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(capturedFrames(), 3);
    struct Expected {
        float litX, darkX;
    };
    const Expected expected[] = {{-4, 4}, {0, 4}, {4, -4}};
    for (int k = 1; k <= 3; ++k) {
        const Frame shown = frame(k);
        EXPECT_GT(red(at(shown, expected[k - 1].litX, 0)), 100) << "frame " << k;
        EXPECT_GT(red(at(shown, expected[k - 1].litX + 1.3f, 1.3f)), 60) << "frame " << k << ", near a corner";
        EXPECT_EQ(at(shown, expected[k - 1].darkX, 0), 0u) << "frame " << k;
    }
    EXPECT_FALSE(sameFrame(frame(1), frame(3)));
}

}  // namespace
