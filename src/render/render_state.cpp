// The device-state layer: the defaults applied after every creation and reset,
// clearing, viewports as fractions of the drawable area with a letterbox for
// wide aspects, fill, culling, blending, material and the texture stages.
#include <bit>

#include "base/error.h"
#include "base/saturating_cast.h"
#include "platform/gfx/device.h"
#include "platform/gfx/texture.h"
#include "render/render_messages.h"
#include "render/warpper.h"

namespace render {

namespace gfx = platform::gfx;
using gfx::RenderState;
using gfx::StageState;

namespace {

constexpr float kPictureAspect = 1.3333334f;  // the aspect the letterbox keeps the picture at
constexpr float kLodBias = -0.4f;

// Float-valued stage states travel as the float's 32 bits.
std::uint32_t floatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

gfx::ColorValue colorOf(const anim::Vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

void Warpper::renderState(RenderState state, std::uint32_t value) { device->setRenderState(state, value); }

void Warpper::stageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    device->setTextureStageState(stage, state, value);
}

void Warpper::setRenderDefaults() {
    gfx::Material material;
    material.diffuse = {1, 1, 0, 1};  // the diffuse blue is 0
    material.ambient = {0, 0, 0, 1};
    material.specular = {0, 0, 0, 1};
    material.emissive = {0, 0, 0, 1};
    material.power = 0;
    device->setMaterial(material);

    renderState(RenderState::Ambient, 0xFF000000);
    renderState(RenderState::FillMode, gfx::fill::Solid);
    renderState(RenderState::ShadeMode, gfx::shade::Gouraud);
    renderState(RenderState::CullMode, gfx::cull::Clockwise);
    renderState(RenderState::SpecularEnable, 0);
    renderState(RenderState::ZWriteEnable, 1);
    renderState(RenderState::ZFunc, gfx::cmp::LessEqual);
    renderState(RenderState::ZEnable, gfx::zbuffer::True);
    renderState(RenderState::NormalizeNormals, 0);

    // Stage 0 filters linearly, stage 1 (the reflection) anisotropically.
    for (std::uint32_t stage = 0; stage < 2; ++stage) {
        const std::uint32_t filter = stage == 0 ? gfx::texf::Linear : gfx::texf::Anisotropic;
        stageState(stage, StageState::MipmapLodBias, floatBits(kLodBias));
        stageState(stage, StageState::MaxMipLevel, 0);
        stageState(stage, StageState::MaxAnisotropy, 1);
        stageState(stage, StageState::MagFilter, filter);
        stageState(stage, StageState::MinFilter, filter);
        stageState(stage, StageState::MipFilter, gfx::texf::Linear);
    }

    setDefaultViewport();
    renderState(RenderState::CullMode, gfx::cull::Clockwise);
    forceWire(false);
    setWireframe(false);
    setTwoSided(false);
    lightCount = 0;
}

// Clears the whole drawable area, then leaves the default (letterboxed) viewport.
void Warpper::clear(bool target, bool depth) {
    if (!inScene) {
        device->beginScene();
        inScene = true;
    }
    setViewport(0, 0, 1, 1);
    const std::uint32_t flags = (target ? gfx::clearflag::Target : 0) | (depth ? gfx::clearflag::ZBuffer : 0);
    if (gfx::failed(device->clear(0, nullptr, flags, 0x00000000, 1.0f, 0))) base::raiseError(kClearMessage);
    setDefaultViewport();
}

// Width and height are clamped to the whole drawable area, not to what is left
// after x and y: the device may refuse such a viewport, and that is not reported.
gfx::Viewport Warpper::viewportFor(float x, float y, float width, float height) const {
    using base::saturatingCast;
    std::int32_t left = saturatingCast<std::int32_t>(static_cast<float>(area_.width) * x + static_cast<float>(area_.x));
    std::int32_t top = saturatingCast<std::int32_t>(static_cast<float>(area_.height) * y + static_cast<float>(area_.y));
    std::int32_t w = saturatingCast<std::int32_t>(static_cast<float>(area_.width) * width);
    std::int32_t h = saturatingCast<std::int32_t>(static_cast<float>(area_.height) * height);
    if (left < area_.x) left = area_.x;
    if (top < area_.y) top = area_.y;
    if (w > area_.x + area_.width) w = area_.x + area_.width;
    if (h > area_.y + area_.height) h = area_.y + area_.height;
    gfx::Viewport viewport;
    viewport.x = static_cast<std::uint32_t>(left);
    viewport.y = static_cast<std::uint32_t>(top);
    viewport.width = static_cast<std::uint32_t>(w);
    viewport.height = static_cast<std::uint32_t>(h);
    viewport.minZ = 0;
    viewport.maxZ = 1;
    return viewport;
}

void Warpper::setViewport(float x, float y, float width, float height) {
    device->setViewport(viewportFor(x, y, width, height));
}

// The picture keeps 4:3 inside a wider aspect, centred between black bands.
void Warpper::setDefaultViewport() {
    const float k = 1.0f - kPictureAspect / aspect;
    setViewport(0, k / 2, 1, 1 - k);
}

void Warpper::setViewAspect(float a) {
    aspect = a;
    setDefaultViewport();
}

// Compared with the cached state first: materials call this for every mesh drawn.
bool Warpper::setWireframe(bool on) {
    const bool want = on || forceWireFlag;
    if (want != wireCurrent) renderState(RenderState::FillMode, want ? gfx::fill::Wireframe : gfx::fill::Solid);
    wireCurrent = want;
    return want;
}

void Warpper::forceWire(bool on) {
    forceWireFlag = on;
    setWireframe(on);
}

void Warpper::setTwoSided(bool on) {
    if (on == twoSidedCurrent) return;
    renderState(RenderState::CullMode, on ? gfx::cull::None : gfx::cull::Clockwise);
    twoSidedCurrent = on;
}

void Warpper::setMaterial(const anim::Vec4& diffuse, const anim::Vec4& ambient, const anim::Vec4& specular,
                          float power) {
    gfx::Material material;
    material.diffuse = colorOf(diffuse);
    material.ambient = colorOf(ambient);
    material.specular = colorOf(specular);
    material.emissive = {0, 0, 0, 0};
    material.power = power;
    device->setMaterial(material);
}

void Warpper::setBlendMode(int mode) {
    struct Blend {
        std::uint32_t colorOp, source, destination;
    };
    static constexpr Blend kModes[3] = {
        {gfx::top::Subtract, gfx::blend::InvSrcColor, gfx::blend::One},
        {gfx::top::Add, gfx::blend::One, gfx::blend::One},
        {gfx::top::Modulate, gfx::blend::SrcAlpha, gfx::blend::InvSrcAlpha},
    };
    if (mode < 0 || mode > 2) return;
    stageState(0, StageState::ColorOp, kModes[mode].colorOp);
    renderState(RenderState::SrcBlend, kModes[mode].source);
    renderState(RenderState::DestBlend, kModes[mode].destination);
    renderState(RenderState::AlphaBlendEnable, 1);
    renderState(RenderState::ZWriteEnable, 0);
}

// Stage 0: the texture modulated by the vertex colour, alpha blended when the
// texture has alpha; without a valid id the vertex colour alone.
void Warpper::setTexture(int id) {
    const bool valid = textures.validId(id);
    device->setTexture(0, valid ? textures.entry(id).texture.get() : nullptr);
    stageState(0, StageState::ColorArg1, gfx::ta::Texture);
    stageState(0, StageState::ColorArg2, gfx::ta::Diffuse);
    stageState(0, StageState::AlphaArg1, gfx::ta::Texture);
    stageState(0, StageState::AlphaArg2, gfx::ta::Diffuse);
    if (valid) {
        stageState(0, StageState::ColorOp, gfx::top::Modulate);
        stageState(0, StageState::AlphaOp, gfx::top::SelectArg1);
        renderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
        renderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
        renderState(RenderState::AlphaBlendEnable, textures.entry(id).hasAlpha ? 1 : 0);
    } else {
        renderState(RenderState::AlphaBlendEnable, 0);
        stageState(0, StageState::ColorOp, gfx::top::SelectArg2);
        stageState(0, StageState::AlphaOp, gfx::top::SelectArg2);
    }
    renderState(RenderState::ZWriteEnable, 1);
    renderState(RenderState::ZEnable, gfx::zbuffer::True);
}

// Stage 1 adds the texture looked up by the camera-space normal's x and y (its
// texture transform is never set).
void Warpper::setReflectionTexture(int id) {
    if (!textures.validId(id)) {
        stageState(1, StageState::ColorOp, gfx::top::Disable);
        stageState(1, StageState::AlphaOp, gfx::top::Disable);
        device->setTexture(1, nullptr);
        return;
    }
    stageState(1, StageState::TextureTransformFlags, gfx::ttff::Count2);
    stageState(1, StageState::TexCoordIndex, gfx::tci::CameraSpaceNormal);
    device->setTexture(1, textures.entry(id).texture.get());
    stageState(1, StageState::ColorArg1, gfx::ta::Texture);
    stageState(1, StageState::ColorArg2, gfx::ta::Current);
    stageState(1, StageState::ColorOp, gfx::top::Add);
}

// --- the texture table -------------------------------------------------------------

void Warpper::addTexture(const char* name) { textures.addTexture(name, *device); }
int Warpper::findTexture(const char* name) const { return textures.findTexture(name); }
bool Warpper::textureHasAlpha(int id) const { return textures.textureHasAlpha(id); }

}  // namespace render
