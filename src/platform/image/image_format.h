// The texture format numbers that the image layer hands to the graphics device.
// They keep the device's own numbering, because the texture table's hasAlpha and
// the device's texture creation both depend on the numbers themselves.
#pragma once

#include <cstdint>

namespace platform::image {

enum Format : std::uint32_t {
    kFormatUnknown = 0,
    kFormatR8G8B8 = 20,
    kFormatA8R8G8B8 = 21,
    kFormatX8R8G8B8 = 22,
    kFormatR5G6B5 = 23,
    kFormatX1R5G5B5 = 24,
    kFormatA1R5G5B5 = 25,
    kFormatA4R4G4B4 = 26,
    kFormatR3G3B2 = 27,
    kFormatA8 = 28,
    kFormatA8R3G3B2 = 29,
    kFormatX4R4G4B4 = 30,
    kFormatL8 = 50,
    kFormatA8L8 = 51,
};

// True for the formats whose texels carry alpha that blending must honour:
// A8R8G8B8, A1R5G5B5, A4R4G4B4, A8 and A8R3G3B2. A8L8 is deliberately not
// among them: a grey-with-alpha texture is drawn as opaque.
constexpr bool formatHasAlpha(std::uint32_t format) {
    return format == kFormatA8R8G8B8 || format == kFormatA1R5G5B5 || format == kFormatA4R4G4B4 ||
           format == kFormatA8 || format == kFormatA8R3G3B2;
}

// Bytes per texel of the formats the surface copy understands; 0 for any other.
constexpr std::uint32_t formatBytesPerTexel(std::uint32_t format) {
    switch (format) {
    case kFormatA8R8G8B8:
    case kFormatX8R8G8B8: return 4;
    case kFormatR5G6B5:
    case kFormatX1R5G5B5:
    case kFormatA1R5G5B5:
    case kFormatA4R4G4B4:
    case kFormatX4R4G4B4:
    case kFormatA8L8: return 2;
    case kFormatA8:
    case kFormatL8: return 1;
    default: return 0;
    }
}

}  // namespace platform::image
