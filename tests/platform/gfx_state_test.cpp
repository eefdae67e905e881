// What the device keeps and answers: its defaults, every kind of state set and
// read back, state blocks, losing and resetting, and resources that go away
// while bound. Also that a state which did not change costs nothing.
#include <cstring>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// Gives sixteen consecutive values, for example 2 to 17 when first is 2, so a transposed, swapped
// or dropped element makes the comparison fail. Such small whole numbers are exact in a float, so
// plain equality works.
Matrix numbered(float first) {
    Matrix m;
    for (int i = 0; i < 16; ++i) m[i] = first + float(i);
    return m;
}

}  // namespace

TEST(GfxState, DefaultsOfANewDevice) {
    // The device is made directly, without the fixture, whose plain starting state already differs
    // from these defaults, for example in culling and lighting.
    TestDevice dev;
    ASSERT_TRUE(dev.ok());
    struct Case {
        RenderState state;
        std::uint32_t value;
    };
    const Case cases[] = {
        {RenderState::ZEnable, zbuffer::True},   {RenderState::FillMode, fill::Solid},
        {RenderState::ShadeMode, shade::Gouraud}, {RenderState::ZWriteEnable, 1},
        {RenderState::SrcBlend, blend::One},       {RenderState::DestBlend, blend::Zero},
        {RenderState::CullMode, cull::CounterClockwise}, {RenderState::ZFunc, cmp::LessEqual},
        {RenderState::AlphaBlendEnable, 0},        {RenderState::Lighting, 1},
        {RenderState::Ambient, 0},                 {RenderState::NormalizeNormals, 0},
        {RenderState::SpecularEnable, 0},
    };
    // One line checks the whole table, so the state's number is printed to tell which entry
    // failed.
    for (const Case& c : cases) EXPECT_EQ(dev->renderState(c.state), c.value) << static_cast<int>(c.state);
    EXPECT_EQ(dev->textureStageState(0, StageState::ColorOp), top::Modulate);
    EXPECT_EQ(dev->textureStageState(0, StageState::ColorArg1), ta::Texture);
    EXPECT_EQ(dev->textureStageState(0, StageState::ColorArg2), ta::Current);
    EXPECT_EQ(dev->textureStageState(0, StageState::AlphaOp), top::SelectArg1);
    // Stage 1 starts disabled while stage 0 modulates, so only one stage takes part until a caller
    // switches on the next. Stage 1 still names coordinate set 1, its own number.
    EXPECT_EQ(dev->textureStageState(1, StageState::ColorOp), top::Disable);
    EXPECT_EQ(dev->textureStageState(1, StageState::AlphaOp), top::Disable);
    EXPECT_EQ(dev->textureStageState(1, StageState::TexCoordIndex), 1u);
    EXPECT_EQ(dev->transform(TransformType::World), Matrix::identity());
    // With no viewport set, it covers the whole back buffer.
    EXPECT_EQ(dev->viewport(), (Viewport{0, 0, 64, 64, 0, 1}));
    EXPECT_EQ(dev->material(), Material{});
    EXPECT_FALSE(dev->lightEnabled(0));
    EXPECT_EQ(dev->texture(0), nullptr);
    EXPECT_EQ(dev->testCooperativeLevel(), result::Ok);
    SurfaceDesc desc;
    ASSERT_EQ(dev->backBufferDesc(desc), result::Ok);
    EXPECT_EQ(desc.width, 64u);
    EXPECT_EQ(desc.format, Format::X8R8G8B8);
}

TEST_F(GfxTest, EverySetStateIsAnsweredBack) {
    dev->setRenderState(RenderState::FogEnable, 1);  // kept though not drawn
    EXPECT_EQ(dev->renderState(RenderState::FogEnable), 1u);
    dev->setRenderState(RenderState::CullMode, cull::Clockwise);
    EXPECT_EQ(dev->renderState(RenderState::CullMode), cull::Clockwise);
    dev->setTextureStageState(1, StageState::TexCoordIndex, tci::CameraSpaceNormal);
    EXPECT_EQ(dev->textureStageState(1, StageState::TexCoordIndex), tci::CameraSpaceNormal);
    const float bias = -0.4f;
    std::uint32_t bits;
    // Stage states are 32-bit integers, so a float travels as its bit pattern. Converting the
    // value instead would turn -0.4 into 0.
    std::memcpy(&bits, &bias, 4);
    dev->setTextureStageState(0, StageState::MipmapLodBias, bits);
    EXPECT_EQ(dev->textureStageState(0, StageState::MipmapLodBias), bits);
    // Stages count from 0, so kStageCount is the first index past the end and must be refused.
    EXPECT_EQ(dev->setTextureStageState(kStageCount, StageState::ColorOp, top::Add), result::InvalidCall);

    for (TransformType t : {TransformType::World, TransformType::View, TransformType::Projection}) {
        // Each matrix starts from its transform's enum number, so a value left from another
        // transform does not pass for this one.
        const Matrix m = numbered(float(static_cast<int>(t)));
        ASSERT_EQ(dev->setTransform(t, m), result::Ok);
        EXPECT_EQ(dev->transform(t), m);
    }

    Light l;
    l.type = LightType::Spot;
    l.diffuse = {1, 0.5f, 0.25f, 1};
    l.position = {1, 2, 3};
    l.direction = {0, 0, -1};
    l.range = 1e10f;
    l.attenuation0 = 1;
    l.attenuation1 = 0.01f;
    l.attenuation2 = 0.00001f;
    l.theta = 0.5f;
    l.phi = 1.0f;
    // Index 2 is set while 0 and 1 are not: lights need not be filled in order. Reading or
    // enabling an index that was not set is refused, and the refused enable on 9 must not create a
    // light there.
    ASSERT_EQ(dev->setLight(2, l), result::Ok);
    Light back;
    ASSERT_EQ(dev->light(2, back), result::Ok);
    EXPECT_EQ(back, l);
    EXPECT_EQ(dev->light(5, back), result::InvalidCall);  // never set
    ASSERT_EQ(dev->lightEnable(2, true), result::Ok);
    EXPECT_TRUE(dev->lightEnabled(2));
    EXPECT_EQ(dev->lightEnable(9, true), result::InvalidCall);  // never set
    EXPECT_FALSE(dev->lightEnabled(9));

    Material m;
    m.diffuse = {1, 1, 0, 1};
    m.ambient = {0, 0, 0, 1};
    m.power = 3;
    dev->setMaterial(m);
    EXPECT_EQ(dev->material(), m);
}

TEST_F(GfxTest, AViewportOutsideTheBackBufferIsRefusedAndTheOldOneStays) {
    const Viewport inside{0, 16, 64, 32, 0, 1};
    ASSERT_EQ(dev->setViewport(inside), result::Ok);
    // 32 + 64 = 96 runs past the 64-pixel back buffer, and the next viewport has no width. The
    // last check comes after both refusals, so neither may have stored part of its values.
    EXPECT_EQ(dev->setViewport(Viewport{32, 32, 64, 64, 0, 1}), result::InvalidCall);
    EXPECT_EQ(dev->setViewport(Viewport{0, 0, 0, 10, 0, 1}), result::InvalidCall);
    EXPECT_EQ(dev->viewport(), inside);
}

TEST_F(GfxTest, StateBlocksRecordWithoutApplyingThenApplyAndCapture) {
    // A value unlike the one recorded below, so the test can tell recording from applying.
    dev->setRenderState(RenderState::CullMode, cull::None);
    ASSERT_EQ(dev->beginStateBlock(), result::Ok);
    // A second begin is refused but does not end the recording: the states set after it still land
    // in the block.
    EXPECT_EQ(dev->beginStateBlock(), result::InvalidCall);
    dev->setRenderState(RenderState::CullMode, cull::CounterClockwise);
    dev->setRenderState(RenderState::AlphaBlendEnable, 1);
    dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg2);
    Material m;
    m.diffuse = {0.5f, 0.5f, 0.5f, 1};
    dev->setMaterial(m);  // not a state blocks record: applied at once
    EXPECT_EQ(dev->material(), m);
    // Zero is not a valid handle, as the last apply in this test shows, so a block that was not
    // handed out is noticed.
    StateBlockHandle block = 0;
    ASSERT_EQ(dev->endStateBlock(block), result::Ok);
    ASSERT_NE(block, 0u);
    // Recording left the device as it was.
    EXPECT_EQ(dev->renderState(RenderState::CullMode), cull::None);
    EXPECT_EQ(dev->renderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(dev->textureStageState(0, StageState::ColorOp), top::Modulate);

    ASSERT_EQ(dev->applyStateBlock(block), result::Ok);
    EXPECT_EQ(dev->renderState(RenderState::CullMode), cull::CounterClockwise);
    EXPECT_EQ(dev->renderState(RenderState::AlphaBlendEnable), 1u);
    EXPECT_EQ(dev->textureStageState(0, StageState::ColorOp), top::SelectArg2);

    // Capture takes the current values of the recorded states only.
    dev->setRenderState(RenderState::CullMode, cull::Clockwise);
    // The block did not record the fill mode, so the capture must pass over this Wireframe.
    dev->setRenderState(RenderState::FillMode, fill::Wireframe);
    ASSERT_EQ(dev->captureStateBlock(block), result::Ok);
    // Both states move away from their values at the capture. Applying then brings back Clockwise,
    // which was recorded, but leaves the fill mode at Solid.
    dev->setRenderState(RenderState::CullMode, cull::None);
    dev->setRenderState(RenderState::FillMode, fill::Solid);
    ASSERT_EQ(dev->applyStateBlock(block), result::Ok);
    EXPECT_EQ(dev->renderState(RenderState::CullMode), cull::Clockwise);
    EXPECT_EQ(dev->renderState(RenderState::FillMode), fill::Solid);

    ASSERT_EQ(dev->deleteStateBlock(block), result::Ok);
    // A deleted handle is refused by both apply and delete, so deleting twice is an error result
    // rather than a second release.
    EXPECT_EQ(dev->applyStateBlock(block), result::InvalidCall);
    EXPECT_EQ(dev->deleteStateBlock(block), result::InvalidCall);
    EXPECT_EQ(dev->applyStateBlock(0), result::InvalidCall);
}

TEST_F(GfxTest, AStateBlockSavesAndRestoresAroundADraw) {
    // The text drawing pattern: capture the saved block, apply the drawing block,
    // draw, apply the saved block.
    auto font = makeTexture(*dev, 1, 1, {0xFFFFFFFFu});
    // Both blocks record the same list of states, so the saved one covers whatever the drawing one
    // changes. A state added to the drawing block alone would leak out of the draw. For the saved
    // block the values given here only choose which states it holds; the capture replaces them.
    auto record = [&](StateBlockHandle& handle) {
        dev->beginStateBlock();
        dev->setTexture(0, font.get());
        dev->setRenderState(RenderState::AlphaBlendEnable, 1);
        dev->setRenderState(RenderState::CullMode, cull::CounterClockwise);
        dev->setRenderState(RenderState::ZEnable, zbuffer::False);
        dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg2);
        dev->endStateBlock(handle);
    };
    StateBlockHandle saved = 0, draw = 0;
    record(saved);
    record(draw);
    dev->setRenderState(RenderState::CullMode, cull::Clockwise);
    // The capture must come before the drawing block is applied, or it would save the drawing
    // states themselves. Clockwise culling, set just above, is what has to come back.
    ASSERT_EQ(dev->captureStateBlock(saved), result::Ok);
    ASSERT_EQ(dev->applyStateBlock(draw), result::Ok);
    EXPECT_EQ(dev->texture(0), font.get());
    EXPECT_EQ(dev->renderState(RenderState::ZEnable), zbuffer::False);
    fillScreen(*dev, argb(255, 1, 2, 3));
    ASSERT_EQ(dev->applyStateBlock(saved), result::Ok);
    // No texture was bound at the capture, and that empty binding is restored like any other
    // value.
    EXPECT_EQ(dev->texture(0), nullptr);
    EXPECT_EQ(dev->renderState(RenderState::CullMode), cull::Clockwise);
    EXPECT_EQ(dev->renderState(RenderState::AlphaBlendEnable), 0u);
    EXPECT_EQ(dev->renderState(RenderState::ZEnable), zbuffer::True);
    EXPECT_EQ(dev->textureStageState(0, StageState::ColorOp), top::Modulate);
    // A texture that goes away leaves the blocks that named it.
    font.reset();
    // The drawing block recorded the font, which is now destroyed. Applying it still succeeds and
    // must bind nothing rather than the old pointer.
    ASSERT_EQ(dev->applyStateBlock(draw), result::Ok);
    EXPECT_EQ(dev->texture(0), nullptr);
}

TEST_F(GfxTest, ALostDeviceWaitsForItsResetWhichBringsBackTheDefaults) {
    dev->setRenderState(RenderState::Lighting, 0);
    dev->setRenderState(RenderState::CullMode, cull::None);
    Light l;
    l.type = LightType::Directional;
    l.direction = {0, 0, 1};
    dev->setLight(0, l);
    dev->lightEnable(0, true);
    auto texture = makeTexture(*dev, 1, 1, {0xFF00FF00u});
    dev->setTexture(0, texture.get());

    // From here the device goes from lost, to restored but not reset, to working. While it is lost
    // even a reset is refused, so a caller has to poll testCooperativeLevel until it reports
    // DeviceNotReset.
    dev->markLost();
    EXPECT_EQ(dev->testCooperativeLevel(), result::DeviceLost);
    EXPECT_EQ(dev->present(), result::DeviceLost);
    EXPECT_EQ(dev->reset(dev.params), result::DeviceLost);
    dev->markRestored();
    EXPECT_EQ(dev->testCooperativeLevel(), result::DeviceNotReset);
    // Asked twice on purpose: the query only reports and must not move the device on.
    EXPECT_EQ(dev->testCooperativeLevel(), result::DeviceNotReset);
    // Present still answers DeviceLost in this middle state, so its result alone does not tell a
    // caller that a reset is now possible.
    EXPECT_EQ(dev->present(), result::DeviceLost);

    ASSERT_EQ(dev->reset(dev.params), result::Ok);
    EXPECT_EQ(dev->testCooperativeLevel(), result::Ok);
    // Both states were changed before the loss, so these values can only come from the reset
    // putting the defaults back. The light and the texture binding go the same way.
    EXPECT_EQ(dev->renderState(RenderState::Lighting), 1u);
    EXPECT_EQ(dev->renderState(RenderState::CullMode), cull::CounterClockwise);
    EXPECT_FALSE(dev->lightEnabled(0));
    EXPECT_EQ(dev->texture(0), nullptr);
    EXPECT_EQ(dev->present(), result::Ok);
    // Textures survive the reset and draw as before (the new depth buffer is cleared first).
    dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1, 0);
    // The reset turned lighting back on and unbound the texture, so whatever the draw needs has to
    // be set again.
    dev->setRenderState(RenderState::Lighting, 0);
    dev->setTexture(0, texture.get());
    // The first argument is the texture by default, so the pixel shows the texel alone and not the
    // white vertex colour.
    dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg1);
    const std::uint32_t c = 0xFFFFFFFFu;
    // The corners run clockwise on the screen, which matters because the reset also restored
    // counter-clockwise culling.
    const ColorTexVertex quad[4] = {{-1, 1, 0.5f, c, 0, 0}, {1, 1, 0.5f, c, 1, 0}, {1, -1, 0.5f, c, 1, 1}, {-1, -1, 0.5f, c, 0, 1}};
    drawFan(*dev, quad, 4);
    EXPECT_EQ(dev.readAt(10, 10), (Rgba{0, 255, 0, 255}));
}

TEST_F(GfxTest, AResetCanChangeTheBackBuffer) {
    PresentParams p = dev.params;
    p.backBufferWidth = 32;
    p.backBufferHeight = 16;
    // The depth format changes along with the size, so the depth buffer has to be made anew as
    // well.
    p.autoDepthStencilFormat = Format::D16;
    ASSERT_EQ(dev->reset(p), result::Ok);
    SurfaceDesc desc;
    dev->backBufferDesc(desc);
    EXPECT_EQ(desc.width, 32u);
    EXPECT_EQ(desc.height, 16u);
    // The viewport follows the new size; the old 64 by 64 one would reach outside this back
    // buffer.
    EXPECT_EQ(dev->viewport(), (Viewport{0, 0, 32, 16, 0, 1}));
    dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, argb(255, 9, 8, 7), 1, 0);
    dev.read();
    EXPECT_EQ(dev.width, 32u);
    // (31, 15) is the last pixel of the 32 by 16 buffer, so the clear and the read both have to
    // use the new size.
    EXPECT_EQ(dev.at(31, 15), (Rgba{9, 8, 7, 255}));
}

TEST_F(GfxTest, ScenesPairUp) {
    ASSERT_EQ(dev->beginScene(), result::Ok);
    EXPECT_TRUE(dev->inScene());
    // The refused second begin leaves the first scene open, so a single end closes it and the next
    // end is refused.
    EXPECT_EQ(dev->beginScene(), result::InvalidCall);
    ASSERT_EQ(dev->endScene(), result::Ok);
    EXPECT_EQ(dev->endScene(), result::InvalidCall);
    EXPECT_FALSE(dev->inScene());
}

TEST_F(GfxTest, UnchangedStatesSendNothingAgain) {
    std::vector<ColorVertex> quad = {{-1, 1, 0.5f, 0xFFFF0000u}, {1, 1, 0.5f, 0xFFFF0000u},
                                     {1, -1, 0.5f, 0xFFFF0000u}, {-1, -1, 0.5f, 0xFFFF0000u}};
    dev->setVertexShader(ColorVertex::kFvf);
    // The first draw sends whatever is still pending. The counters are zeroed only after it, so
    // they show what the later calls cause.
    dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(ColorVertex));
    dev->resetStats();
    // The same states set again, then the same draw.
    dev->setRenderState(RenderState::CullMode, cull::None);
    dev->setRenderState(RenderState::Lighting, 0);
    dev->setTransform(TransformType::World, Matrix::identity());
    dev->setVertexShader(ColorVertex::kFvf);
    dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(ColorVertex));
    EXPECT_EQ(dev->stats().uniformUploads, 0u);
    EXPECT_EQ(dev->stats().glStateChanges, 0u);
    // The draw itself still happened, so the two zeros above do not come from a draw that was
    // skipped.
    EXPECT_EQ(dev->stats().drawCalls, 1u);
    // One changed state sends only what depends on it.
    dev->setRenderState(RenderState::AlphaBlendEnable, 1);
    // Blending is GL state and not a shader value, so it changes GL state but uploads no uniform.
    dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(ColorVertex));
    EXPECT_EQ(dev->stats().uniformUploads, 0u);
    EXPECT_GT(dev->stats().glStateChanges, 0u);
    // The counters are not zeroed again, so the count so far is kept to show that the next draw
    // adds nothing to it.
    const std::uint64_t changes = dev->stats().glStateChanges;
    Matrix w = Matrix::identity();
    w[0] = 0.5f;
    dev->setTransform(TransformType::World, w);
    dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, quad.data(), sizeof(ColorVertex));
    // No upload was counted before this draw, so all three come from the new world matrix.
    EXPECT_EQ(dev->stats().uniformUploads, 3u);  // world·view, projection, normals
    EXPECT_EQ(dev->stats().glStateChanges, changes);
}

// Off, the device answers every call as usual but touches no pixel; what was set
// meanwhile holds once it is on again.
TEST_F(GfxTest, WithRasterizingOffStatesAreKeptAndNoPixelChanges) {
    // Green is what must survive every call made while rasterizing is off: the red clear, the blue
    // quad and the present.
    fillScreen(*dev, argb(255, 0, 255, 0));
    dev->setRasterizing(false);
    EXPECT_FALSE(dev->rasterizing());
    EXPECT_EQ(dev->clear(0, nullptr, clearflag::Target, argb(255, 255, 0, 0), 1, 0), result::Ok);
    // Set while off and tested only once rasterizing is back on, where it has to cull the next
    // quad.
    dev->setRenderState(RenderState::CullMode, cull::Clockwise);
    fillScreen(*dev, argb(255, 0, 0, 255));
    EXPECT_EQ(dev->present(), result::Ok);
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 255, 0, 255}));
    dev->setRasterizing(true);
    fillScreen(*dev, argb(255, 0, 0, 255));  // clockwise on the screen: culled
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 255, 0, 255}));
    // The same quad appears once culling is off, so culling alone hid it before, and drawing does
    // work again.
    dev->setRenderState(RenderState::CullMode, cull::None);
    fillScreen(*dev, argb(255, 0, 0, 255));
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 0, 255, 255}));
}

// A resource the device does not outlive keeps its object: it loses its device
// and GL names, and goes away later without touching GL.
TEST(GfxResources, AResourceThatOutlivesItsDeviceLosesItAndGoesAwaySafely) {
    // Held by pointer so that the test can destroy the device while the texture and the buffer are
    // still alive.
    auto dev = std::make_unique<TestDevice>();
    ASSERT_TRUE(dev->ok());
    auto texture = makeTexture(**dev, 1, 1, {0xFFFFFFFFu});
    auto buffer = (*dev)->createVertexBuffer(64, usage::WriteOnly, ColorVertex::kFvf, Pool::Managed);
    ASSERT_NE(buffer, nullptr);
    (*dev)->setTexture(0, texture.get());
    // This is the smart pointer's reset: it destroys the device and is not the device's own reset.
    // The texture is still bound to stage 0 at that moment.
    dev.reset();
    EXPECT_EQ(texture->device(), nullptr);
    EXPECT_EQ(texture->glName(), 0u);
    EXPECT_EQ(buffer->device(), nullptr);
    void* p = nullptr;
    // Locking needs no device, because it hands out the buffer's own memory.
    ASSERT_EQ(buffer->lock(0, 0, &p), result::Ok);  // the memory copy stays
    EXPECT_EQ(buffer->unlock(), result::Ok);
    // Both objects are destroyed after their device, so their cleanup has no GL names left to
    // release.
    texture.reset();
    buffer.reset();
}
