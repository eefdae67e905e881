// The two passes of a scene's frame, seen in the colours of overlapping
// squares: opaque meshes first in node order, then the transparent ones
// (half-transparent textures, blended, not writing depth) farthest first,
// equal depths in node order.
#include <gtest/gtest.h>

#include <vector>

#include "draw_fixture.h"

namespace {

using namespace scene_test;

enum Paint { kRed, kGreen, kBlue, kOpaqueGreen };

struct Layer {
    Paint paint;
    float y;  // the square's distance from the camera is y + 10
};

struct OrderCase {
    const char* label;
    std::vector<Layer> layers;  // in node order
    std::uint32_t centre;       // what the centre of the picture shows
};

class TransparentPass : public DrawTest {
protected:
    TransparentPass() {
        // Half-transparent colours blend as colour × 0.502 + below × 0.498.
        materials_ = {transparent("ROJO", solidPng("rojo.png", 0x80FF0000)),
                      transparent("VERDE", solidPng("verde.png", 0x8000FF00)),
                      transparent("AZUL", solidPng("azul.png", 0x800000FF)),
                      texturedMaterial("OPACO", solidBmp("opaco.bmp", 0x00FF00))};
        show_->parts().lights().lightsOn(false);  // the textures' own colours
    }

    static sw::Material transparent(const std::string& name, const std::string& file) {
        sw::Material material = texturedMaterial(name, file);
        material.transparency = 0.5f;
        material.blendMode = 2;
        return material;
    }

    std::uint32_t centreOf(const std::vector<Layer>& layers) {
        sw::SceneFile file;
        file.nodes.push_back(freeCamera());
        for (const Layer& layer : layers) {
            // Farther squares are larger, so that each covers the centre.
            const float half = 0.2f * (layer.y + 10);
            file.nodes.push_back(squareNode("Cuadro", layer.paint, half, {0, layer.y, 0}));
        }
        file.materials = materials_;
        auto scene = loadScene(file);
        clearFrame();
        scene->drawScene(0);
        return picture().at(0, 0);
    }

    std::vector<sw::Material> materials_;
};

TEST_F(TransparentPass, TransparentMeshesAreDrawnFarthestFirstAfterTheOpaqueOnes) {
    const OrderCase cases[] = {
        {"nearer first in node order", {{kBlue, -5}, {kRed, 0}}, 0x400080},
        {"farther first in node order", {{kRed, 0}, {kBlue, -5}}, 0x400080},
        {"three, nearest first", {{kBlue, -5}, {kGreen, 0}, {kRed, 5}}, 0x204080},
        {"three, farthest in the middle", {{kGreen, 0}, {kRed, 5}, {kBlue, -5}}, 0x204080},
        {"equal depths keep node order", {{kRed, 0}, {kBlue, 0}}, 0x400080},
        {"equal depths keep node order, reversed", {{kBlue, 0}, {kRed, 0}}, 0x800040},
        {"an opaque mesh behind them, last in node order", {{kBlue, -5}, {kRed, 0}, {kOpaqueGreen, 5}}, 0x403F80},
        {"an opaque mesh in front of one, first in node order", {{kOpaqueGreen, -2}, {kRed, 5}, {kBlue, -5}}, 0x007F80},
    };
    for (const OrderCase& c : cases) EXPECT_TRUE(colorNear(centreOf(c.layers), c.centre)) << c.label;
}

// A skinned mesh is drawn in world space under the identity, so its place in
// the transparent pass is the world origin's depth, wherever its bone puts it:
// the blue skinned square, physically behind the red one, sorts as nearer
// and is drawn over it.
TEST_F(TransparentPass, SkinnedMeshSortsAtTheDepthOfTheWorldOrigin) {
    sw::SceneFile file;
    sw::TargetNode bone{{}, "Hueso"};
    bone.position = sw::constantVector({0, 5, 0});
    file.nodes.push_back(bone);
    file.nodes.push_back(freeCamera());
    file.nodes.push_back(skinnedSquare("Piel", kBlue, 4, 0));
    file.nodes.push_back(squareNode("Cuadro", kRed, 2.4f, {0, 2, 0}));
    file.materials = materials_;
    auto scene = loadScene(file);
    clearFrame();
    scene->drawScene(0);
    EXPECT_TRUE(colorNear(picture().at(0, 0), 0x400080));
}

}  // namespace
