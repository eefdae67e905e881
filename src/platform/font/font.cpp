// The font over FreeType. The cell of an outline font is the face's win ascent
// plus win descent (from its OS/2 table, else the horizontal header's ascender
// and descender) scaled to the size; a negative height sets the em, a positive
// one the cell. Missing weight or slant is synthesised for a face that lacks
// the style.
#include "platform/font/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

#include "platform/font/face_lookup.h"

namespace platform::font {

namespace {

constexpr int kDefaultPixelsPerEm = 16;

// Both distances count away from the baseline, so their sum is the cell height.
struct VerticalMetrics {
    double ascent;   // font units
    double descent;  // font units, positive below the baseline
};

VerticalMetrics cellMetrics(FT_Face face) {
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks an absent OS/2 table with version 0xFFFF; zero win metrics are passed over
    // too, as they would give an empty cell.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        return {double(os2->usWinAscent), double(os2->usWinDescent)};
    }
    return {double(face->ascender), double(-face->descender)};
}

}  // namespace

// Computes number * numerator / denominator with a 64-bit product, rounding halves away from zero:
// -7 * 1 / 2 gives -4. A zero denominator gives -1.
int mulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    long long product = static_cast<long long>(number) * numerator;
    long long half = std::llabs(denominator) / 2;
    bool negative = (product < 0) != (denominator < 0);
    long long magnitude = (std::llabs(product) + half) / std::llabs(denominator);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// The result is negative so that setSize takes it as an em size: 11 points at 96 dpi is 1056 / 72,
// rounded to 15, hence -15.
int pointsToLogicalHeight(std::uint32_t points, int dpi) { return -mulDiv(int(points), dpi, 72); }

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string family;
    bool substitute = false;
    // Kept fractional, because a cell height seldom maps to a whole em; the accessor rounds it.
    double pixelsPerEm = 0;
    int ascent = 0;
    int descent = 0;
    int weight = kWeightNormal;
    bool italic = false;
    bool emboldenGlyphs = false;  // bold asked for, the face is not bold
    bool slantGlyphs = false;     // italic asked for, the face is upright

    // The face goes first: closing the library also destroys its faces, which would leave this
    // pointer dangling.
    ~Impl() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    // Needs an open face. Returns false for a face without scalable outlines or with unusable
    // metrics, which also keeps the divisions below from meeting zero.
    bool setSize(int height) {
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            return false;
        }
        VerticalMetrics metrics = cellMetrics(face);
        double units = metrics.ascent + metrics.descent;
        if (units <= 0) {
            return false;
        }
        if (height < 0) {
            pixelsPerEm = -height;
        } else if (height > 0) {
            // A height of 20 with 2048 units per em and a 2400-unit cell gives 20 * 2048 / 2400 =
            // 17.07 pixels per em.
            pixelsPerEm = height * double(face->units_per_EM) / units;
        } else {
            pixelsPerEm = kDefaultPixelsPerEm;
        }
        // The size is in 1/64 points, and at 72 dpi a point is a pixel: 17.07 pixels become 1092.
        if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixelsPerEm * 64)), 72, 72) != 0) {
            return false;
        }
        double scale = pixelsPerEm / face->units_per_EM;
        ascent = int(std::lround(metrics.ascent * scale));
        descent = int(std::lround(metrics.descent * scale));
        if (height > 0) {
            // Rounding both parts separately could miss the height: 15.5 and 4.5 would become 16
            // and 5, or 21 for a requested 20.
            descent = height - ascent;  // the cell is exactly the height asked for
        }
        return true;
    }

    // Loads (and styles) the glyph of `character` into the face's slot; the
    // face's missing-glyph shape when it has none.
    bool loadGlyph(char32_t character) const {
        // A character the face lacks yields index 0, the missing-glyph shape. Embedded bitmaps are
        // refused so that the styling below has an outline to work on.
        FT_UInt index = FT_Get_Char_Index(face, FT_ULong(character));
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
            return false;
        }
        // Emboldening also widens the advance, so measuring and drawing agree only because both
        // load their glyphs here.
        if (slantGlyphs) FT_GlyphSlot_Oblique(face->glyph);
        if (emboldenGlyphs) FT_GlyphSlot_Embolden(face->glyph);
        return true;
    }

    // Rounds the 1/64-pixel advance of the glyph loaded last: 672 (10.5 pixels) gives 11, 671
    // gives 10.
    int advance() const { return int((face->glyph->advance.x + 32) >> 6); }
};

// Finds the face, opens it, records which styles must be synthesised, then sizes it. Null on a
// failure of lookup, opening or sizing; Impl's destructor releases what was already opened.
std::unique_ptr<Font> Font::create(const FontRequest& request) {
    bool bold = request.weight >= 600;
    auto location = findFace(request.faceName, request.weight, request.italic);
    if (!location) {
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (FT_Init_FreeType(&impl->library) != 0 ||
        FT_New_Face(impl->library, location->file.c_str(), location->index, &impl->face) != 0) {
        return nullptr;
    }
    // The result is not checked: a face without a Unicode map keeps the one FreeType selected on
    // opening, if any.
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    impl->family = location->family;
    impl->substitute = !location->exact;
    // The raw weight steers the lookup, but only two values are kept: 500 is recorded as normal,
    // 600 as bold.
    impl->weight = bold ? kWeightBold : kWeightNormal;
    impl->italic = request.italic;
    impl->emboldenGlyphs = bold && !location->bold;
    impl->slantGlyphs = request.italic && !location->italic;
    if (!impl->setSize(request.height)) {
        return nullptr;
    }
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is complete, as deleting it through a unique_ptr requires.
Font::~Font() = default;

const std::string& Font::familyName() const { return impl_->family; }
bool Font::isSubstitute() const { return impl_->substitute; }
int Font::pixelsPerEm() const { return int(std::lround(impl_->pixelsPerEm)); }
int Font::ascent() const { return impl_->ascent; }
int Font::descent() const { return impl_->descent; }
int Font::weight() const { return impl_->weight; }
bool Font::italic() const { return impl_->italic; }

TextExtent Font::characterExtent(char32_t character) const {
    if (!impl_->loadGlyph(character)) {
        return {0, cellHeight()};
    }
    return {impl_->advance(), cellHeight()};
}

// Each byte is one character code from 0 to 255, so a UTF-8 sequence counts as several characters.
// The unsigned cast keeps byte 0xE9 at U+00E9 instead of sign-extending it. Advances are summed
// without kerning.
TextExtent Font::textExtent(std::string_view text) const {
    TextExtent extent{0, cellHeight()};
    for (char c : text) {
        extent.cx += characterExtent(char32_t(static_cast<unsigned char>(c))).cx;
    }
    return extent;
}

// Blackens the character's cell, then blends the glyph in towards white. Each pixel is clipped on
// its own, so a cell may lie partly outside the target. When the glyph cannot be loaded, nothing
// is drawn and the width is 0.
TextExtent Font::drawCharacter(GreyBitmap& target, int x, int y, char32_t character) const {
    if (!impl_->loadGlyph(character)) {
        return {0, cellHeight()};
    }
    TextExtent extent{impl_->advance(), cellHeight()};
    auto inside = [&](long px, long py) { return px >= 0 && py >= 0 && px < long(target.width) && py < long(target.height); };
    for (int row = 0; row < extent.cy; ++row) {
        for (int column = 0; column < extent.cx; ++column) {
            if (inside(long(x) + column, long(y) + row)) {
                target.pixels[std::size_t(y + row) * target.width + std::size_t(x + column)] = 0;
            }
        }
    }
    FT_GlyphSlot slot = impl_->face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        return extent;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const long left = long(x) + slot->bitmap_left;
    // bitmap_top counts upwards from the baseline, which lies ascent rows below y: with y 0,
    // ascent 16 and bitmap_top 12, the first row is 4.
    const long top = long(y) + impl_->ascent - slot->bitmap_top;
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + long(row) * bitmap.pitch;
        for (unsigned column = 0; column < bitmap.width; ++column) {
            long px = left + column, py = top + row;
            if (!inside(px, py) || line[column] == 0) continue;
            std::uint8_t& pixel = target.pixels[std::size_t(py) * target.width + std::size_t(px)];
            unsigned coverage = line[column];
            // Moves the pixel towards 255 by its coverage, rounded: 100 at coverage 128 gains 155
            // * 128 / 255 = 78 and becomes 178. The result cannot exceed 255.
            pixel = std::uint8_t(pixel + ((255u - pixel) * coverage + 127) / 255);
        }
    }
    return extent;
}

// The width so far serves as the pen offset. It grows for clipped characters too, so the returned
// extent equals that of textExtent.
TextExtent Font::drawText(GreyBitmap& target, int x, int y, std::string_view text) const {
    TextExtent extent{0, cellHeight()};
    for (char c : text) {
        extent.cx += drawCharacter(target, x + extent.cx, y, char32_t(static_cast<unsigned char>(c))).cx;
    }
    return extent;
}

}  // namespace platform::font
