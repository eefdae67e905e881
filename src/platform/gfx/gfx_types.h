// The plain records the graphics device takes and hands back: matrices, colours,
// lights, materials, viewports, display modes, capabilities and the presentation
// parameters of a device.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_constants.h"

namespace platform::gfx {

// A row-major, row-vector matrix (translation in elements 12 to 14): the same
// 16 floats as the player's own Matrix4, so callers copy it over unchanged.
struct Matrix {
    float m[16];

    static constexpr Matrix identity() {
        return Matrix{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    }
    float operator[](int i) const { return m[i]; }
    float& operator[](int i) { return m[i]; }
    bool operator==(const Matrix&) const = default;
};

// this · other, applying this first (row vectors).
Matrix multiply(const Matrix& a, const Matrix& b);

struct ColorValue {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const ColorValue&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;
};

// A light as the fixed-function stage takes it. Theta and phi are the full inner
// and outer cone angles in radians; direction is where the light travels.
struct Light {
    LightType type = LightType::Point;
    ColorValue diffuse, specular, ambient;
    Vector3 position, direction;
    float range = 0;
    float falloff = 0;
    float attenuation0 = 0, attenuation1 = 0, attenuation2 = 0;
    float theta = 0, phi = 0;
    bool operator==(const Light&) const = default;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power = 0;
    bool operator==(const Material&) const = default;
};

// In pixels of the render target. The depth range is kept and answered; depth
// always spans 0..1, the range the render layer sets.
struct Viewport {
    std::uint32_t x = 0, y = 0, width = 0, height = 0;
    float minZ = 0, maxZ = 1;
    bool operator==(const Viewport&) const = default;
};

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct DisplayMode {
    std::uint32_t width = 0, height = 0;
    std::uint32_t refreshRate = 0;
    Format format = Format::Unknown;
    bool operator==(const DisplayMode&) const = default;
};

// What a device type of an adapter can do: the fields device selection and the
// render layer read, nothing more.
struct DeviceCaps {
    DeviceType deviceType = DeviceType::Hardware;
    std::uint32_t adapterOrdinal = 0;
    std::uint32_t caps2 = 0;
    std::uint32_t devCaps = 0;
    std::uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
};

struct PresentParams {
    std::uint32_t backBufferWidth = 0, backBufferHeight = 0;
    Format backBufferFormat = Format::Unknown;
    std::uint32_t backBufferCount = 1;
    MultisampleType multiSampleType = 0;
    SwapEffect swapEffect = SwapEffect::Discard;
    bool windowed = false;
    bool enableAutoDepthStencil = false;
    Format autoDepthStencilFormat = Format::Unknown;
};

// The back buffer's description.
struct SurfaceDesc {
    Format format = Format::Unknown;
    MultisampleType multiSampleType = 0;
    std::uint32_t width = 0, height = 0;
};

// A locked texture level: the first byte of its top row and the bytes from one
// row to the next.
struct LockedRect {
    std::int32_t pitch = 0;
    void* bits = nullptr;
};

// Bytes per texel of a texture format; 0 for formats textures do not take.
std::uint32_t bytesPerPixel(Format format);

}  // namespace platform::gfx
