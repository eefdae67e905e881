// How each texture format a show can load reaches GL: the format of the
// decoded images and the font's A4R4G4B4.
#pragma once

#include "platform/gfx/gl_api.h"

#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx_constants.h"
#include "platform/gfx/gfx_types.h"

namespace platform::gfx {

struct GlTextureFormat {
    GLint internalFormat = 0;
    GLenum format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// internalFormat 0 for a format textures do not take. WebGL has neither BGRA
// texel layouts nor swizzles: there every format is uploaded as R, G, B, A
// bytes made by toRgba8.
GlTextureFormat glTextureFormat(Format format);

// Writes `count` texels of `format` from `texels` as R, G, B, A bytes into
// `rgba` (4 × count bytes), as the texture reads them: no alpha is opaque, L8
// and A8L8 grey in every colour.
void toRgba8(Format format, const std::uint8_t* texels, std::size_t count, std::uint8_t* rgba);

}  // namespace platform::gfx
