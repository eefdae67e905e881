// The font object on the real device, headless: its texture and buffers, the
// state blocks text draws with, text drawn at the cursor in its colour, the
// cursor's walk with newlines and skipped characters, scale, batches of 50
// characters, and the release-and-rebuild cycle of a reset.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/vertex_buffer.h"
#include "platform/window/window.h"
#include "render/text_renderer.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using render::FontTexture;
namespace gfx = platform::gfx;
namespace win = platform::window;

namespace {

// The smallest rectangle holding every pixel brighter than `threshold` in any channel.
struct Box {
    // The edges start inside out, so the first lit pixel sets all four through min and max. Until
    // then right is −1, which is what empty() tests, and width() and height() mean nothing.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < 0; }
    int height() const { return bottom - top + 1; }
    int width() const { return right - left + 1; }
};

Box litBox(const Pixels& p, int threshold = 40) {
    Box box;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.rgb(x, y);
            // Each channel is tested alone, so pure blue text counts as lit just like white.
            // Pixels at or below the threshold, such as faint glyph edges, are left out of the
            // box.
            if (((c >> 16) & 0xFF) > std::uint32_t(threshold) || ((c >> 8) & 0xFF) > std::uint32_t(threshold) ||
                (c & 0xFF) > std::uint32_t(threshold)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

// The brightest red pixel: the colour of a fully covered text pixel.
std::uint32_t brightest(const Pixels& p) {
    std::uint32_t best = 0;
    // Below any possible sum, so the first pixel is taken even from a black picture. On equal sums
    // the earlier pixel stays.
    int bestSum = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::uint32_t c = p.rgb(x, y);
            const int sum = int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
            if (sum > bestSum) {
                bestSum = sum;
                best = c;
            }
        }
    return best;
}

// Gives each test a fresh 640 × 480 show and its font. The expected positions in the tests are
// fractions of that size.
class TextDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        show = openShow(640, 480);
        // A fatal failure in SetUp keeps the test body from running, so the bodies may use font()
        // without checking for null.
        ASSERT_NE(show->loop().font(), nullptr);
        ASSERT_NE(show->loop().font()->texture(), nullptr) << "no font could be made";
    }
    FontTexture& font() { return *show->loop().font(); }
    gfx::Device& device() { return *show->loop().gfxDevice(); }
    // The width a character takes on the screen at scale sx.
    float advance(unsigned char c, float sx) {
        const render::GlyphCoords& g = font().coordsOf(c);
        const render::GlyphCoords& space = font().coordsOf(' ');
        // The height in texels of the space's cell is taken as the line height. On the screen a
        // line is 480 × scale pixels, 24 at scale 0.05, and the quotient turns the glyph's texel
        // width into pixels. The width is scaled by the screen's height as well, not by its 640
        // columns.
        const float line = (space.tv2 - space.tv1) * float(font().textureHeight);
        return (g.tu2 - g.tu1) * float(font().textureWidth) * (480.0f * sx / line);
    }
    Pixels drawn(const std::function<void()>& draw) {
        // The clear makes pictures comparable, but it does not touch the text cursor. A caller
        // that draws twice has to set the position again before the second time.
        show->loop().clear(true, true);
        draw();
        return readBack(*show);
    }
    std::unique_ptr<render::Warpper> show;
};

}  // namespace

TEST_F(TextDrawing, TheFontIsBuiltWithTheDevice) {
    EXPECT_EQ(font().faceName, "BN Cosmic Girl");
    EXPECT_EQ(font().pointHeight, 56u);
    EXPECT_EQ(font().styleFlags, 0u);
    EXPECT_EQ(&font().device(), show->loop().gfxDevice());
    EXPECT_EQ(font().textureWidth, 1024u);
    EXPECT_EQ(font().textureHeight, 1024u);
    EXPECT_FLOAT_EQ(font().textureScale, 1.0f);
    const gfx::Texture& texture = *font().texture();
    EXPECT_EQ(texture.format(), gfx::Format::A4R4G4B4);
    // A full chain from 1024 down to 1 halves ten times, which makes eleven levels.
    EXPECT_EQ(texture.levelCount(), 11u);
    EXPECT_EQ(texture.width(0), 1024u);
    const gfx::VertexBuffer* buffer = font().vertexBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->length(), 8400u);
    EXPECT_EQ(buffer->usage(), gfx::usage::WriteOnly | gfx::usage::Dynamic);
    EXPECT_EQ(buffer->fvf(), 0u);
    // Zero would mean that no state block was recorded. The two must differ, because one holds the
    // text's settings while the other has to bring back those of the caller.
    EXPECT_NE(font().savedStateBlock, 0u);
    EXPECT_NE(font().drawStateBlock, 0u);
    EXPECT_NE(font().savedStateBlock, font().drawStateBlock);
    // The text state's start.
    EXPECT_EQ(font().textColor, 0xFF00FF00u);
    EXPECT_EQ(font().cursorX, 0.0f);
    EXPECT_EQ(font().cursorY, 0.0f);
    EXPECT_EQ(font().scaleX, 0.05f);
    EXPECT_EQ(font().scaleY, 0.05f);
}

TEST_F(TextDrawing, TheGlyphTextureHoldsTheLevelsOfTheLayout) {
    // Level 0 of the device texture holds white texels with the glyphs' alpha:
    // the cell of 'M' has opaque texels, the cell of the space none.
    gfx::Texture& texture = *font().texture();
    gfx::LockedRect locked;
    ASSERT_EQ(texture.lockRect(0, locked, gfx::lockflag::ReadOnly), gfx::result::Ok);
    auto alphaIn = [&](unsigned char c) {
        // Glyph coordinates are fractions of the texture's side, so multiplying by 1024 gives
        // texel positions. The right and bottom edges are exclusive.
        const render::GlyphCoords& g = font().coordsOf(c);
        int opaque = 0;
        for (int y = int(g.tv1 * 1024); y < int(g.tv2 * 1024); ++y)
            for (int x = int(g.tu1 * 1024); x < int(g.tu2 * 1024); ++x) {
                // Rows are stepped by the pitch the lock returned, which need not equal the width
                // times two bytes.
                const auto* row = static_cast<const std::uint8_t*>(locked.bits) + std::size_t(y) * locked.pitch;
                std::uint16_t texel;
                std::memcpy(&texel, row + x * 2, 2);
                // In this format the top four bits are alpha and the lower twelve are red, green
                // and blue. White everywhere, even where alpha is 0, means that filtering at a
                // glyph's edge cannot mix in a dark colour.
                EXPECT_EQ(texel & 0x0FFF, 0x0FFF);
                if ((texel >> 12) == 0xF) ++opaque;
            }
        return opaque;
    };
    EXPECT_GT(alphaIn('M'), 20);
    EXPECT_EQ(alphaIn(' '), 0);
    // The checks in the lambda are not fatal, so this line is reached and the level does not stay
    // locked when one of them fails.
    texture.unlockRect(0);
}

// The show's font is uploaded from the picture drawn on a worker thread during
// start-up; a font drawn on the spot must hold the same texels in every level.
// A prepared picture of another size than the device takes is drawn again.
TEST_F(TextDrawing, APreparedPictureGivesTheTexelsOfOneDrawnOnTheSpot) {
    auto texels = [](gfx::Texture& texture, std::uint32_t level) {
        gfx::LockedRect locked;
        EXPECT_EQ(texture.lockRect(level, locked, gfx::lockflag::ReadOnly), gfx::result::Ok);
        const auto* bits = static_cast<const std::uint8_t*>(locked.bits);
        // The bytes are copied while the level is locked, because the pointer is valid only until
        // unlockRect.
        std::vector<std::uint8_t> copy(bits, bits + std::size_t(locked.pitch) * texture.height(level));
        texture.unlockRect(level);
        return copy;
    };
    // Built without a prepared picture, so buildTexture has to draw the glyphs itself.
    FontTexture onTheSpot(device(), show->loop().drawableArea(), render::kShowFontFace, render::kShowFontHeight, 0);
    ASSERT_EQ(onTheSpot.buildTexture(), gfx::result::Ok);
    FontTexture fromASmallerPicture(device(), show->loop().drawableArea(), render::kShowFontFace, render::kShowFontHeight, 0);
    // The picture is 512 wide while the device takes 1024. It must be set aside and drawn again,
    // not stretched, or the texels would differ from the show's font.
    ASSERT_EQ(fromASmallerPicture.buildTexture(
                  render::buildFontTextureImage(render::kShowFontFace, render::kShowFontHeight, 0, 512)),
              gfx::result::Ok);
    for (FontTexture* other : {&onTheSpot, &fromASmallerPicture}) {
        ASSERT_EQ(other->textureWidth, 1024u);
        ASSERT_EQ(other->texture()->levelCount(), font().texture()->levelCount());
        for (std::uint32_t level = 0; level < font().texture()->levelCount(); ++level)
            EXPECT_EQ(texels(*other->texture(), level), texels(*font().texture(), level)) << level;
        // The coordinates are compared by their bytes, so even the last bit of each number has to
        // match.
        EXPECT_EQ(std::memcmp(&other->glyphCoords, &font().glyphCoords, sizeof font().glyphCoords), 0);
    }
}

TEST(TextTextureSide, ShrinksToTheDeviceLimit) {
    struct Case {
        std::uint32_t height, maxWidth, side;
        // The scale is the granted side over the wanted one. Height 56 wants 1024, and a limit of
        // 512 gives 512 / 1024 = 0.5; height 30 wants 512, and a limit of 256 gives 0.5 as well. A
        // limit above the wanted side changes nothing.
        float scale;
    } cases[] = {{56, 16384, 1024, 1.0f}, {56, 1024, 1024, 1.0f}, {56, 512, 512, 0.5f},
                 {30, 256, 256, 0.5f},    {12, 4096, 256, 1.0f}};
    for (const Case& c : cases) {
        const render::FontTextureSide side = render::fontTextureSideOn(c.height, c.maxWidth);
        EXPECT_EQ(side.side, c.side) << c.height << " " << c.maxWidth;
        EXPECT_FLOAT_EQ(side.scale, c.scale) << c.height << " " << c.maxWidth;
    }
    EXPECT_EQ(raisedText([] { render::fontTextureSideOn(70, 4096); }), "Font texture too big");
    // Refusal does not simply start at some height: 18 is refused although 30 and 56 are accepted
    // above.
    EXPECT_EQ(raisedText([] { render::fontTextureSideOn(18, 4096); }), "Font texture too big");
}

TEST_F(TextDrawing, TheDrawBlockHoldsTheTextSettingsAndTheDeviceIsLeftAsItWas) {
    using RS = gfx::RenderState;
    using SS = gfx::StageState;
    // Settings unlike the text's, as a scene would leave them.
    device().setRenderState(RS::AlphaBlendEnable, 0);
    device().setRenderState(RS::CullMode, gfx::cull::Clockwise);
    device().setRenderState(RS::ZEnable, 1);
    device().setRenderState(RS::FillMode, gfx::fill::Wireframe);
    device().setRenderState(RS::FogEnable, 1);
    device().setRenderState(RS::SrcBlend, gfx::blend::One);
    device().setTextureStageState(0, SS::ColorOp, gfx::top::Modulate);
    device().setTextureStageState(0, SS::AlphaOp, gfx::top::SelectArg1);
    device().setTextureStageState(0, SS::MinFilter, gfx::texf::Point);
    device().setTextureStageState(1, SS::ColorOp, gfx::top::Add);
    device().setTexture(0, nullptr);

    // The call has to save the caller's states, apply the text's own, draw and put the saved ones
    // back. Each value set above differs from the text's, so one that was not restored shows up
    // below.
    ASSERT_EQ(font().drawText("Hola"), gfx::result::Ok);
    EXPECT_EQ(device().renderState(RS::AlphaBlendEnable), 0u);
    EXPECT_EQ(device().renderState(RS::CullMode), gfx::cull::Clockwise);
    EXPECT_EQ(device().renderState(RS::ZEnable), 1u);
    EXPECT_EQ(device().renderState(RS::FillMode), gfx::fill::Wireframe);
    EXPECT_EQ(device().renderState(RS::FogEnable), 1u);
    EXPECT_EQ(device().renderState(RS::SrcBlend), gfx::blend::One);
    EXPECT_EQ(device().textureStageState(0, SS::ColorOp), gfx::top::Modulate);
    EXPECT_EQ(device().textureStageState(0, SS::AlphaOp), gfx::top::SelectArg1);
    EXPECT_EQ(device().textureStageState(0, SS::MinFilter), gfx::texf::Point);
    EXPECT_EQ(device().textureStageState(1, SS::ColorOp), gfx::top::Add);
    EXPECT_EQ(device().texture(0), nullptr);
    // The vertex format is not put back: the text's own stays set after the call. A later draw
    // with other vertices has to set its format itself.
    EXPECT_EQ(device().vertexShader(), render::kTextVertexFormat);

    // What text draws with.
    device().applyStateBlock(font().drawStateBlock);
    // Depth testing is off, so text lies over whatever was drawn. Solid filling keeps it readable
    // when the scene is in wireframe, and culling is the reverse of the scene's.
    const std::pair<RS, std::uint32_t> states[] = {
        {RS::AlphaBlendEnable, 1}, {RS::SrcBlend, gfx::blend::SrcAlpha}, {RS::DestBlend, gfx::blend::InvSrcAlpha},
        {RS::AlphaTestEnable, 0}, {RS::FillMode, gfx::fill::Solid},     {RS::CullMode, gfx::cull::CounterClockwise},
        {RS::ZEnable, 0},         {RS::StencilEnable, 0},               {RS::Clipping, 1},
        {RS::EdgeAntialias, 0},   {RS::ClipPlaneEnable, 0},             {RS::VertexBlend, 0},
        {RS::IndexedVertexBlendEnable, 0}, {RS::FogEnable, 0},
    };
    for (auto [state, value] : states) EXPECT_EQ(device().renderState(state), value) << int(state);
    // Colour is taken from the vertices alone. The texture contributes its alpha, multiplied by
    // the vertex alpha, so one glyph texture serves all text colours.
    const std::pair<SS, std::uint32_t> stage0[] = {
        {SS::ColorOp, gfx::top::SelectArg2}, {SS::ColorArg1, gfx::ta::Texture}, {SS::ColorArg2, gfx::ta::Diffuse},
        {SS::AlphaOp, gfx::top::Modulate},   {SS::AlphaArg1, gfx::ta::Texture}, {SS::AlphaArg2, gfx::ta::Diffuse},
        {SS::MinFilter, gfx::texf::Linear},  {SS::MagFilter, gfx::texf::Linear}, {SS::MipFilter, gfx::texf::Linear},
        {SS::TexCoordIndex, 0},              {SS::TextureTransformFlags, gfx::ttff::Disable},
    };
    for (auto [state, value] : stage0) EXPECT_EQ(device().textureStageState(0, state), value) << int(state);
    EXPECT_EQ(device().textureStageState(1, SS::ColorOp), gfx::top::Disable);
    EXPECT_EQ(device().textureStageState(1, SS::AlphaOp), gfx::top::Disable);
    EXPECT_EQ(device().texture(0), font().texture());
}

TEST_F(TextDrawing, TextIsDrawnAtTheCursorInItsColour) {
    font().setTextColor(1.0f, 0.5f, 0.0f, 1.0f);
    font().setTextPos(0.25f, 0.5f);
    EXPECT_EQ(font().cursorX, 160.0f);
    // The start of the line is recorded together with the cursor; it is the place a newline
    // returns to.
    EXPECT_EQ(font().lineStartX, 160.0f);
    EXPECT_EQ(font().cursorY, 240.0f);
    const Pixels p = drawn([&] { font().drawText("HM"); });
    const Box box = litBox(p);
    ASSERT_FALSE(box.empty());
    // Inside the two cells: from the cursor, one line (480 × 0.05 = 24 pixels) high.
    EXPECT_GE(box.left, 159);
    // The width of both characters, with one pixel to spare for the filtered edge.
    EXPECT_LE(box.right, int(160 + advance('H', 0.05f) + advance('M', 0.05f)) + 1);
    EXPECT_GE(box.top, 239);
    EXPECT_LE(box.bottom, 240 + 24);
    EXPECT_GT(box.height(), 8);
    // Half green is 0.5 × 255 = 127.5, cut down to 127 = 0x7F.
    EXPECT_TRUE(near(brightest(p), 0xFF7F00, 8)) << std::hex << brightest(p);
    // The cursor moved past both characters and stayed on the line.
    EXPECT_FLOAT_EQ(font().cursorX, 160 + advance('H', 0.05f) + advance('M', 0.05f));
    EXPECT_EQ(font().cursorY, 240.0f);
}

TEST_F(TextDrawing, EachPrintfContinuesWhereTheLastEnded) {
    font().setTextPos(0.1f, 0.1f);
    const Pixels together = drawn([&] { font().drawText("AB"); });
    // The first drawing moved the cursor on, so the start is set again.
    font().setTextPos(0.1f, 0.1f);
    const Pixels apart = drawn([&] {
        font().drawText("A");
        font().drawText("B");
    });
    // The whole pictures must match, so splitting a text over several calls may not shift a glyph
    // even slightly.
    EXPECT_EQ(together.rgba, apart.rgba);
}

TEST_F(TextDrawing, ANewlineStartsTheNextLineAtTheLineStart) {
    font().setTextPos(0.2f, 0.3f);
    const Pixels twoLines = drawn([&] { font().drawText("WW\nB"); });
    // The line starts at 0.2 × 640 = 128 and the cursor ends one B further on; the two Ws of the
    // first line leave no trace in it.
    EXPECT_FLOAT_EQ(font().cursorX, 128 + advance('B', 0.05f));
    EXPECT_FLOAT_EQ(font().cursorY, 144 + 24.0f);
    // The same picture as the two lines drawn one by one.
    const Pixels oneByOne = drawn([&] {
        font().setTextPos(0.2f, 0.3f);
        font().drawText("WW");
        // 0.35 × 480 = 168, the first line's 144 plus the line height of 24.
        font().setTextPos(0.2f, 0.35f);
        font().drawText("B");
    });
    EXPECT_EQ(twoLines.rgba, oneByOne.rgba);
    const Box box = litBox(twoLines);
    EXPECT_GE(box.top, 143);
    EXPECT_GT(box.bottom, 144 + 24);  // the B lies on the second line
}

TEST_F(TextDrawing, CharactersOutsideThePrintableRangeAreSkipped) {
    font().setTextPos(0.1f, 0.2f);
    const Pixels plain = drawn([&] { font().drawText("ab"); });
    const float after = font().cursorX;
    font().setTextPos(0.1f, 0.2f);
    // The literal is broken up because a hex escape takes in all the hex digits that follow it,
    // and both a and b are such digits. Tab and carriage return are among the skipped characters,
    // so neither moves the cursor. The bytes 0x80 and 0xFF would be negative in a signed char.
    const Pixels skipping = drawn([&] { font().drawText("\x01" "a\x09\x1F\x7F\x80\xFF" "b\x0D"); });
    // Exact equality: a skipped character adds no width at all.
    EXPECT_EQ(font().cursorX, after);
    EXPECT_EQ(plain.rgba, skipping.rgba);
}

TEST_F(TextDrawing, TheScaleSetsTheLineHeightAndTheWidth) {
    font().setTextPos(0.1f, 0.1f);
    const Box small = litBox(drawn([&] { font().drawText("HH"); }));
    font().setTextScale(0.1f, 0.1f);
    font().setTextPos(0.1f, 0.1f);
    const Box large = litBox(drawn([&] { font().drawText("HH"); }));
    // The line starts at 0.1 × 640 = 64, and doubling the scale doubles the advance of each H.
    EXPECT_FLOAT_EQ(font().cursorX, 64 + 2 * advance('H', 0.1f));
    // The line begins at 0.1 × 480 = 48 and is 480 × 0.1 = 48 pixels high.
    EXPECT_LE(large.bottom, 48 + 48);
    // Three pixels of slack, because the lit box ends where the filtered edges pass the threshold
    // and does not double exactly.
    EXPECT_NEAR(large.height(), 2 * small.height(), 3);
    EXPECT_NEAR(large.width(), 2 * small.width(), 3);
    // Scale x alone widens the characters; the line keeps its height.
    font().setTextScale(0.1f, 0.05f);
    font().setTextPos(0.1f, 0.1f);
    const Box wide = litBox(drawn([&] { font().drawText("HH"); }));
    EXPECT_NEAR(wide.width(), large.width(), 3);
    EXPECT_NEAR(wide.height(), small.height(), 2);
}

TEST_F(TextDrawing, DrawTextAtLeavesTheCursorAndUsesItsOwnColour) {
    font().setTextPos(0.5f, 0.5f);
    const Pixels p = drawn([&] { font().drawTextAt(0.0f, 0.0f, 0.5f, 0.05f, 0.05f, 0xFF0000FF, "Xy"); });
    // Still 0.5 × 640, so the position passed to drawTextAt was used for that call alone.
    EXPECT_EQ(font().cursorX, 320.0f);
    EXPECT_EQ(font().cursorY, 240.0f);
    const Box box = litBox(p);
    EXPECT_LE(box.right, 100);
    // One line of 24 pixels from the top edge, plus one to spare.
    EXPECT_LE(box.bottom, 25);
    EXPECT_TRUE(near(brightest(p), 0x0000FF, 8)) << std::hex << brightest(p);
}

TEST_F(TextDrawing, FiftyCharactersGoToEachDrawCall) {
    struct Case {
        std::string text;
        // A call goes out for each 50 drawn characters and one more for a remainder: 120 is 50 +
        // 50 + 20, so three. Skipped characters and newlines take no room in a batch, which is why
        // the text of 80 characters with 49 visible ones needs a single call.
        std::uint64_t draws;
    } cases[] = {
        {std::string(120, 'x'), 3},
        {std::string(50, 'x'), 1},
        {std::string(51, 'x'), 2},
        {std::string(100, 'x'), 2},  // the second batch fills the buffer and leaves nothing to draw after
        {std::string(49, 'x') + std::string(30, '\x05') + "\n", 1},
        {"", 0},
        {"\n\n", 0},
    };
    for (const Case& c : cases) {
        font().setTextPos(0, 0);
        // Reset right before the text, so that calls made while opening the show or by the
        // previous case are not counted.
        device().resetStats();
        font().drawText(c.text.c_str());
        EXPECT_EQ(device().stats().drawCalls, c.draws) << c.text.size();
    }
}

TEST_F(TextDrawing, SetTextColorClampsEachComponent) {
    struct Case {
        float r, g, b, a;
        // The arguments come as red, green, blue, alpha, but alpha is packed into the top byte.
        // Each is limited to 0 to 1, multiplied by 255 and cut off, not rounded: 0.2 gives 0x33
        // and 0.999 gives 254.7, hence 0xFE. NaN counts as 0.
        std::uint32_t packed;
    } cases[] = {
        {2, -1, 0.5f, 1, 0xFFFF007F},
        {0, 0, 0, 0, 0x00000000},
        {1, 1, 1, 1, 0xFFFFFFFF},
        {std::numeric_limits<float>::quiet_NaN(), 0.2f, 1.5f, 0.999f, 0xFE0033FF},
    };
    for (const Case& c : cases) {
        font().setTextColor(c.r, c.g, c.b, c.a);
        EXPECT_EQ(font().textColor, c.packed) << std::hex << c.packed;
    }
}

TEST_F(TextDrawing, AResetRebuildsTheBuffersAndKeepsTheTextState) {
    font().setTextColor(1, 1, 1, 1);
    font().setTextPos(0.3f, 0.4f);
    font().setTextScale(0.07f, 0.08f);
    gfx::Texture* texture = font().texture();
    // Minimizing and restoring the window is what puts the device through its reset. The flip that
    // follows has to bring it back without raising a text.
    win::injectMinimize(*show->loop().showWindow());
    win::injectRestore(*show->loop().showWindow());
    ASSERT_EQ(raisedText([&] { show->loop().flip(); }), test_support::kNothingRaised);
    ASSERT_EQ(show->loop().gfxDevice()->testCooperativeLevel(), gfx::result::Ok);
    EXPECT_EQ(font().texture(), texture);  // managed: it lives through the reset
    // The buffer and the state blocks are checked for being there again, not for being the same
    // ones: unlike the texture, they are rebuilt. A pointer to the buffer must not be kept across
    // a reset.
    ASSERT_NE(font().vertexBuffer(), nullptr);
    EXPECT_NE(font().drawStateBlock, 0u);
    EXPECT_EQ(font().textColor, 0xFFFFFFFFu);
    EXPECT_EQ(font().cursorX, 192.0f);
    EXPECT_EQ(font().scaleY, 0.08f);
    // Drawing afterwards proves that the rebuilt parts work together, and that the text starts at
    // the kept position, 0.3 × 640 = 192.
    const Box box = litBox(drawn([&] { font().drawText("Z"); }));
    ASSERT_FALSE(box.empty());
    EXPECT_GE(box.left, 191);
}

TEST_F(TextDrawing, WithoutItsTextureNothingIsDrawn) {
    // Constructed but not given buildTexture, so it has no texture. drawText then reports failure
    // and leaves the cursor at 0.
    FontTexture loose(device(), show->loop().drawableArea(), "BN Cosmic Girl", 56, 0);
    EXPECT_EQ(loose.drawText("abc"), gfx::result::Fail);
    EXPECT_EQ(loose.cursorX, 0.0f);
    // A closed show deletes its font.
    show->loop().closeDevice();
    // Code that holds on to the show has to ask for the font again after closeDevice and expect
    // null.
    EXPECT_EQ(show->loop().font(), nullptr);
}
