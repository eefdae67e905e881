// The font's part of the device: the one font object is made with the device
// and its glyph texture built at once; its vertex buffer and state blocks go
// through every reset with the other device resources. The texture is managed
// and survives resets; the text state (cursor, colour, scale) is kept.
#include "render/text_renderer.h"
#include "render/warpper.h"

namespace render {

// A texture or font that cannot be made is not reported: text then draws nothing.
void Warpper::createFont() {
    font = std::make_unique<FontTexture>(kShowFontFace, kShowFontHeight, 0);
    font->buildTexture(device.get());
}

void Warpper::deleteFont() {
    releaseDeviceResources();
    if (!font) return;
    font->releaseTexture();
    font.reset();
}

void Warpper::releaseFontResources() {
    if (font) font->releaseBuffers();
}

void Warpper::rebuildFontResources() {
    if (font) font->createBuffers();  // a failure leaves text without a buffer: it draws nothing
}

}  // namespace render
