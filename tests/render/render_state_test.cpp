// What each render-state operation leaves on the real device, read back through
// the device's state queries.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "platform/gfx/device.h"
#include "platform/gfx/texture.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using namespace platform::gfx;
using render::Warpper;

namespace {

// Gives each test a show of its own, so states set by one test cannot reach another. The short
// accessors ask the device and not the show's own records, which lets a test compare the two.
class RenderStateTest : public ::testing::Test {
protected:
    // 640 × 480 matches the default aspect of 4:3, so the default viewport has no bands unless a
    // test changes the aspect.
    void SetUp() override { show = openShow(640, 480); }
    Device& device() { return *show->loop().gfxDevice(); }
    std::uint32_t rs(platform::gfx::RenderState s) { return device().renderState(s); }
    std::uint32_t ts(std::uint32_t stage, StageState s) { return device().textureStageState(stage, s); }
    Viewport viewport() { return device().viewport(); }

    std::unique_ptr<Warpper> show;
};

using RS = platform::gfx::RenderState;

// Also requires the full depth range from 0 to 1, which the callers do not pass.
void expectViewport(const Viewport& v, std::uint32_t x, std::uint32_t y, std::uint32_t w, std::uint32_t h) {
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.width, w);
    EXPECT_EQ(v.height, h);
    EXPECT_EQ(v.minZ, 0.0f);
    EXPECT_EQ(v.maxZ, 1.0f);
}

// Compares with a small tolerance, because the expected values are worked out separately and may
// round differently. The index printed on failure is row × 4 + column.
void expectMatrixNear(const anim::Matrix4& a, const anim::Matrix4& b) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a.m[i], b.m[i], 1e-5f) << i;
}

}  // namespace

TEST_F(RenderStateTest, CreationLeavesTheDefaults) {
    const Material& material = device().material();
    EXPECT_EQ(material.diffuse, (ColorValue{1, 1, 0, 1}));
    EXPECT_EQ(material.ambient, (ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(material.specular, (ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(material.emissive, (ColorValue{0, 0, 0, 1}));
    EXPECT_EQ(material.power, 0.0f);
    const std::pair<RS, std::uint32_t> states[] = {
        {RS::Ambient, 0xFF000000}, {RS::FillMode, fill::Solid},      {RS::ShadeMode, shade::Gouraud},
        {RS::CullMode, cull::Clockwise}, {RS::SpecularEnable, 0},    {RS::ZWriteEnable, 1},
        {RS::ZFunc, cmp::LessEqual},     {RS::ZEnable, zbuffer::True}, {RS::NormalizeNormals, 0},
        {RS::Lighting, 1},  // the device's own default: lightsOn was never called
    };
    for (auto [state, value] : states) EXPECT_EQ(rs(state), value) << static_cast<int>(state);
    for (std::uint32_t stage : {0u, 1u}) {
        // The device keeps states as 32-bit words, so the float bias is stored by its bit pattern
        // and has to be cast back, not converted.
        EXPECT_EQ(std::bit_cast<float>(ts(stage, StageState::MipmapLodBias)), -0.4f);
        EXPECT_EQ(ts(stage, StageState::MaxMipLevel), 0u);
        EXPECT_EQ(ts(stage, StageState::MaxAnisotropy), 1u);
        // The two stages differ: stage 0 filters linearly, while stage 1, where reflections go,
        // asks for anisotropic filtering.
        const std::uint32_t filter = stage == 0 ? texf::Linear : texf::Anisotropic;
        EXPECT_EQ(ts(stage, StageState::MagFilter), filter);
        EXPECT_EQ(ts(stage, StageState::MinFilter), filter);
        EXPECT_EQ(ts(stage, StageState::MipFilter), texf::Linear);
    }
    expectViewport(viewport(), 0, 0, 640, 480);
    // The record says off although the device's lighting state is 1. The two agree once lightsOn
    // has been called.
    EXPECT_FALSE(show->parts().lights().on());
    EXPECT_FALSE(show->parts().states().wireframe());
    EXPECT_FALSE(show->parts().states().twoSided());
    EXPECT_EQ(show->parts().lights().count(), 0);
    EXPECT_TRUE(show->loop().ready());
    EXPECT_TRUE(show->loop().active());
    EXPECT_TRUE(show->loop().inScene());  // between two flips a scene is always open
    EXPECT_EQ(show->loop().presentedFrames(), 0);  // the three start-up frames are the player's
    EXPECT_EQ(show->loop().presentParams().backBufferCount, 2u);
    EXPECT_EQ(show->loop().presentParams().backBufferFormat, Format::X8R8G8B8);
    EXPECT_TRUE(show->loop().presentParams().enableAutoDepthStencil);
    EXPECT_EQ(show->loop().presentParams().autoDepthStencilFormat, Format::D16);
}

TEST_F(RenderStateTest, ViewportsAreFractionsOfTheDrawableArea) {
    struct Case {
        float x, y, w, h;
        std::uint32_t vx, vy, vw, vh;
    };
    // Positions and sizes scale with the 640 × 480 area: 0.25 × 640 = 160 and 0.5 × 480 = 240 for
    // the corner, 320 × 120 for the size. In the third case the corner moves to 0 but the size
    // stays at half the area; it is not reduced by the part that lay outside.
    const Case cases[] = {
        {0, 0, 1, 1, 0, 0, 640, 480},
        {0.25f, 0.5f, 0.5f, 0.25f, 160, 240, 320, 120},
        {-0.5f, -1, 0.5f, 0.5f, 0, 0, 320, 240},  // left and top kept inside
        {0, 0, 2, 3, 0, 0, 640, 480},             // sizes clamped to the whole area
    };
    for (const Case& c : cases) {
        show->loop().setViewport(c.x, c.y, c.w, c.h);
        expectViewport(viewport(), c.vx, c.vy, c.vw, c.vh);
    }
}

TEST_F(RenderStateTest, AViewportPastTheEdgeIsComputedAndTheRefusalIsNotReported) {
    // Position and size are limited separately, not their sum. Here the right edge would be at 320
    // + 640 = 960, beyond the 640 columns, and viewportFor still returns it unchanged.
    const Viewport v = show->loop().viewports().viewportFor(0.5f, 0.5f, 1, 1);
    EXPECT_EQ(v.x, 320u);
    EXPECT_EQ(v.y, 240u);
    EXPECT_EQ(v.width, 640u);
    EXPECT_EQ(v.height, 480u);
    show->loop().setViewport(0.25f, 0.25f, 0.5f, 0.5f);
    // The device turns this viewport down, and setViewport drops that result instead of raising a
    // text. Callers therefore get no sign that the earlier viewport is still in use.
    EXPECT_EQ(raisedText([&] { show->loop().setViewport(0.5f, 0.5f, 1, 1); }), test_support::kNothingRaised);
}

// Numbers beyond any pixel count saturate before the clamps: a huge left edge
// lies past the right edge (and the device refuses it), not at the left.
TEST_F(RenderStateTest, ViewportNumbersBeyondTheIntegersSaturate) {
    // Finite as a float, but multiplied by 640 it exceeds the largest float, about 3.4e38.
    constexpr float kHuge = 1e38f;
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float x, y, w, h;
        std::uint32_t vx, vy, vw, vh;
    };
    // A left or top edge stops at the largest signed integer, 2147483647, and a negative one
    // becomes 0. Sizes are limited from above only, so minus infinity becomes the smallest
    // integer, which reads as 2147483648 when unsigned. NaN gives 0 in all four fields.
    const Case cases[] = {
        {kHuge, 0, 1, 1, 2147483647u, 0, 640, 480},
        {0, -kHuge, kHuge, kInfinity, 0, 0, 640, 480},
        {nan, nan, nan, nan, 0, 0, 0, 0},
        {-kInfinity, kInfinity, -kInfinity, 0.5f, 0, 2147483647u, 2147483648u, 240},
    };
    for (const Case& c : cases) {
        const Viewport v = show->loop().viewports().viewportFor(c.x, c.y, c.w, c.h);
        EXPECT_EQ(v.x, c.vx) << c.x;
        EXPECT_EQ(v.y, c.vy) << c.y;
        EXPECT_EQ(v.width, c.vw) << c.w;
        EXPECT_EQ(v.height, c.vh) << c.h;
    }
    // A known viewport goes in first, so that the refused one after it can be seen to leave 160,
    // 120, 320, 240 in place.
    show->loop().setViewport(0.25f, 0.25f, 0.5f, 0.5f);
    show->loop().setViewport(kHuge, 0, 1, 1);
    expectViewport(viewport(), 160, 120, 320, 240);
}

TEST_F(RenderStateTest, TheDefaultViewportLetterboxesWideAspects) {
    struct Case {
        float aspect;
        std::uint32_t y, height;
    };
    // Height is 640 / aspect, centred: 640 / 2.6666667 = 240 leaves 480 − 240 = 240 rows, 120 of
    // them above. An aspect of 1.0 would need 640 rows; it gets the full 480 and no bands at the
    // sides.
    const Case cases[] = {{1.3333334f, 0, 480}, {2.6666667f, 120, 240}, {16.0f / 9.0f, 60, 360}, {1.0f, 0, 480}};
    for (const Case& c : cases) {
        // The new aspect reaches the device's viewport at once, with no clear or flip in between.
        show->loop().setViewAspect(c.aspect);
        EXPECT_EQ(show->loop().viewports().aspect(), c.aspect);
        expectViewport(viewport(), 0, c.y, 640, c.height);
    }
}

TEST_F(RenderStateTest, ClearLeavesTheDefaultViewportWhateverWasSet) {
    show->loop().setViewAspect(2.6666667f);
    // A small viewport unlike the default, so the check below can pass only if clear replaced it.
    show->loop().setViewport(0.1f, 0.1f, 0.2f, 0.2f);
    show->loop().clear(true, true);
    expectViewport(viewport(), 0, 120, 640, 240);
}

TEST_F(RenderStateTest, CameraGivesViewAndProjection) {
    // A camera turned a quarter about y and standing at (1, 2, 3).
    anim::Matrix4 camera = anim::fromRows3x3(0, 0, -1, 0, 1, 0, 1, 0, 0);
    // Elements 12 to 14 are the fourth row, where these matrices keep the translation.
    camera.m[12] = 1;
    camera.m[13] = 2;
    camera.m[14] = 3;
    // The aspect enters the projection as the factor 1.5 on the vertical scale expected below.
    show->loop().setViewAspect(1.5f);
    // The arguments after the camera are the near distance 2, the far distance 100 and the field
    // of view 1.2 in radians. The view is the camera's inverse followed by a flip of z.
    show->parts().transforms().setViewFromCamera(camera, 2.0f, 100.0f, 1.2f);
    // The camera frame times the view is the z mirror.
    expectMatrixNear(anim::multiply(camera, show->parts().transforms().view()), anim::fromRows3x3(1, 0, 0, 0, 1, 0, 0, 0, -1));
    // c is the cotangent of half the field of view, and q equals far / (far − near) = 100 / 98. A
    // point at z = 2 then gets depth 2q − 2q = 0, and one at z = 100 gets (100q − 2q) / 100 = 1.
    const float c = 1.0f / std::tan(0.6f), q = 1.0f / (1.0f - 2.0f / 100.0f);
    expectMatrixNear(show->parts().transforms().projection(), anim::fromValues(c, 0, 0, 0, 0, c * 1.5f, 0, 0, 0, 0, q, 1, 0, 0, -q * 2, 0));
    for (int i = 0; i < 16; ++i) {
        // Exact equality is meant here: the device must hold the very numbers that the transforms
        // object reports.
        EXPECT_EQ(device().transform(TransformType::View).m[i], show->parts().transforms().view().m[i]) << i;
        EXPECT_EQ(device().transform(TransformType::Projection).m[i], show->parts().transforms().projection().m[i]) << i;
    }
}

TEST_F(RenderStateTest, ASingularCameraGivesAZeroRotation) {
    // The second row is all zeros, so the determinant is 0 and there is no inverse. The view's
    // rotation part must come out as zeros and not as infinities or NaN; its translation is not
    // checked.
    anim::Matrix4 flat = anim::fromRows3x3(1, 0, 0, 0, 0, 0, 0, 0, 1);
    show->parts().transforms().setViewFromCamera(flat, 1, 10, 1);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) EXPECT_EQ(show->parts().transforms().view()(r, col), 0.0f) << r << col;
}

TEST_F(RenderStateTest, WorldIsKeptAndSet) {
    const anim::Matrix4 m = anim::translation(4, 5, 6);
    show->parts().transforms().setWorld(m);
    EXPECT_EQ(show->parts().transforms().world(), m);
    // Element 13 is the y of the translation, read from the device to show that setWorld passes
    // the matrix on as well as keeping it.
    EXPECT_EQ(device().transform(TransformType::World).m[13], 5.0f);
}

TEST_F(RenderStateTest, LightsInstallOneAfterAnotherAndGoOffTogether) {
    const anim::Vec4 color{0.5f, 0.25f, 1.0f, 1.0f}, position{1, 2, 3}, direction{0, -1, 0};
    // The type numbers are 0 for point, 1 for spot and 2 for directional. They are installed out
    // of numeric order so that a light's index is seen to come from the order of the calls, not
    // from its type.
    const std::pair<int, LightType> kinds[] = {{1, LightType::Spot}, {2, LightType::Directional}, {0, LightType::Point}};
    for (auto [type, kind] : kinds) show->parts().lights().setLight(type, color, position, direction, 2.0f, 30.0f, 60.0f);
    EXPECT_EQ(show->parts().lights().count(), 3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        Light light;
        ASSERT_EQ(device().light(i, light), result::Ok);
        EXPECT_TRUE(device().lightEnabled(i));
        EXPECT_EQ(light.type, kinds[i].second);
        // The colour is multiplied by the intensity 2.0, alpha included, and is not clamped: 0.5,
        // 0.25, 1, 1 becomes 1, 0.5, 2, 2.
        EXPECT_EQ(light.diffuse, (ColorValue{1.0f, 0.5f, 2.0f, 2.0f}));
        EXPECT_EQ(light.specular, light.diffuse);
        EXPECT_EQ(light.ambient, (ColorValue{0, 0, 0, 0}));
        EXPECT_EQ(light.position, (Vector3{1, 2, 3}));
        EXPECT_EQ(light.direction, (Vector3{0, 1, 0}));  // negated
        EXPECT_EQ(light.range, 1e10f);
        EXPECT_EQ(light.falloff, 1.0f);
        EXPECT_EQ(light.attenuation0, 1.0f);
        EXPECT_EQ(light.attenuation1, 0.01f);
        EXPECT_EQ(light.attenuation2, 0.00001f);
        // Cone angles are passed in degrees and stored in radians, so 30 becomes about 0.5236.
        // They are written for all three kinds, not just for the spot light.
        EXPECT_FLOAT_EQ(light.theta, 30.0f * 0.017453294f);
        EXPECT_FLOAT_EQ(light.phi, 60.0f * 0.017453294f);
    }
    show->parts().lights().disableLights();
    EXPECT_EQ(show->parts().lights().count(), 0);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_FALSE(device().lightEnabled(i));
    // After disableLights numbering starts at 0 again, so this light takes the first slot and the
    // second stays off.
    show->parts().lights().setLight(0, color, position, direction, 1.0f, 0, 0);
    EXPECT_TRUE(device().lightEnabled(0));
    EXPECT_FALSE(device().lightEnabled(1));
}

TEST_F(RenderStateTest, LightingFollowsLightsOn) {
    // The record already says off at this point while the device still has lighting on. This first
    // call must therefore reach the device and may not be skipped as unchanged.
    show->parts().lights().lightsOn(false);
    EXPECT_EQ(rs(RS::Lighting), 0u);
    EXPECT_FALSE(show->parts().lights().on());
    show->parts().lights().lightsOn(true);
    EXPECT_EQ(rs(RS::Lighting), 1u);
    EXPECT_TRUE(show->parts().lights().on());
}

TEST_F(RenderStateTest, ForcedWireframeOutlastsMaterialsAskingForSolid) {
    show->parts().states().forceWire(true);
    EXPECT_EQ(rs(RS::FillMode), fill::Wireframe);
    // The result is the mode in force after the call, not the one requested: true here, because
    // the forced wireframe wins over the request for solid.
    EXPECT_TRUE(show->parts().states().setWireframe(false));
    EXPECT_EQ(rs(RS::FillMode), fill::Wireframe);
    // Lifting the force returns the device to solid at once, without waiting for the next
    // setWireframe.
    show->parts().states().forceWire(false);
    EXPECT_EQ(rs(RS::FillMode), fill::Solid);
    // Solid was in force before this call, so true shows that the result is the new mode and not
    // the previous one.
    EXPECT_TRUE(show->parts().states().setWireframe(true));
    EXPECT_EQ(rs(RS::FillMode), fill::Wireframe);
    EXPECT_FALSE(show->parts().states().setWireframe(false));
    EXPECT_EQ(rs(RS::FillMode), fill::Solid);
}

TEST_F(RenderStateTest, TwoSidedSwitchesCulling) {
    show->parts().states().setTwoSided(true);
    EXPECT_EQ(rs(RS::CullMode), cull::None);
    EXPECT_TRUE(show->parts().states().twoSided());
    show->parts().states().setTwoSided(false);
    // Clockwise triangles are dropped again, the same setting the show starts with.
    EXPECT_EQ(rs(RS::CullMode), cull::Clockwise);
}

TEST_F(RenderStateTest, TheCachedSwitchesSkipTheDeviceWhenNothingChanges) {
    // Someone else changed the fill mode behind the cache: a request that matches
    // the cache does not touch the device.
    device().setRenderState(RS::FillMode, fill::Point);
    show->parts().states().setWireframe(false);
    EXPECT_EQ(rs(RS::FillMode), fill::Point);
    // The same trick for culling: setTwoSided chooses between none and clockwise, so
    // counter-clockwise survives only if nothing was written.
    device().setRenderState(RS::CullMode, cull::CounterClockwise);
    show->parts().states().setTwoSided(false);
    EXPECT_EQ(rs(RS::CullMode), cull::CounterClockwise);
}

TEST_F(RenderStateTest, MaterialTakesTheColoursAndABlackEmissive) {
    show->parts().states().setMaterial({0.1f, 0.2f, 0.3f, 0.4f}, {0.5f, 0.6f, 0.7f, 0.8f}, {0.9f, 1.0f, 0.0f, 0.5f}, 7.0f);
    const Material& m = device().material();
    EXPECT_EQ(m.diffuse, (ColorValue{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(m.ambient, (ColorValue{0.5f, 0.6f, 0.7f, 0.8f}));
    EXPECT_EQ(m.specular, (ColorValue{0.9f, 1.0f, 0.0f, 0.5f}));
    // All four components are 0, alpha too, unlike the material left at creation, whose emissive
    // alpha is 1.
    EXPECT_EQ(m.emissive, (ColorValue{0, 0, 0, 0}));
    EXPECT_EQ(m.power, 7.0f);
}

TEST_F(RenderStateTest, BlendModes) {
    struct Case {
        int mode;
        std::uint32_t colorOp, source, destination;
    };
    const Case cases[] = {
        {0, top::Subtract, blend::InvSrcColor, blend::One},
        {1, top::Add, blend::One, blend::One},
        {2, top::Modulate, blend::SrcAlpha, blend::InvSrcAlpha},
    };
    for (const Case& c : cases) {
        // Starting from this state, the enabled blending and the disabled depth writing found
        // below must come from setBlendMode itself.
        show->parts().states().setTexture(-1);  // blending off, depth writing on
        show->parts().states().setBlendMode(c.mode);
        EXPECT_EQ(ts(0, StageState::ColorOp), c.colorOp) << c.mode;
        EXPECT_EQ(rs(RS::SrcBlend), c.source) << c.mode;
        EXPECT_EQ(rs(RS::DestBlend), c.destination) << c.mode;
        EXPECT_EQ(rs(RS::AlphaBlendEnable), 1u) << c.mode;
        EXPECT_EQ(rs(RS::ZWriteEnable), 0u) << c.mode;
    }
    // Numbers outside 0 to 2 change nothing: the three values checked are those setTexture(-1) has
    // just left.
    for (int other : {-1, 3, 100}) {
        show->parts().states().setTexture(-1);
        show->parts().states().setBlendMode(other);
        EXPECT_EQ(ts(0, StageState::ColorOp), top::SelectArg2) << other;
        EXPECT_EQ(rs(RS::AlphaBlendEnable), 0u) << other;
        EXPECT_EQ(rs(RS::ZWriteEnable), 1u) << other;
    }
}

TEST_F(RenderStateTest, TexturesOnStageZeroAndTheReflectionStage) {
    TempFolder dir;
    writeSolidPng(dir.file("opaque.png"), 8, 8, 0xFF00FF00);
    show->parts().resources().addTexture(dir.file("opaque.png").c_str());
    const int id = show->parts().resources().findTexture(dir.file("opaque.png").c_str());
    ASSERT_EQ(id, 0);
    // A borrowed pointer, used for comparison; the entry in the texture table keeps ownership.
    Texture* texture = show->parts().resources().textures().entry(id).texture.get();
    ASSERT_NE(texture, nullptr);

    show->parts().states().setTexture(id);
    EXPECT_EQ(device().texture(0), texture);
    EXPECT_EQ(ts(0, StageState::ColorArg1), ta::Texture);
    EXPECT_EQ(ts(0, StageState::ColorArg2), ta::Diffuse);
    EXPECT_EQ(ts(0, StageState::AlphaArg1), ta::Texture);
    EXPECT_EQ(ts(0, StageState::AlphaArg2), ta::Diffuse);
    EXPECT_EQ(ts(0, StageState::ColorOp), top::Modulate);
    // Alpha comes from the texture alone while colour is multiplied by the vertex colour, so a
    // vertex alpha does not fade a textured mesh.
    EXPECT_EQ(ts(0, StageState::AlphaOp), top::SelectArg1);
    EXPECT_EQ(rs(RS::SrcBlend), blend::SrcAlpha);
    EXPECT_EQ(rs(RS::DestBlend), blend::InvSrcAlpha);
    EXPECT_EQ(rs(RS::AlphaBlendEnable), 1u);  // written as RGBA: the format has alpha
    // Depth writing stays on even though blending is enabled, which differs from the three blend
    // modes.
    EXPECT_EQ(rs(RS::ZWriteEnable), 1u);
    EXPECT_EQ(rs(RS::ZEnable), zbuffer::True);

    // One texture is loaded, so 1 is the first index past the end.
    for (int invalid : {-1, 1, 99}) {
        // Turns blending on and depth writing off first, so that setTexture is seen to undo both
        // when the index is invalid.
        show->parts().states().setBlendMode(2);
        show->parts().states().setTexture(invalid);
        EXPECT_EQ(device().texture(0), nullptr) << invalid;
        EXPECT_EQ(ts(0, StageState::ColorOp), top::SelectArg2) << invalid;
        EXPECT_EQ(ts(0, StageState::AlphaOp), top::SelectArg2) << invalid;
        EXPECT_EQ(rs(RS::AlphaBlendEnable), 0u) << invalid;
        EXPECT_EQ(rs(RS::ZWriteEnable), 1u) << invalid;
    }

    // The reflection goes on the second stage. Its two texture coordinates are generated from the
    // normal in camera space, so the mesh needs none for it, and its colour is added to the result
    // of stage 0.
    show->parts().states().setReflectionTexture(id);
    EXPECT_EQ(device().texture(1), texture);
    EXPECT_EQ(ts(1, StageState::TextureTransformFlags), ttff::Count2);
    EXPECT_EQ(ts(1, StageState::TexCoordIndex), tci::CameraSpaceNormal);
    EXPECT_EQ(ts(1, StageState::ColorArg1), ta::Texture);
    EXPECT_EQ(ts(1, StageState::ColorArg2), ta::Current);
    EXPECT_EQ(ts(1, StageState::ColorOp), top::Add);
    show->parts().states().setReflectionTexture(-1);
    EXPECT_EQ(device().texture(1), nullptr);
    // Disabling the stage, and not just unsetting its texture, takes it out of the drawing.
    EXPECT_EQ(ts(1, StageState::ColorOp), top::Disable);
    EXPECT_EQ(ts(1, StageState::AlphaOp), top::Disable);
}
