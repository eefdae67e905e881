// The numbers of the graphics interface the player was written against, kept as
// our own named constants with the same values: device selection, hasAlpha, the
// vertex layouts and the render defaults are stated in these numbers, and the
// device stores and answers them unchanged.
#pragma once

#include <cstdint>

namespace platform::gfx {

// Call results: 0 is success, negative values are failures.
using Result = std::int32_t;
namespace result {
inline constexpr Result Ok = 0;
inline constexpr Result Fail = static_cast<Result>(0x80004005u);
inline constexpr Result OutOfMemory = static_cast<Result>(0x8007000Eu);
inline constexpr Result OutOfVideoMemory = static_cast<Result>(0x8876017Cu);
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
    Index32 = 102,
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
inline constexpr std::uint32_t Stencil = 0x4;
}  // namespace clearflag

enum class PrimitiveType : std::uint32_t {
    PointList = 1,
    LineList = 2,
    LineStrip = 3,
    TriangleList = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

// Transform slots.
enum class TransformType : std::uint32_t { View = 2, Projection = 3, Texture0 = 16, Texture1 = 17, World = 256 };

enum class LightType : std::uint32_t { Point = 1, Spot = 2, Directional = 3 };

// Flexible vertex format bits. The texture-coordinate count sits in bits 8 to 11.
namespace fvf {
inline constexpr std::uint32_t Xyz = 0x002;
inline constexpr std::uint32_t XyzRhw = 0x004;
inline constexpr std::uint32_t PositionMask = 0x00E;
inline constexpr std::uint32_t Normal = 0x010;
inline constexpr std::uint32_t PointSize = 0x020;
inline constexpr std::uint32_t Diffuse = 0x040;
inline constexpr std::uint32_t Specular = 0x080;
inline constexpr std::uint32_t TexCountMask = 0xF00;
inline constexpr std::uint32_t TexCountShift = 8;
inline constexpr std::uint32_t Tex0 = 0x000;
inline constexpr std::uint32_t Tex1 = 0x100;
inline constexpr std::uint32_t Tex2 = 0x200;
}  // namespace fvf

// Render states (the slot numbers of the state table).
enum class RenderState : std::uint32_t {
    ZEnable = 7,
    FillMode = 8,
    ShadeMode = 9,
    LinePattern = 10,
    ZWriteEnable = 14,
    AlphaTestEnable = 15,
    LastPixel = 16,
    SrcBlend = 19,
    DestBlend = 20,
    CullMode = 22,
    ZFunc = 23,
    AlphaRef = 24,
    AlphaFunc = 25,
    DitherEnable = 26,
    AlphaBlendEnable = 27,
    FogEnable = 28,
    SpecularEnable = 29,
    ZVisible = 30,
    FogColor = 34,
    FogTableMode = 35,
    FogStart = 36,
    FogEnd = 37,
    FogDensity = 38,
    EdgeAntialias = 40,
    ZBias = 47,
    RangeFogEnable = 48,
    StencilEnable = 52,
    StencilFail = 53,
    StencilZFail = 54,
    StencilPass = 55,
    StencilFunc = 56,
    StencilRef = 57,
    StencilMask = 58,
    StencilWriteMask = 59,
    TextureFactor = 60,
    Wrap0 = 128,
    Clipping = 136,
    Lighting = 137,
    Ambient = 139,
    FogVertexMode = 140,
    ColorVertex = 141,
    LocalViewer = 142,
    NormalizeNormals = 143,
    DiffuseMaterialSource = 145,
    SpecularMaterialSource = 146,
    AmbientMaterialSource = 147,
    EmissiveMaterialSource = 148,
    VertexBlend = 151,
    ClipPlaneEnable = 152,
    SoftwareVertexProcessing = 153,
    PointSize = 154,
    MultisampleAntialias = 161,
    MultisampleMask = 162,
    IndexedVertexBlendEnable = 167,
    ColorWriteEnable = 168,
    BlendOp = 171,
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
    AddressU = 13,
    AddressV = 14,
    BorderColor = 15,
    MagFilter = 16,
    MinFilter = 17,
    MipFilter = 18,
    MipmapLodBias = 19,
    MaxMipLevel = 20,
    MaxAnisotropy = 21,
    TextureTransformFlags = 24,
    AddressW = 25,
    ColorArg0 = 26,
    AlphaArg0 = 27,
    ResultArg = 28,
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
inline constexpr std::uint32_t Flat = 1, Gouraud = 2;
}
namespace cull {
inline constexpr std::uint32_t None = 1, Clockwise = 2, CounterClockwise = 3;
}
namespace blend {
inline constexpr std::uint32_t Zero = 1, One = 2, SrcColor = 3, InvSrcColor = 4, SrcAlpha = 5,
                               InvSrcAlpha = 6, DestAlpha = 7, InvDestAlpha = 8, DestColor = 9,
                               InvDestColor = 10, SrcAlphaSat = 11, BothSrcAlpha = 12,
                               BothInvSrcAlpha = 13;
}
namespace blendop {
inline constexpr std::uint32_t Add = 1, Subtract = 2, RevSubtract = 3, Min = 4, Max = 5;
}
namespace cmp {
inline constexpr std::uint32_t Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5,
                               NotEqual = 6, GreaterEqual = 7, Always = 8;
}
namespace mcs {  // material colour sources
inline constexpr std::uint32_t Material = 0, Color1 = 1, Color2 = 2;
}
// Texture-stage operations.
namespace top {
inline constexpr std::uint32_t Disable = 1, SelectArg1 = 2, SelectArg2 = 3, Modulate = 4,
                               Modulate2x = 5, Modulate4x = 6, Add = 7, AddSigned = 8,
                               AddSigned2x = 9, Subtract = 10, AddSmooth = 11,
                               BlendDiffuseAlpha = 12, BlendTextureAlpha = 13,
                               BlendFactorAlpha = 14, BlendTextureAlphaPm = 15,
                               BlendCurrentAlpha = 16;
}
// Texture-stage arguments and their modifiers.
namespace ta {
inline constexpr std::uint32_t SelectMask = 0xF, Diffuse = 0, Current = 1, Texture = 2,
                               TFactor = 3, Specular = 4, Temp = 5, Complement = 0x10,
                               AlphaReplicate = 0x20;
}
// Texture-coordinate sources (high half of TexCoordIndex).
namespace tci {
inline constexpr std::uint32_t PassThru = 0, CameraSpaceNormal = 0x10000,
                               CameraSpacePosition = 0x20000,
                               CameraSpaceReflectionVector = 0x30000;
}
namespace ttff {
inline constexpr std::uint32_t Disable = 0, Count1 = 1, Count2 = 2, Count3 = 3, Count4 = 4,
                               Projected = 256;
}
namespace texf {
inline constexpr std::uint32_t None = 0, Point = 1, Linear = 2, Anisotropic = 3;
}
namespace taddress {
inline constexpr std::uint32_t Wrap = 1, Mirror = 2, Clamp = 3, Border = 4, MirrorOnce = 5;
}

}  // namespace platform::gfx
