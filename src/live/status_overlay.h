// The authoring mode's drawing over the show: the status line on a dark band
// at the bottom and, in the error state, the error's lines on a band at the
// top. It draws on the whole back buffer and puts back every device state it
// touches, so the show's next frame draws as it would have without it.
#pragma once

#include <cstdint>

namespace platform::gfx {
class Device;
}
namespace render {
class FontTexture;
}

namespace live {

// The font may be null (no text, the bands only); error may be empty.
void drawStatusOverlay(platform::gfx::Device& device, render::FontTexture* font, std::uint32_t width,
                       std::uint32_t height, const char* status, const char* error);

}  // namespace live
