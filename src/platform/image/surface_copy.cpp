// The surface copy: a locked surface of any format this layer knows is read into
// 8-bit ARGB, box-filtered to the target's size, and written in the target's
// format. Narrow channels are widened by repeating their top bits and narrowed
// by rounding to nearest.
#include <cstring>

#include "platform/image/image.h"

namespace platform::image {
namespace {

// Repeats the top bits in the freed low ones so that full scale stays full scale: the 5-bit value
// 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132. Multiplying by 17 does the same for four
// bits, since 15 * 17 = 255. The value must already be masked to its width, or the extra bits
// would spill into the neighbouring channel.
std::uint32_t widen(std::uint32_t value, int bits) {
    switch (bits) {
    case 1: return value ? 0xFF : 0x00;
    case 4: return value * 17;
    case 5: return (value << 3) | (value >> 2);
    case 6: return (value << 2) | (value >> 4);
    default: return value;
    }
}

// Scales 0..255 down to 0..top; the 127 turns the truncating division into rounding to nearest.
// For 5 bits, 132 gives (132 * 31 + 127) / 255 = 16, the value that widen() turned into 132, so
// widening and then narrowing returns the same value.
std::uint32_t narrow(std::uint32_t value, int bits) {
    std::uint32_t top = (1u << bits) - 1;
    return (value * top + 127) / 255;
}

// The weights add up to 256, so the shift divides by their sum and the 128 rounds. Grey is left
// unchanged: 200 gives (200 * 256 + 128) >> 8 = 200.
std::uint32_t luminance(std::uint32_t argb) {
    std::uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    return (r * 77 + g * 150 + b * 29 + 128) >> 8;
}

// Reads exactly the texel's own bytes: the last texel of a row may end the surface.
std::uint32_t loadTexel(const std::uint8_t* p, std::uint32_t format) {
    // Built from single bytes, low byte first, so the texel needs no alignment.
    auto v16 = [p] { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); };
    switch (format) {
    case kFormatA8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    case kFormatX8R8G8B8: {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        // The top byte of this format is not alpha and may hold anything, so it is forced to
        // opaque before filtering.
        return v | 0xFF000000u;
    }
    case kFormatR5G6B5: {
        std::uint32_t v = v16();
        return 0xFF000000u | (widen((v >> 11) & 31, 5) << 16) | (widen((v >> 5) & 63, 6) << 8) | widen(v & 31, 5);
    }
    case kFormatX1R5G5B5:
    case kFormatA1R5G5B5: {
        std::uint32_t v = v16();
        std::uint32_t a = format == kFormatA1R5G5B5 ? widen(v >> 15, 1) : 0xFF;
        return (a << 24) | (widen((v >> 10) & 31, 5) << 16) | (widen((v >> 5) & 31, 5) << 8) | widen(v & 31, 5);
    }
    case kFormatA4R4G4B4:
    case kFormatX4R4G4B4: {
        std::uint32_t v = v16();
        std::uint32_t a = format == kFormatA4R4G4B4 ? widen(v >> 12, 4) : 0xFF;
        return (a << 24) | (widen((v >> 8) & 15, 4) << 16) | (widen((v >> 4) & 15, 4) << 8) | widen(v & 15, 4);
    }
    // There is no colour to read, so white stands in for it.
    case kFormatA8: return std::uint32_t(p[0]) << 24 | 0x00FFFFFFu;
    // The multiplication copies the byte into all three colour channels: 0x80 becomes 0x808080.
    case kFormatL8: return 0xFF000000u | p[0] * 0x010101u;
    case kFormatA8L8: return (std::uint32_t(p[1]) << 24) | p[0] * 0x010101u;
    default: return 0;
    }
}

void storeTexel(std::uint8_t* p, std::uint32_t format, std::uint32_t argb) {
    std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    std::uint32_t v16 = 0;
    switch (format) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8: std::memcpy(p, &argb, 4); return;
    case kFormatR5G6B5: v16 = (narrow(r, 5) << 11) | (narrow(g, 6) << 5) | narrow(b, 5); break;
    case kFormatX1R5G5B5:
    case kFormatA1R5G5B5:
        // One bit of alpha is a threshold: 127 stores 0 and 128 stores 1. The X format has its
        // unused bit set.
        v16 = (format == kFormatA1R5G5B5 ? (a >= 128 ? 0x8000u : 0u) : 0x8000u) | (narrow(r, 5) << 10) |
              (narrow(g, 5) << 5) | narrow(b, 5);
        break;
    case kFormatA4R4G4B4:
    case kFormatX4R4G4B4:
        v16 = ((format == kFormatA4R4G4B4 ? narrow(a, 4) : 15u) << 12) | (narrow(r, 4) << 8) | (narrow(g, 4) << 4) |
              narrow(b, 4);
        break;
    case kFormatA8: p[0] = std::uint8_t(a); return;
    case kFormatL8: p[0] = std::uint8_t(luminance(argb)); return;
    case kFormatA8L8:
        p[0] = std::uint8_t(luminance(argb));
        p[1] = std::uint8_t(a);
        return;
    default: return;
    }
    p[0] = std::uint8_t(v16 & 0xFF);
    p[1] = std::uint8_t(v16 >> 8);
}

// The pitch counts bytes and may exceed the row's texels, which allows padding; a shorter one
// would make rows overlap.
bool usable(const SurfaceView& surface) {
    std::uint32_t bytes = formatBytesPerTexel(surface.format);
    return bytes != 0 && surface.bits != nullptr && surface.width > 0 && surface.height > 0 &&
           surface.pitch >= surface.width * bytes;
}

}  // namespace

// The whole source is unpacked before the first target byte is written, so the two views may share
// memory. Unusable views are refused before the target is touched.
bool copySurfaceBoxFiltered(const SurfaceView& source, const SurfaceView& target) {
    if (!usable(source) || !usable(target)) {
        return false;
    }
    Image from;
    from.width = source.width;
    from.height = source.height;
    from.pixels.resize(std::size_t(from.width) * from.height);
    const std::uint32_t sourceBytes = formatBytesPerTexel(source.format);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(source.bits) + std::size_t(y) * source.pitch;
        for (std::uint32_t x = 0; x < source.width; ++x) {
            from.pixels[std::size_t(y) * from.width + x] = loadTexel(row + std::size_t(x) * sourceBytes, source.format);
        }
    }
    // Only the size is set here; boxFilterCopy takes the wanted dimensions from it, and the loop
    // below reads width * height pixels.
    Image to;
    to.width = target.width;
    to.height = target.height;
    boxFilterCopy(from, to);
    const std::uint32_t targetBytes = formatBytesPerTexel(target.format);
    for (std::uint32_t y = 0; y < target.height; ++y) {
        auto* row = static_cast<std::uint8_t*>(target.bits) + std::size_t(y) * target.pitch;
        for (std::uint32_t x = 0; x < target.width; ++x) {
            storeTexel(row + std::size_t(x) * targetBytes, target.format, to.pixels[std::size_t(y) * to.width + x]);
        }
    }
    return true;
}

}  // namespace platform::image
