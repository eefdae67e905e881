/*
 * Translates requests for fill, culling, blending, material and textures into device state calls.
 * Only fill and culling are cached, so repeated requests for those cost no device call, while the
 * other setters send their states each time. The cache holds what was last set through
 * setWireframe and setTwoSided, so after a creation or reset applyDefaults has to run first and
 * resetFillAndCulling after it to bring device and cache back into agreement. For a draw,
 * setTexture sets up stage 0 with its blending and depth states, and setBlendMode can then
 * override part of that.
 */
#include "render/render_states.h"

#include <bit>

#include "platform/gfx/device.h"
#include "platform/gfx/texture.h"
#include "render/texture_table.h"

namespace render {

namespace gfx = platform::gfx;
using gfx::RenderState;
using gfx::StageState;

namespace {

// A negative bias makes the device choose more detailed mip levels than it otherwise would.
constexpr float kLodBias = -0.4f;

// Float-valued stage states travel as the float's 32 bits.
std::uint32_t floatBits(float value) { return std::bit_cast<std::uint32_t>(value); }

gfx::ColorValue colorOf(const anim::Vec4& v) { return {v.x, v.y, v.z, v.w}; }

}  // namespace

void RenderStates::renderState(RenderState state, std::uint32_t value) { device_.setRenderState(state, value); }

void RenderStates::stageState(std::uint32_t stage, StageState state, std::uint32_t value) {
    device_.setTextureStageState(stage, state, value);
}

// Sends fill and culling straight to the device without touching the cached flags, so
// resetFillAndCulling must follow.
void RenderStates::applyDefaults() {
    gfx::Material material;
    material.diffuse = {1, 1, 0, 1};  // the diffuse blue is 0
    material.ambient = {0, 0, 0, 1};
    material.specular = {0, 0, 0, 1};
    material.emissive = {0, 0, 0, 1};
    material.power = 0;
    device_.setMaterial(material);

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
}

void RenderStates::resetFillAndCulling() {
    // Sent directly because setTwoSided(false) sends nothing when the cache already says
    // one-sided, as it does at the start.
    renderState(RenderState::CullMode, gfx::cull::Clockwise);
    // The forced flag must be cleared first, or setWireframe(false) would still choose wireframe.
    // If the cache already says solid, no fill state is sent here, and the device relies on the
    // solid fill from applyDefaults.
    forceWire(false);
    setWireframe(false);
    setTwoSided(false);
}

// Compared with the cached state first: materials call this for every mesh drawn.
bool RenderStates::setWireframe(bool on) {
    // While wireframe is forced, a request for solid still gives wireframe and returns true.
    const bool want = on || forceWire_;
    if (want != wireCurrent_) renderState(RenderState::FillMode, want ? gfx::fill::Wireframe : gfx::fill::Solid);
    wireCurrent_ = want;
    return want;
}

// Applies the change at once; turning the force off also switches the current fill to solid,
// whatever setWireframe was last asked for.
void RenderStates::forceWire(bool on) {
    forceWire_ = on;
    setWireframe(on);
}

void RenderStates::setTwoSided(bool on) {
    if (on == twoSidedCurrent_) return;
    renderState(RenderState::CullMode, on ? gfx::cull::None : gfx::cull::Clockwise);
    twoSidedCurrent_ = on;
}

void RenderStates::setMaterial(const anim::Vec4& diffuse, const anim::Vec4& ambient, const anim::Vec4& specular,
                          float power) {
    gfx::Material material;
    material.diffuse = colorOf(diffuse);
    material.ambient = colorOf(ambient);
    material.specular = colorOf(specular);
    material.emissive = {0, 0, 0, 0};
    material.power = power;
    device_.setMaterial(material);
}

void RenderStates::setBlendMode(int mode) {
    struct Blend {
        std::uint32_t colorOp, source, destination;
    };
    static constexpr Blend kModes[3] = {
        {gfx::top::Subtract, gfx::blend::InvSrcColor, gfx::blend::One},
        {gfx::top::Add, gfx::blend::One, gfx::blend::One},
        {gfx::top::Modulate, gfx::blend::SrcAlpha, gfx::blend::InvSrcAlpha},
    };
    if (mode < 0 || mode > 2) return;
    // The operation works on the texture and vertex colour arguments chosen by setTexture. That
    // method also rewrites the operation, the blending switch and depth writes, so a blend mode
    // has to be set after the texture to last until the draw.
    stageState(0, StageState::ColorOp, kModes[mode].colorOp);
    renderState(RenderState::SrcBlend, kModes[mode].source);
    // In mode 2, a source alpha of 0.25 gives a quarter of the new colour plus three quarters of
    // what is already there; mode 1 adds both in full.
    renderState(RenderState::DestBlend, kModes[mode].destination);
    renderState(RenderState::AlphaBlendEnable, 1);
    // Blended surfaces are still depth tested but leave no depth, so they do not hide what is
    // drawn behind them later.
    renderState(RenderState::ZWriteEnable, 0);
}

// Stage 0: the texture modulated by the vertex colour, alpha blended when the
// texture has alpha; without a valid id the vertex colour alone.
void RenderStates::setTexture(int id) {
    // The table entry is read only for a valid id; otherwise the stage gets a null texture.
    const bool valid = textures_.validId(id);
    device_.setTexture(0, valid ? textures_.entry(id).texture.get() : nullptr);
    stageState(0, StageState::ColorArg1, gfx::ta::Texture);
    stageState(0, StageState::ColorArg2, gfx::ta::Diffuse);
    stageState(0, StageState::AlphaArg1, gfx::ta::Texture);
    stageState(0, StageState::AlphaArg2, gfx::ta::Diffuse);
    if (valid) {
        stageState(0, StageState::ColorOp, gfx::top::Modulate);
        // Alpha comes from the texture alone; the vertex alpha plays no part here.
        stageState(0, StageState::AlphaOp, gfx::top::SelectArg1);
        renderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
        renderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
        renderState(RenderState::AlphaBlendEnable, textures_.entry(id).hasAlpha ? 1 : 0);
    } else {
        renderState(RenderState::AlphaBlendEnable, 0);
        // Selects the second argument, the vertex colour, so the unbound texture does not affect
        // the result.
        stageState(0, StageState::ColorOp, gfx::top::SelectArg2);
        stageState(0, StageState::AlphaOp, gfx::top::SelectArg2);
    }
    // Restores depth writes that an earlier setBlendMode turned off.
    renderState(RenderState::ZWriteEnable, 1);
    renderState(RenderState::ZEnable, gfx::zbuffer::True);
}

// Stage 1 adds the texture looked up by the camera-space normal's x and y (its
// texture transform is never set).
void RenderStates::setReflectionTexture(int id) {
    if (!textures_.validId(id)) {
        // Stage 1 keeps its state between draws, so an invalid id must switch it off or the
        // previous reflection would remain.
        stageState(1, StageState::ColorOp, gfx::top::Disable);
        stageState(1, StageState::AlphaOp, gfx::top::Disable);
        device_.setTexture(1, nullptr);
        return;
    }
    stageState(1, StageState::TextureTransformFlags, gfx::ttff::Count2);
    stageState(1, StageState::TexCoordIndex, gfx::tci::CameraSpaceNormal);
    device_.setTexture(1, textures_.entry(id).texture.get());
    stageState(1, StageState::ColorArg1, gfx::ta::Texture);
    // Current is the result of stage 0, so the reflection is added on top of the textured or plain
    // vertex colour.
    stageState(1, StageState::ColorArg2, gfx::ta::Current);
    stageState(1, StageState::ColorOp, gfx::top::Add);
}

}  // namespace render
