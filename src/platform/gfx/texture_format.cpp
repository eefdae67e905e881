/*
 * Describes each texture format to GL in one of two ways. Outside WebGL, GL reads the stored
 * texels directly, and a swizzle supplies the channels a format lacks. On WebGL every supported
 * format is declared as plain RGBA bytes, which toRgba8 must have produced first. Both ways have
 * to yield the same channels, so a change to one format concerns both tables and toRgba8.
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

// Repeats the top bits in the low ones so the range ends stay exact: 31 becomes 248 + 7 = 255, 16
// becomes 132, 0 stays 0.
std::uint8_t expand5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
// Times 17 writes the four bits twice: 15 becomes 255, 8 becomes 136.
std::uint8_t expand4(unsigned v) { return static_cast<std::uint8_t>(v * 17); }

void put(std::uint8_t* rgba, unsigned r, unsigned g, unsigned b, unsigned a) {
    rgba[0] = static_cast<std::uint8_t>(r);
    rgba[1] = static_cast<std::uint8_t>(g);
    rgba[2] = static_cast<std::uint8_t>(b);
    rgba[3] = static_cast<std::uint8_t>(a);
}

}  // namespace

void toRgba8(Format format, const std::uint8_t* texels, std::size_t count, std::uint8_t* rgba) {
    for (std::size_t i = 0; i < count; ++i, rgba += 4) {
        const std::uint8_t* t = texels + i * bytesPerPixel(format);
        // The 16-bit formats are stored low byte first.
        const unsigned word16 = unsigned(t[0]) | unsigned(t[1]) << 8;
        switch (format) {
        case Format::A8R8G8B8: put(rgba, t[2], t[1], t[0], t[3]); break;
        case Format::X8R8G8B8: put(rgba, t[2], t[1], t[0], 255); break;
        case Format::X1R5G5B5:
        case Format::A1R5G5B5: {
            // The condition groups as (X1R5G5B5 or top bit set) ? 255 : 0. The word 0x7C00 is full
            // red either way, opaque as X1R5G5B5 but transparent as A1R5G5B5.
            const unsigned alpha = format == Format::X1R5G5B5 || (word16 & 0x8000) ? 255 : 0;
            put(rgba, expand5(word16 >> 10 & 31), expand5(word16 >> 5 & 31), expand5(word16 & 31), alpha);
            break;
        }
        case Format::A4R4G4B4:
            // 0xF80F gives red 136, green 0, blue 255, alpha 255.
            put(rgba, expand4(word16 >> 8 & 15), expand4(word16 >> 4 & 15), expand4(word16 & 15),
                expand4(word16 >> 12));
            break;
        case Format::L8: put(rgba, t[0], t[0], t[0], 255); break;
        case Format::A8L8: put(rgba, t[0], t[0], t[0], t[1]); break;
        default: put(rgba, 0, 0, 0, 0); break;
        }
    }
}

#if VK_WEBGL
GlTextureFormat glTextureFormat(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8:
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::L8:
    case Format::A8L8: return make(GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE);
    default: return GlTextureFormat{};
    }
}
#else
GlTextureFormat glTextureFormat(Format format) {
    switch (format) {
    // Words of A8R8G8B8 are the bytes B, G, R, A in memory.
    case Format::A8R8G8B8: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE);
    // The fourth byte is stored but never sampled: alpha reads as one.
    case Format::X8R8G8B8: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::X1R5G5B5:
        // The REV types put the first component in the lowest bits, so with BGRA blue is in bits 0
        // to 4 and alpha in bit 15.
        return make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::A1R5G5B5: return make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV);
    case Format::A4R4G4B4: return make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV);
    case Format::L8: return make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_ONE);
    // The grey byte lands in red and the alpha byte in green, so alpha is sampled from green.
    case Format::A8L8: return make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, GL_RED, GL_RED, GL_RED, GL_GREEN);
    // The default internalFormat of 0 makes Texture::createGl fail.
    default: return GlTextureFormat{};
    }
}
#endif

}  // namespace platform::gfx
