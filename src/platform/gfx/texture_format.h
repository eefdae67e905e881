// How each texture format reaches GL, and its pixels as 8-bit A, R, G, B (for
// filtering mip levels).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/gfx_constants.h"

namespace platform::gfx {

struct GlTextureFormat {
    GLint internalFormat = 0;
    GLenum format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
    std::uint32_t glBytesPerPixel = 0;  // of the pixels handed to GL
    bool converted = false;             // the pixels are converted before GL takes them
};

// internalFormat 0 for a format textures do not take.
GlTextureFormat glTextureFormat(Format format);

// For the converted formats: `count` pixels into the layout GL takes.
void convertForGl(Format format, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t count);

// `count` pixels to and from 0xAARRGGBB words; channels a format lacks read as
// 255 (alpha) or 0 (colour) and are dropped on the way back.
void decodePixels(Format format, const std::uint8_t* src, std::uint32_t* argb, std::uint32_t count);
void encodePixels(Format format, const std::uint32_t* argb, std::uint8_t* dst, std::uint32_t count);

}  // namespace platform::gfx
