// The numbers of the graphics interface the player was written against, kept as
// our own named constants with the same values: device selection, hasAlpha, the
// vertex layouts and the render defaults are stated in these numbers, and the
// device stores and answers them unchanged. Only the states and values the
// render layer sets are named; the device emulates those that change a picture.
#pragma once

#include <cstdint>

namespace platform::gfx {

// Call results: 0 is success, negative values are failures.
using Result = std::int32_t;
namespace result {
inline constexpr Result Ok = 0;
inline constexpr Result Fail = static_cast<Result>(0x80004005u);
inline constexpr Result DeviceLost = static_cast<Result>(0x88760868u);
inline constexpr Result DeviceNotReset = static_cast<Result>(0x88760869u);
inline constexpr Result NotAvailable = static_cast<Result>(0x8876086Au);
inline constexpr Result InvalidCall = static_cast<Result>(0x8876086Cu);
}  // namespace result
inline constexpr bool failed(Result r) { return r < 0; }

// Surface, depth and index formats.
enum class Format : std::uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    L8 = 50,
    A8L8 = 51,
    D32 = 71,
    D15S1 = 73,
    D24S8 = 75,
    D24X8 = 77,
    D24X4S4 = 79,
    D16 = 80,
    Index16 = 101,
};

enum class DeviceType : std::uint32_t { Hardware = 1, Reference = 2 };

enum class ResourceType : std::uint32_t { Surface = 1 };

// Multisample types: 0 none, otherwise the sample count (2 to 16).
using MultisampleType = std::uint32_t;

namespace usage {
inline constexpr std::uint32_t DepthStencil = 0x2;
inline constexpr std::uint32_t WriteOnly = 0x8;
inline constexpr std::uint32_t Points = 0x40;
inline constexpr std::uint32_t Dynamic = 0x200;
}  // namespace usage

enum class Pool : std::uint32_t { Default = 0, Managed = 1 };

namespace lockflag {
inline constexpr std::uint32_t ReadOnly = 0x10;
inline constexpr std::uint32_t Discard = 0x2000;
}  // namespace lockflag

// Capability bits the device selection looks at.
namespace caps2 {
inline constexpr std::uint32_t CanRenderWindowed = 0x80000;
}
namespace devcaps {
inline constexpr std::uint32_t HwTransformAndLight = 0x10000;
inline constexpr std::uint32_t PureDevice = 0x100000;
}  // namespace devcaps

// Behaviour flags for device creation.
namespace behavior {
inline constexpr std::uint32_t PureDevice = 0x10;
inline constexpr std::uint32_t SoftwareVertexProcessing = 0x20;
inline constexpr std::uint32_t HardwareVertexProcessing = 0x40;
}  // namespace behavior

enum class SwapEffect : std::uint32_t { Discard = 1 };

namespace clearflag {
inline constexpr std::uint32_t Target = 0x1;
inline constexpr std::uint32_t ZBuffer = 0x2;
}  // namespace clearflag

enum class PrimitiveType : std::uint32_t { TriangleList = 4, TriangleFan = 6 };

// Transform slots.
enum class TransformType : std::uint32_t { View = 2, Projection = 3, World = 256 };

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

// Flexible vertex format bits. The texture-coordinate count sits in bits 8 to 11.
namespace fvf {
inline constexpr std::uint32_t Xyz = 0x002;
inline constexpr std::uint32_t XyzRhw = 0x004;
inline constexpr std::uint32_t PositionMask = 0x00E;
inline constexpr std::uint32_t Normal = 0x010;
inline constexpr std::uint32_t Diffuse = 0x040;
inline constexpr std::uint32_t TexCountMask = 0xF00;
inline constexpr std::uint32_t TexCountShift = 8;
inline constexpr std::uint32_t Tex1 = 0x100;
}  // namespace fvf

// Render states (the slot numbers of the state table).
enum class RenderState : std::uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    EdgeAntialias = 40,
    StencilEnable = 52,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    NormalizeNormals = 143,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    IndexedVertexBlendEnable = 167,
};
inline constexpr std::uint32_t kRenderStateSlots = 256;

// Texture-stage states, samplers included (they are per stage here).
enum class StageState : std::uint32_t {
    ColorOp = 1,
    ColorArg1 = 2,
    ColorArg2 = 3,
    AlphaOp = 4,
    AlphaArg1 = 5,
    AlphaArg2 = 6,
    TexCoordIndex = 11,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipmapLodBias = 19,
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    TextureTransformFlags = 24,
};
inline constexpr std::uint32_t kStageStateSlots = 32;
inline constexpr std::uint32_t kStageCount = 2;  // texture stages the device blends
inline constexpr std::uint32_t kMaxLights = 8;   // lights that can be on at once

// Values of the states above.
namespace zbuffer {
inline constexpr std::uint32_t False = 0, True = 1;
}
namespace fill {
inline constexpr std::uint32_t Point = 1, Wireframe = 2, Solid = 3;
}
namespace shade {
inline constexpr std::uint32_t Gouraud = 2;
}
namespace cull {
inline constexpr std::uint32_t None = 1, Clockwise = 2, CounterClockwise = 3;
}
namespace blend {
inline constexpr std::uint32_t Zero = 1, One = 2, InvSrcColor = 4, SrcAlpha = 5, InvSrcAlpha = 6;
}
namespace cmp {
inline constexpr std::uint32_t LessEqual = 4;
}
// Texture-stage operations.
namespace top {
inline constexpr std::uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4, Add = 7, Subtract = 10;
}
// Texture-stage arguments.
namespace ta {
inline constexpr std::uint32_t Diffuse = 0, Current = 1, Texture = 2;
}
// Texture-coordinate sources (high half of TexCoordIndex).
namespace tci {
inline constexpr std::uint32_t CameraSpaceNormal = 0x10000;
}
namespace ttff {
inline constexpr std::uint32_t Disable = 0, Count2 = 2;
}
namespace texf {
inline constexpr std::uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3;
}

}  // namespace platform::gfx
