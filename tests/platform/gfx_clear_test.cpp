// Clearing: the whole back buffer, only the viewport, and the refusal of
// rectangles and of a depth buffer that is not there.
#include "gfx_fixture.h"

using namespace gfxtest;

TEST_F(GfxTest, ClearFillsTheWholeBackBufferWithTheColour) {
    ASSERT_EQ(dev->clear(0, nullptr, clearflag::Target, argb(255, 10, 200, 30), 1.0f, 0), result::Ok);
    dev.read();
    for (auto [x, y] : {std::pair{0u, 0u}, {63u, 0u}, {0u, 63u}, {63u, 63u}, {31u, 17u}})
        EXPECT_EQ(dev.at(x, y), (Rgba{10, 200, 30, 255})) << x << "," << y;
}

TEST_F(GfxTest, ClearTouchesOnlyTheViewport) {
    ASSERT_EQ(dev->setViewport(Viewport{8, 16, 20, 10, 0, 1}), result::Ok);
    ASSERT_EQ(dev->clear(0, nullptr, clearflag::Target, argb(255, 255, 0, 0), 1.0f, 0), result::Ok);
    dev.read();
    // Inside: columns 8..27, rows 16..25; the rows run from the top.
    EXPECT_EQ(dev.at(8, 16), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(dev.at(27, 25), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(dev.at(7, 16), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dev.at(28, 16), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dev.at(8, 15), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dev.at(8, 26), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxTest, ClearRectanglesAreRefused) {
    const Rect rect{0, 0, 15, 15};
    EXPECT_EQ(dev->clear(1, &rect, clearflag::Target, argb(255, 0, 0, 255), 1.0f, 0), result::InvalidCall);
    EXPECT_EQ(dev.readAt(10, 10), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxTest, ClearOfTheDepthBufferSetsTheDepthLaterDrawsCompareWith) {
    dev->setRenderState(RenderState::ZEnable, zbuffer::True);
    ASSERT_EQ(dev->clear(0, nullptr, clearflag::ZBuffer, 0, 0.5f, 0), result::Ok);
    fillScreen(*dev, argb(255, 255, 255, 255), 0.6f);  // behind the cleared depth: hidden
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 0, 0, 255}));
    fillScreen(*dev, argb(255, 0, 255, 0), 0.5f);  // less or equal: at the cleared depth it shows
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{0, 255, 0, 255}));
    fillScreen(*dev, argb(255, 255, 255, 255), 0.4f);
    EXPECT_EQ(dev.readAt(32, 32), (Rgba{255, 255, 255, 255}));
}

TEST(GfxClear, DepthWithoutADepthBufferIsRefused) {
    TestDevice dev(TestDeviceOptions{64, 64, false});
    ASSERT_TRUE(dev.ok());
    EXPECT_EQ(dev->clear(0, nullptr, clearflag::ZBuffer, 0, 1.0f, 0), result::InvalidCall);
    EXPECT_EQ(dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0, 1.0f, 0), result::InvalidCall);
    EXPECT_EQ(dev->clear(0, nullptr, clearflag::Target, 0, 1.0f, 0), result::Ok);
    EXPECT_EQ(dev->renderState(RenderState::ZEnable), zbuffer::False);
}
