// The font layer on the installed fonts: face choice and substitution, the
// height rules, character extents and drawing into a grey bitmap.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/font/font.h"

using namespace platform::font;

namespace {

// A null font is recorded as a failure but still returned, so callers assert on the result before
// they use it. The sign of height selects the meaning: negative for the em, positive for the whole
// cell.
std::unique_ptr<Font> makeFont(const char* face, int height, int weight = kWeightNormal, bool italic = false) {
    auto font = Font::create(FontRequest{face, height, weight, italic});
    EXPECT_NE(font, nullptr) << face;
    return font;
}

// Adds up grey values rather than counting pixels, so one solid pixel adds 255 and 0 means the
// area is empty. x1 and y1 are exclusive, and the area is clamped to the bitmap, so callers may
// pass coordinates beyond its edges.
int inkIn(const GreyBitmap& bitmap, int x0, int y0, int x1, int y1) {
    int ink = 0;
    for (int y = std::max(y0, 0); y < std::min<int>(y1, bitmap.height); ++y)
        for (int x = std::max(x0, 0); x < std::min<int>(x1, bitmap.width); ++x) ink += bitmap.at(x, y);
    return ink;
}

}  // namespace

TEST(Font, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int number, numerator, denominator, result;
    };
    // 56·96/72 is 74.67 and gives 75; 56·48/72 is 37.33 and gives 37. The halves 1.5 and -1.5 go
    // to 2 and -2, away from zero. A zero denominator gives -1 rather than a division fault.
    const Case cases[] = {{56, 96, 72, 75}, {56, 48, 72, 37}, {-56, 96, 72, -75}, {3, 1, 2, 2},
                          {-3, 1, 2, -2},   {5, 7, 0, -1},    {20, 96, 72, 27}};
    for (const Case& c : cases) EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.result);
    // The result is negative because a point size describes the em, which a font request expresses
    // as a negative height. The amounts match the 96 and 48 rows above.
    EXPECT_EQ(pointsToLogicalHeight(56, kScreenDpi), -75);
    EXPECT_EQ(pointsToLogicalHeight(56, kScreenDpi / 2), -37);
}

TEST(Font, MissingFaceGetsASubstitute) {
    auto font = makeFont("BN Cosmic Girl", -75);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->familyName().empty());
    // This face may or may not be installed, so the flag is checked against the family actually
    // chosen. DejaVu Sans, by contrast, has to be installed for this test to pass.
    EXPECT_EQ(font->isSubstitute(), font->familyName() != "BN Cosmic Girl");
    auto unknown = makeFont("No Such Face Anywhere", -20);
    ASSERT_NE(unknown, nullptr);
    EXPECT_TRUE(unknown->isSubstitute());
    auto installed = makeFont("DejaVu Sans", -20);
    ASSERT_NE(installed, nullptr);
    EXPECT_FALSE(installed->isSubstitute());
    EXPECT_EQ(installed->familyName(), "DejaVu Sans");
}

// The same number is requested with both signs. At -20 the em is 20 pixels and the cell comes out
// taller; at 20 the cell is 20 and the em must shrink to fit inside it.
TEST(Font, NegativeHeightSetsTheEmPositiveTheCell) {
    for (int size : {8, 20, 37, 75}) {
        auto em = makeFont("DejaVu Sans", -size);
        ASSERT_NE(em, nullptr);
        EXPECT_EQ(em->pixelsPerEm(), size);
        EXPECT_GT(em->cellHeight(), size);  // the cell holds accents and descenders beyond the em
        EXPECT_EQ(em->characterExtent('A').cy, em->cellHeight());
        auto cell = makeFont("DejaVu Sans", size);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->cellHeight(), size);
        EXPECT_LT(cell->pixelsPerEm(), size);
    }
}

TEST(Font, ExtentsArePositiveAndGrowWithTextAndSize) {
    auto font = makeFont("BN Cosmic Girl", -75);
    ASSERT_NE(font, nullptr);
    // Covers printable ASCII from space to tilde. The space has no ink but still needs a positive
    // width, or words would run together.
    for (char32_t c = 32; c <= 126; ++c) {
        TextExtent extent = font->characterExtent(c);
        EXPECT_GT(extent.cx, 0) << int(c);
        EXPECT_EQ(extent.cy, font->cellHeight());
    }
    EXPECT_GT(font->characterExtent('W').cx, font->characterExtent('i').cx);
    // A text is as wide as the sum of its characters, with no kerning between them.
    EXPECT_EQ(font->textExtent("Wi").cx, font->characterExtent('W').cx + font->characterExtent('i').cx);
    int previousWidth = 0, previousHeight = 0;
    for (int size : {6, 12, 24, 48, 96}) {
        auto sized = makeFont("BN Cosmic Girl", -size);
        ASSERT_NE(sized, nullptr);
        TextExtent extent = sized->characterExtent('M');
        EXPECT_GT(extent.cx, previousWidth) << size;
        EXPECT_GT(extent.cy, previousHeight) << size;
        previousWidth = extent.cx;
        previousHeight = extent.cy;
    }
}

TEST(Font, BoldIsWiderAndItalicStaysMeasurable) {
    auto normal = makeFont("BN Cosmic Girl", -40);
    auto bold = makeFont("BN Cosmic Girl", -40, kWeightBold);
    auto italic = makeFont("BN Cosmic Girl", -40, kWeightNormal, true);
    ASSERT_TRUE(normal && bold && italic);
    EXPECT_EQ(bold->weight(), kWeightBold);
    EXPECT_EQ(normal->weight(), kWeightNormal);
    // Equal widths are accepted here: bold must not be narrower, but a face whose bold keeps the
    // same advances passes.
    EXPECT_GE(bold->textExtent("Hello").cx, normal->textExtent("Hello").cx);
    EXPECT_GT(italic->textExtent("Hello").cx, 0);
    EXPECT_TRUE(italic->italic());
}

TEST(Font, DrawnGlyphHasInkInsideItsCell) {
    auto font = makeFont("BN Cosmic Girl", -40);
    ASSERT_NE(font, nullptr);
    GreyBitmap bitmap(128, 128);
    // The position is the top left corner of the cell, not the baseline, so the cell covers x from
    // 10 and y from 20.
    TextExtent extent = font->drawCharacter(bitmap, 10, 20, 'A');
    EXPECT_EQ(extent.cx, font->characterExtent('A').cx);
    int inside = inkIn(bitmap, 10, 20, 10 + extent.cx, 20 + extent.cy);
    EXPECT_GT(inside, 0);
    // Ink is never negative, so equal sums for the cell and for the whole bitmap mean that nothing
    // was drawn outside the cell.
    EXPECT_EQ(inkIn(bitmap, 0, 0, 128, 128), inside);  // nothing outside the cell
    EXPECT_EQ(*std::max_element(bitmap.pixels.begin(), bitmap.pixels.end()), 255);  // solid strokes are white
    // The baseline is ascent pixels below the cell top: no ink of 'A' below it.
    EXPECT_EQ(inkIn(bitmap, 0, 20 + font->ascent() + 1, 128, 128), 0);
}

TEST(Font, SpaceLeavesTheBackgroundAndCellsAreFilledFirst) {
    auto font = makeFont("BN Cosmic Girl", -30);
    ASSERT_NE(font, nullptr);
    GreyBitmap bitmap(100, 60);
    // A grey of 200 everywhere makes the fill visible: a space must turn its cell to 0, while the
    // first pixel to the right of the cell keeps its 200. On a black bitmap both checks would tell
    // nothing about the fill.
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 200);
    TextExtent space = font->drawCharacter(bitmap, 5, 5, ' ');
    EXPECT_EQ(inkIn(bitmap, 5, 5, 5 + space.cx, 5 + space.cy), 0);  // the cell is background
    EXPECT_EQ(bitmap.at(5 + space.cx, 5), 200);                      // beside it untouched
}

TEST(Font, DrawingPastTheEdgesIsClipped) {
    auto font = makeFont("BN Cosmic Girl", -40);
    ASSERT_NE(font, nullptr);
    GreyBitmap bitmap(16, 16);
    // Negative origins cut glyphs at the left and top edges, while the text at 1000, 1000 lies
    // wholly outside the 16 by 16 bitmap. Each call has to limit itself to the pixels that exist.
    font->drawCharacter(bitmap, -20, -30, 'W');
    font->drawCharacter(bitmap, 4, -20, 'W');  // the top of the W reaches into the bitmap
    font->drawText(bitmap, 1000, 1000, "far away");
    EXPECT_GT(inkIn(bitmap, 4, 0, 16, 16), 0);
}

TEST(Font, DrawTextAdvancesCharacterByCharacter) {
    auto font = makeFont("BN Cosmic Girl", -20);
    ASSERT_NE(font, nullptr);
    GreyBitmap joined(200, 40), apart(200, 40);
    TextExtent extent = font->drawText(joined, 2, 2, "AV");
    // The width returned for A is where V starts, at 2 + advance. Comparing all pixels, not just
    // the widths, shows that drawText places characters exactly as separate calls do.
    int advance = font->drawCharacter(apart, 2, 2, 'A').cx;
    font->drawCharacter(apart, 2 + advance, 2, 'V');
    EXPECT_EQ(extent.cx, font->textExtent("AV").cx);
    EXPECT_EQ(joined.pixels, apart.pixels);
}
