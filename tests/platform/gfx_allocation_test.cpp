// A frame allocates nothing: the whole round of a frame (clear, states, state
// blocks, indexed draws, draws from memory, present, read-back) is counted with
// the allocation counter of the test support.
#include "support/allocation_counter.h"
#include <cstring>

#include "gfx_fixture.h"




using namespace gfxtest;

TEST_F(GfxTest, AFrameAllocatesNothing) {
    // The field order must follow meshFvf: position, normal, diffuse colour, then one texture
    // coordinate pair. That makes 36 bytes per vertex, which is also the stride passed to
    // setStreamSource.
    struct V {
        float x, y, z, nx, ny, nz;
        std::uint32_t c;
        float u, v;
    };
    const std::uint32_t meshFvf = fvf::Xyz | fvf::Normal | fvf::Diffuse | fvf::Tex1;
    auto vb = dev->createVertexBuffer(4 * sizeof(V), usage::WriteOnly, meshFvf, Pool::Managed);
    // Six 16-bit indices take 12 bytes and make the two triangles of the quad.
    auto ib = dev->createIndexBuffer(12, usage::WriteOnly, Format::Index16, Pool::Managed);
    auto texture = makeTexture(*dev, 2, 2, {0xFFFFFFFFu, 0xFF808080u, 0xFF808080u, 0xFFFFFFFFu}, 0);
    ASSERT_TRUE(vb && ib && texture);
    void* p = nullptr;
    vb->lock(0, 0, &p);
    const V quad[4] = {{-1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 1, 0},
                       {1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 1, 1}, {-1, -1, 0.5f, 0, 0, -1, 0xFFFFFFFFu, 0, 1}};
    std::memcpy(p, quad, sizeof quad);
    vb->unlock();
    ib->lock(0, 0, &p);
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(p, indices, sizeof indices);
    ib->unlock();
    StateBlockHandle saved = 0, draw = 0;
    // Both blocks record the same set of states. The values in saved are replaced by
    // captureStateBlock in each frame, so for that block the recording matters only for which
    // states it covers.
    for (StateBlockHandle* h : {&saved, &draw}) {
        dev->beginStateBlock();
        dev->setTexture(0, texture.get());
        dev->setRenderState(RenderState::AlphaBlendEnable, 1);
        dev->setRenderState(RenderState::ZEnable, 0);
        dev->setTextureStageState(0, StageState::ColorOp, top::SelectArg2);
        dev->endStateBlock(*h);
    }
    Light light;
    light.type = LightType::Point;
    light.diffuse = {1, 1, 1, 1};
    light.position = {0, 0, -1};
    light.range = 10;
    light.attenuation0 = 1;
    // Sized for 64 by 64 pixels of 4 bytes and created outside the frame, so the read-back buffer
    // does not enter the count.
    std::vector<std::uint8_t> frame(64 * 64 * 4);

    auto oneFrame = [&](int n) {
        dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1, 0);
        dev->beginScene();
        dev->setRenderState(RenderState::Lighting, 1);
        dev->setLight(0, light);
        dev->lightEnable(0, true);
        Matrix world = Matrix::identity();
        // The shift runs from 0 to 0.006 and changes from frame to frame, so the transform is not
        // simply the one already set.
        world[12] = 0.001f * float(n % 7);
        dev->setTransform(TransformType::World, world);
        dev->setTexture(0, texture.get());
        dev->setTextureStageState(0, StageState::ColorOp, top::Modulate);
        dev->setVertexShader(meshFvf);
        dev->setStreamSource(0, vb.get(), sizeof(V));
        dev->setIndices(ib.get(), 0);
        dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2);
        vb->lock(0, 0, &p, lockflag::Discard);
        std::memcpy(p, quad, sizeof quad);
        vb->unlock();
        dev->lightEnable(0, false);
        dev->setRenderState(RenderState::Lighting, 0);
        // Capturing before applying draw keeps the mesh states; applying saved after the text
        // brings them back. The reverse order would capture the text states instead.
        dev->captureStateBlock(saved);
        dev->applyStateBlock(draw);
        const ScreenVertex text[4] = {{1, 1, 0.5f, 1, 0x80FFFFFFu}, {9, 1, 0.5f, 1, 0x80FFFFFFu},
                                      {9, 9, 0.5f, 1, 0x80FFFFFFu}, {1, 9, 0.5f, 1, 0x80FFFFFFu}};
        dev->setVertexShader(ScreenVertex::kFvf);
        dev->drawPrimitiveUP(PrimitiveType::TriangleFan, 2, text, sizeof text[0]);
        dev->applyStateBlock(saved);
        dev->endScene();
        dev->present();
        dev->readBackBuffer(frame.data(), std::uint32_t(frame.size()));
    };
    for (int i = 0; i < 3; ++i) oneFrame(i);  // the first frames may set things up
    const std::uint64_t before = test_support::allocationCount();
    // Fifty frames are counted, so even an allocation made only once in several frames shows up.
    for (int i = 3; i < 53; ++i) oneFrame(i);
    EXPECT_EQ(test_support::allocationCount() - before, 0u);
    // The clear is black and the text stays near the top left corner, so a value above 0 in pixel
    // (32, 32), at byte 8320, can only come from the mesh. Without this, a frame that draws
    // nothing would pass.
    EXPECT_GT(frame[(32 * 64 + 32) * 4], 0);  // the mesh was drawn
}
