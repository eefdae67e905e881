#include "platform/gfx/texture_format.h"

#include <cstring>

#include "platform/gfx/gfx_types.h"

namespace platform::gfx {

namespace {

GlTextureFormat make(GLint internal, GLenum format, GLenum type, std::uint32_t bytes, GLint r = GL_RED,
                     GLint g = GL_GREEN, GLint b = GL_BLUE, GLint a = GL_ALPHA, bool converted = false) {
    GlTextureFormat f;
    f.internalFormat = internal;
    f.format = format;
    f.type = type;
    f.glBytesPerPixel = bytes;
    f.swizzle[0] = r;
    f.swizzle[1] = g;
    f.swizzle[2] = b;
    f.swizzle[3] = a;
    f.converted = converted;
    return f;
}

// Widens an n-bit channel to 8 bits, so the largest value becomes 255.
std::uint32_t widen(std::uint32_t v, int bits) {
    const std::uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
}

std::uint32_t narrow(std::uint32_t v, int bits) {
    const std::uint32_t max = (1u << bits) - 1;
    return (v * max + 127) / 255;
}

std::uint32_t read16(const std::uint8_t* p) { return p[0] | (std::uint32_t(p[1]) << 8); }

void write16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::uint32_t argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

}  // namespace

GlTextureFormat glTextureFormat(Format format) {
    switch (format) {
    // Words of A8R8G8B8 are the bytes B, G, R, A in memory.
    case Format::A8R8G8B8: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4);
    case Format::X8R8G8B8: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::R8G8B8: return make(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, 3);
    case Format::R5G6B5: return make(GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2);
    case Format::X1R5G5B5:
        return make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::A1R5G5B5: return make(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2);
    case Format::A4R4G4B4: return make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2);
    case Format::X4R4G4B4:
        return make(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, GL_RED, GL_GREEN, GL_BLUE, GL_ONE);
    case Format::R3G3B2: return make(GL_R3_G3_B2, GL_RGB, GL_UNSIGNED_BYTE_3_3_2, 1);
    case Format::A8: return make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, GL_ZERO, GL_ZERO, GL_ZERO, GL_RED);
    case Format::L8: return make(GL_R8, GL_RED, GL_UNSIGNED_BYTE, 1, GL_RED, GL_RED, GL_RED, GL_ONE);
    case Format::A8L8: return make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, GL_RED, GL_RED, GL_RED, GL_GREEN);
    case Format::A8R3G3B2: return make(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA, true);
    case Format::A4L4: return make(GL_RG8, GL_RG, GL_UNSIGNED_BYTE, 2, GL_RED, GL_RED, GL_RED, GL_GREEN, true);
    default: return GlTextureFormat{};
    }
}

void convertForGl(Format format, const std::uint8_t* src, std::uint8_t* dst, std::uint32_t count) {
    if (format == Format::A8R3G3B2) {
        decodePixels(format, src, reinterpret_cast<std::uint32_t*>(dst), count);  // little-endian words: B, G, R, A
        return;
    }
    if (format == Format::A4L4) {
        for (std::uint32_t i = 0; i < count; ++i) {
            dst[i * 2] = static_cast<std::uint8_t>(widen(src[i] & 0xF, 4));
            dst[i * 2 + 1] = static_cast<std::uint8_t>(widen(src[i] >> 4, 4));
        }
    }
}

void decodePixels(Format format, const std::uint8_t* src, std::uint32_t* out, std::uint32_t count) {
    const std::uint32_t bpp = bytesPerPixel(format);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* p = src + i * bpp;
        std::uint32_t v = 0;
        switch (format) {
        case Format::A8R8G8B8: std::memcpy(&v, p, 4); break;
        case Format::X8R8G8B8: std::memcpy(&v, p, 4); v |= 0xFF000000u; break;
        case Format::R8G8B8: v = argb(255, p[2], p[1], p[0]); break;
        case Format::R5G6B5: {
            const std::uint32_t w = read16(p);
            v = argb(255, widen(w >> 11, 5), widen((w >> 5) & 63, 6), widen(w & 31, 5));
            break;
        }
        case Format::X1R5G5B5:
        case Format::A1R5G5B5: {
            const std::uint32_t w = read16(p);
            const std::uint32_t a = format == Format::X1R5G5B5 ? 255 : ((w >> 15) ? 255 : 0);
            v = argb(a, widen((w >> 10) & 31, 5), widen((w >> 5) & 31, 5), widen(w & 31, 5));
            break;
        }
        case Format::A4R4G4B4:
        case Format::X4R4G4B4: {
            const std::uint32_t w = read16(p);
            const std::uint32_t a = format == Format::X4R4G4B4 ? 255 : widen(w >> 12, 4);
            v = argb(a, widen((w >> 8) & 15, 4), widen((w >> 4) & 15, 4), widen(w & 15, 4));
            break;
        }
        case Format::R3G3B2: v = argb(255, widen(p[0] >> 5, 3), widen((p[0] >> 2) & 7, 3), widen(p[0] & 3, 2)); break;
        case Format::A8R3G3B2:
            v = argb(p[1], widen(p[0] >> 5, 3), widen((p[0] >> 2) & 7, 3), widen(p[0] & 3, 2));
            break;
        case Format::A8: v = argb(p[0], 0, 0, 0); break;
        case Format::L8: v = argb(255, p[0], p[0], p[0]); break;
        case Format::A8L8: v = argb(p[1], p[0], p[0], p[0]); break;
        case Format::A4L4: {
            const std::uint32_t l = widen(p[0] & 15, 4);
            v = argb(widen(p[0] >> 4, 4), l, l, l);
            break;
        }
        default: break;
        }
        out[i] = v;
    }
}

void encodePixels(Format format, const std::uint32_t* in, std::uint8_t* dst, std::uint32_t count) {
    const std::uint32_t bpp = bytesPerPixel(format);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t v = in[i];
        const std::uint32_t a = v >> 24, r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
        std::uint8_t* p = dst + i * bpp;
        switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8: std::memcpy(p, &v, 4); break;
        case Format::R8G8B8:
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
            break;
        case Format::R5G6B5: write16(p, (narrow(r, 5) << 11) | (narrow(g, 6) << 5) | narrow(b, 5)); break;
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
            write16(p, ((format == Format::X1R5G5B5 || a >= 128) ? 0x8000u : 0u) | (narrow(r, 5) << 10) |
                           (narrow(g, 5) << 5) | narrow(b, 5));
            break;
        case Format::A4R4G4B4:
        case Format::X4R4G4B4:
            write16(p, ((format == Format::X4R4G4B4 ? 15u : narrow(a, 4)) << 12) | (narrow(r, 4) << 8) |
                           (narrow(g, 4) << 4) | narrow(b, 4));
            break;
        case Format::R3G3B2: p[0] = static_cast<std::uint8_t>((narrow(r, 3) << 5) | (narrow(g, 3) << 2) | narrow(b, 2)); break;
        case Format::A8R3G3B2:
            p[0] = static_cast<std::uint8_t>((narrow(r, 3) << 5) | (narrow(g, 3) << 2) | narrow(b, 2));
            p[1] = static_cast<std::uint8_t>(a);
            break;
        case Format::A8: p[0] = static_cast<std::uint8_t>(a); break;
        case Format::L8: p[0] = static_cast<std::uint8_t>(r); break;
        case Format::A8L8:
            p[0] = static_cast<std::uint8_t>(r);
            p[1] = static_cast<std::uint8_t>(a);
            break;
        case Format::A4L4: p[0] = static_cast<std::uint8_t>((narrow(a, 4) << 4) | narrow(r, 4)); break;
        default: break;
        }
    }
}

}  // namespace platform::gfx
