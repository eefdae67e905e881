// How each texture format a show can load reaches GL: the format of the
// decoded images and the font's A4R4G4B4.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

#include "platform/gfx/gfx_constants.h"

namespace platform::gfx {

struct GlTextureFormat {
    GLint internalFormat = 0;
    GLenum format = 0, type = 0;
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};

// internalFormat 0 for a format textures do not take.
GlTextureFormat glTextureFormat(Format format);

}  // namespace platform::gfx
