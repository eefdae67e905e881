// The render states of the device that scenes and the script set: the defaults
// applied after every creation and reset, fill (wireframe, also forced by the
// script), culling, blending, the material and the two texture stages.
#pragma once

#include <cstdint>

#include "anim/vec4.h"
#include "platform/gfx/gfx_constants.h"

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class TextureTable;

class RenderStates {
public:
    // Texture ids are looked up in the table. Both outlive it.
    RenderStates(platform::gfx::Device& device, const TextureTable& textures) : device_(device), textures_(textures) {}

    // The material, render states and stage filters every creation and reset start from.
    void applyDefaults();
    // Clockwise culling, solid fill, no wireframe forced, one-sided: the end of the defaults.
    void resetFillAndCulling();

    void forceWire(bool on);
    bool wireForced() const { return forceWire_; }
    // Wireframe when asked or forced; returns which.
    bool setWireframe(bool on);
    void setTwoSided(bool on);
    void setMaterial(const anim::Vec4& diffuse, const anim::Vec4& ambient, const anim::Vec4& specular, float power);
    // 0 subtract, 1 add, 2 alpha blend; any other mode does nothing.
    void setBlendMode(int mode);
    void setTexture(int id);
    void setReflectionTexture(int id);

    bool wireframe() const { return wireCurrent_; }
    bool twoSided() const { return twoSidedCurrent_; }

private:
    void renderState(platform::gfx::RenderState state, std::uint32_t value);
    void stageState(std::uint32_t stage, platform::gfx::StageState state, std::uint32_t value);

    platform::gfx::Device& device_;
    const TextureTable& textures_;
    bool wireCurrent_ = true;       // fill mode last set: wireframe or solid
    bool forceWire_ = false;        // wireframe forced by the script
    bool twoSidedCurrent_ = false;  // culling last set: none (true) or clockwise
};

}  // namespace render
