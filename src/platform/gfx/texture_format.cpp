/*
 * Maps a device texture format to the GL storage format, the layout of the uploaded pixels and the
 * swizzle that shaders sample through.
 */
#include "platform/gfx/texture_format.h"

namespace platform::gfx {

namespace {

GlTextureFormat make(GLint internal, GLenum format, GLenum type, GLint r = GL_RED, GLint g = GL_GREEN,
                     GLint b = GL_BLUE, GLint a = GL_ALPHA) {
    GlTextureFormat f;
    f.internalFormat = internal;
    f.format = format;
    f.type = type;
    f.swizzle[0] = r;
    f.swizzle[1] = g;
    f.swizzle[2] = b;
    f.swizzle[3] = a;
    return f;
}

}  // namespace

GlTextureFormat glTextureFormat(Format format) {
    switch (format) {
    // Words of A8R8G8B8 are the bytes B, G, R, A in memory.
    case Format::A8R8G8B8: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
    // The X bits carry no meaning, so the swizzle makes alpha read as one whatever they hold.
    case Format::X8R8G8B8: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::X1R5G5B5:
        return make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::A1R5G5B5: return make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
    // With GL_BGRA, the REV types put blue in the lowest bits and alpha in the highest: 0xF00F is
    // opaque blue.
    case Format::A4R4G4B4: return make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
    case Format::L8: return make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
    case Format::A8L8: return make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
    default: return GlTextureFormat{};
    }
}

}  // namespace platform::gfx
