// What a mesh's material leaves on the device when the mesh is drawn: the
// stage 0 texture and operation, the device material, blending and depth
// writes, fill mode and culling.
#include <gtest/gtest.h>

#include <functional>

#include "draw_fixture.h"
#include "platform/gfx/device.h"

namespace {

using namespace scene_test;
namespace gfx = platform::gfx;

// What one draw should leave on the device, in the order the rows below fill it. The defaults of
// fill and cull let a row that ends at depthWrites expect solid filling and clockwise culling.
struct Expected {
    gfx::ColorValue diffuse, ambient;
    bool textured;
    std::uint32_t colorOp;
    std::uint32_t blending;                 // alpha blending on (1) or off (0)
    std::uint32_t source, destination;      // 0: not looked at
    std::uint32_t depthWrites;
    std::uint32_t fill = gfx::fill::Solid;
    std::uint32_t cull = gfx::cull::Clockwise;
};

struct MaterialCase {
    const char* label;
    // Gets a material whose diffuse and ambient are already set, and the paths of the two images,
    // and changes only what its case is about.
    std::function<void(sw::Material&, const std::string& opaque, const std::string& alpha)> make;
    Expected expected;
};

class MaterialOnDevice : public DrawTest {};

TEST_F(MaterialOnDevice, DrawingAMeshAppliesItsMaterial) {
    // Both images are written once and shared by the cases; of the two, only the second is
    // expected to turn blending on by itself.
    const std::string opaque = solidBmp("opaco.bmp", 0x406080), alpha = solidPng("alfa.png", 0x80406080);
    // own and ownAmbient must repeat the colours the loop below gives each material, because the
    // comparison is exact. White and black are what a base map of amount 1 puts in their place.
    const gfx::ColorValue white{1, 1, 1, 1}, black{0, 0, 0, 1}, own{0.2f, 0.3f, 0.4f, 1}, ownAmbient{0.1f, 0.1f, 0.1f, 1};
    using gfx::blend::InvSrcAlpha, gfx::blend::InvSrcColor, gfx::blend::One, gfx::blend::SrcAlpha;
    // The map entries are slot, file and amount. The rows work in contrasts: amounts 1 and 0.005
    // both bind the texture but differ in whose colours reach the device, and 0.0011 and 0.00099
    // lie on either side of the transparency threshold. Mode 3 expects the same state as the first
    // row although its transparency is 0.5. The switches 256 and 512 are 0x100 and 0x200, so their
    // lowest byte is 0 and they count as off.
    const MaterialCase cases[] = {
        {"base map of amount 1: white, black ambient",
         [](sw::Material& m, auto& o, auto&) { m.maps.push_back({1, o, 1}); },
         {white, black, true, gfx::top::Modulate, 0, SrcAlpha, InvSrcAlpha, 1}},
        {"base map of amount 0.005: its own colours",
         [](sw::Material& m, auto& o, auto&) { m.maps.push_back({1, o, 0.005f}); },
         {own, ownAmbient, true, gfx::top::Modulate, 0, SrcAlpha, InvSrcAlpha, 1}},
        {"no base map: the vertex colour alone", [](sw::Material&, auto&, auto&) {},
         {own, ownAmbient, false, gfx::top::SelectArg2, 0, 0, 0, 1}},
        {"base map with alpha: blended",
         [](sw::Material& m, auto&, auto& a) { m.maps.push_back({1, a, 1}); },
         {white, black, true, gfx::top::Modulate, 1, SrcAlpha, InvSrcAlpha, 1}},
        {"transparency 0.0011, mode 1: added",
         [](sw::Material& m, auto&, auto&) { m.transparency = 0.0011f, m.blendMode = 1; },
         {own, ownAmbient, false, gfx::top::Add, 1, One, One, 0}},
        {"transparency 0.00099: no blend mode",
         [](sw::Material& m, auto&, auto&) { m.transparency = 0.00099f, m.blendMode = 1; },
         {own, ownAmbient, false, gfx::top::SelectArg2, 0, 0, 0, 1}},
        // The threshold is compared in double precision, where the float
        // nearest 0.001 lies just above it.
        {"transparency 0.001f: added",
         [](sw::Material& m, auto&, auto&) { m.transparency = 0.001f, m.blendMode = 1; },
         {own, ownAmbient, false, gfx::top::Add, 1, One, One, 0}},
        {"mode 0: subtracted",
         [](sw::Material& m, auto& o, auto&) { m.maps.push_back({1, o, 1}), m.transparency = 0.5f, m.blendMode = 0; },
         {white, black, true, gfx::top::Subtract, 1, InvSrcColor, One, 0}},
        {"mode 2: blended by alpha",
         [](sw::Material& m, auto& o, auto&) { m.maps.push_back({1, o, 1}), m.transparency = 0.5f, m.blendMode = 2; },
         {white, black, true, gfx::top::Modulate, 1, SrcAlpha, InvSrcAlpha, 0}},
        {"mode 3: nothing more",
         [](sw::Material& m, auto& o, auto&) { m.maps.push_back({1, o, 1}), m.transparency = 0.5f, m.blendMode = 3; },
         {white, black, true, gfx::top::Modulate, 0, SrcAlpha, InvSrcAlpha, 1}},
        {"wireframe", [](sw::Material& m, auto&, auto&) { m.wireframe = 1; },
         {own, ownAmbient, false, gfx::top::SelectArg2, 0, 0, 0, 1, gfx::fill::Wireframe}},
        {"two-sided", [](sw::Material& m, auto&, auto&) { m.twoSided = 1; },
         {own, ownAmbient, false, gfx::top::SelectArg2, 0, 0, 0, 1, gfx::fill::Solid, gfx::cull::None}},
        {"switches whose lowest byte is 0", [](sw::Material& m, auto&, auto&) { m.twoSided = 256, m.wireframe = 512; },
         {own, ownAmbient, false, gfx::top::SelectArg2, 0, 0, 0, 1}},
    };
    for (const MaterialCase& c : cases) {
        sw::Material material = texturedMaterial("MAT", "");
        material.diffuse = {0.2f, 0.3f, 0.4f};
        material.ambient = {0.1f, 0.1f, 0.1f};
        // Has to run before the material is pushed into the file, since the vector keeps a copy.
        c.make(material, opaque, alpha);
        sw::SceneFile file;
        file.nodes.push_back(freeCamera());
        // The 0 after the name is the material's index, which is the one pushed below.
        file.nodes.push_back(squareNode("Cuadro", 0, 1, {0, 0, 0}));
        file.materials.push_back(material);
        auto scene = loadScene(file);
        clearFrame();
        // Reset after loading and just before drawing, so that the count below covers this scene's
        // draw alone.
        device().resetStats();
        scene->drawScene(0);
        const Expected& e = c.expected;
        // Without this check a mesh that was never drawn would have its case compared with state
        // left by earlier work.
        EXPECT_EQ(device().stats().drawCalls, 1u) << c.label;
        EXPECT_EQ(device().material().diffuse, e.diffuse) << c.label;
        EXPECT_EQ(device().material().ambient, e.ambient) << c.label;
        EXPECT_EQ(device().texture(0) != nullptr, e.textured) << c.label;
        EXPECT_EQ(device().textureStageState(0, gfx::StageState::ColorOp), e.colorOp) << c.label;
        EXPECT_EQ(device().renderState(gfx::RenderState::AlphaBlendEnable), e.blending) << c.label;
        // A source of 0 leaves both factors unchecked: with blending off and no base map, their
        // values are not part of the expectation. The destination is not tested by itself.
        if (e.source != 0) {
            EXPECT_EQ(device().renderState(gfx::RenderState::SrcBlend), e.source) << c.label;
            EXPECT_EQ(device().renderState(gfx::RenderState::DestBlend), e.destination) << c.label;
        }
        EXPECT_EQ(device().renderState(gfx::RenderState::ZWriteEnable), e.depthWrites) << c.label;
        EXPECT_EQ(device().renderState(gfx::RenderState::FillMode), e.fill) << c.label;
        EXPECT_EQ(device().renderState(gfx::RenderState::CullMode), e.cull) << c.label;
    }
}

// A mesh without a material keeps whatever the mesh drawn before it left.
TEST_F(MaterialOnDevice, MeshWithoutMaterialKeepsTheStateBeforeIt) {
    sw::SceneFile file;
    file.nodes.push_back(freeCamera());
    // The mesh with the material is listed first. In the other order the final state would be
    // wireframe whatever the bare mesh did, and the test would prove nothing.
    file.nodes.push_back(squareNode("Conmaterial", 0, 1, {-2, 0, 0}));
    // Index -1 stands for no material.
    file.nodes.push_back(squareNode("Sinmaterial", -1, 1, {2, 0, 0}));
    sw::Material wire = texturedMaterial("ALAMBRE", solidBmp("opaco.bmp", 0x406080));
    // Wireframe serves as the marker, since it differs from the solid fill a material without the
    // switch sets.
    wire.wireframe = 1;
    file.materials.push_back(wire);
    auto scene = loadScene(file);
    clearFrame();
    device().resetStats();
    scene->drawScene(0);
    // Both meshes must have been drawn; if the second were skipped, the two checks below would
    // hold trivially.
    EXPECT_EQ(device().stats().drawCalls, 2u);
    EXPECT_EQ(device().renderState(gfx::RenderState::FillMode), gfx::fill::Wireframe);
    // The bare mesh has not unbound the texture of the mesh before it either.
    EXPECT_NE(device().texture(0), nullptr);
}

}  // namespace
