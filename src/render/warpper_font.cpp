// The font's part of the device: the one font object is made with the device
// and its glyph texture built at once; its vertex buffer and state blocks go
// through every reset with the other device resources. The texture is managed
// and survives resets; the text state (cursor, colour, scale) is kept.
#include <future>
#include <system_error>

#include "render/text_renderer.h"
#include "render/warpper.h"

namespace render {

// The glyph picture needs no device: it is drawn on a worker thread while the
// device is chosen and created, and createFont only uploads it. Without a thread
// createFont draws it itself.
void Warpper::prepareFontImage() {
    try {
        fontImage_ = std::async(std::launch::async,
                                [] { return buildFontTextureImage(kShowFontFace, kShowFontHeight, 0, 0); });
    } catch (const std::system_error&) {
        fontImage_ = {};
    }
}

// A texture or font that cannot be made is not reported: text then draws nothing.
// A text the picture raised is raised here, where drawing it would have raised it.
void Warpper::createFont() {
    font = std::make_unique<FontTexture>(*device, area_, kShowFontFace, kShowFontHeight, 0);
    std::optional<FontTextureImage> prepared;
    if (fontImage_.valid()) prepared = fontImage_.get();
    font->buildTexture(std::move(prepared));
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
