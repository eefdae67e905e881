/*
 * Opens a small window and paints it once, straight into SDL's software surface for that window,
 * with no renderer. open() makes the window, wraps it in a LoadingBox and draws background, icon
 * and text in that order, since each layer goes over the one before. pixel() reads back from the
 * same surface, and the destructor takes the window down.
 */
#include "platform/window/loading_box.h"

#include <SDL.h>

#include <cstring>

#include "platform/window/program_icon.h"

namespace platform::window {

namespace {

constexpr int kBoxWidth = 260;
constexpr int kBoxHeight = 64;
constexpr int kMargin = 16;
constexpr int kGlyphScale = 2;  // each glyph dot is 2 × 2 pixels
constexpr std::uint32_t kBackground = 0xFFECE9D8;
constexpr std::uint32_t kInk = 0xFF000000;

// 5 × 7 glyphs of the few characters the box writes, one row per byte (bit 4 leftmost).
struct Glyph {
    char character;
    std::uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}}, {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
};

const Glyph* glyphOf(char c) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.character == c) return &glyph;
    return nullptr;  // space
}

void fill(SDL_Surface* surface, int x, int y, int w, int h, std::uint32_t argb) {
    SDL_Rect rect{x, y, w, h};
    // Picks one byte out of 0xAARRGGBB: for kBackground, shift 16 gives red 0xEC and shift 24
    // gives alpha 0xFF. SDL_MapRGBA then fits the bytes to whatever format the surface has.
    auto channel = [argb](int shift) { return static_cast<Uint8>((argb >> shift) & 0xFF); };
    SDL_FillRect(surface, &rect, SDL_MapRGBA(surface->format, channel(16), channel(8), channel(0), channel(24)));
}

void drawText(SDL_Surface* surface, const char* text, int x, int y) {
    // A character cell is 6 dots, 5 of glyph and 1 of gap, so 12 pixels. The step sits in the loop
    // header so that a space, skipped by the continue, still advances. The 16 characters of
    // kLoadingText take 192 pixels from x = 64 to 256, just inside the 260 of the box.
    for (const char* c = text; *c != '\0'; ++c, x += 6 * kGlyphScale) {
        const Glyph* glyph = glyphOf(*c);
        if (glyph == nullptr) continue;
        // Column 0 tests bit 4 and column 4 tests bit 0, so a row of 0x10 inks the leftmost dot
        // only.
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if ((glyph->rows[row] >> (4 - column)) & 1)
                    fill(surface, x + column * kGlyphScale, y + row * kGlyphScale, kGlyphScale, kGlyphScale, kInk);
    }
}

void drawIcon(SDL_Surface* surface, int x, int y) {
    // The surface borrows the icon's static pixels without copying them, so freeing it later
    // leaves them in place. The const_cast is there because SDL takes a non-const pointer; the
    // blit only reads from it.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(programIconPixels()), kIconSize,
                                                           kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr) return;
    // Blending lets the background show through the transparent corners around the icon's disc.
    SDL_SetSurfaceBlendMode(icon, SDL_BLENDMODE_BLEND);
    SDL_Rect target{x, y, kIconSize, kIconSize};
    SDL_BlitSurface(icon, nullptr, surface, &target);
    SDL_FreeSurface(icon);
}

}  // namespace

LoadingBox* LoadingBox::open() {
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kBoxWidth, kBoxHeight,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_SKIP_TASKBAR | SDL_WINDOW_ALWAYS_ON_TOP);
    if (window == nullptr) return nullptr;
    // The caller owns the box and closes it by deleting it.
    LoadingBox* box = new LoadingBox(window, kBoxWidth, kBoxHeight);
    box->draw();
    return box;
}

LoadingBox::LoadingBox(SDL_Window* window, int width, int height) : window_(window), width_(width), height_(height) {}

LoadingBox::~LoadingBox() { SDL_DestroyWindow(window_); }

void LoadingBox::draw() {
    // This surface belongs to the window and must not be freed here.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    fill(surface, 0, 0, width_, height_, kBackground);
    drawIcon(surface, kMargin, (height_ - kIconSize) / 2);
    // Icon and text are both centred vertically: (64 - 32) / 2 puts the icon at y = 16, (64 - 14)
    // / 2 puts the text at y = 25.
    drawText(surface, kLoadingText, kMargin * 2 + kIconSize, (height_ - 7 * kGlyphScale) / 2);
    SDL_UpdateWindowSurface(window_);
}

std::uint32_t LoadingBox::pixel(int x, int y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0;
    std::uint32_t value = 0;
    // Rows are pitch bytes apart, which can be more than width times bytes per pixel.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    std::uint8_t r, g, b, a;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    // A format without an alpha mask counts as opaque, so the result compares directly with
    // colours such as kInk.
    if (surface->format->Amask == 0) a = 0xFF;
    return std::uint32_t{a} << 24 | std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | b;
}

}  // namespace platform::window
