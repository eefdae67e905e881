/*
 * Installs lights at consecutive device indices, with count_ as both the next index and the number
 * in use. Scenes add lights with setLight, draw, then call disableLights, which frees the indices
 * for the next scene.
 */
#include "render/lights.h"

#include "base/error.h"
#include "platform/gfx/device.h"
#include "render/light_attenuation.h"
#include "render/render_messages.h"

namespace render {

namespace gfx = platform::gfx;

namespace {

constexpr float kDegreesToRadians = 0.017453294f;

// Any value other than 1 or 2 gives a point light.
gfx::LightType lightTypeOf(int type) {
    if (type == 1) return gfx::LightType::Spot;
    if (type == 2) return gfx::LightType::Directional;
    return gfx::LightType::Point;
}

}  // namespace

void Lights::lightsOn(bool on) {
    device_.setRenderState(gfx::RenderState::Lighting, on ? 1 : 0);
    on_ = on;
}

void Lights::setLight(int type, const anim::Vec4& color, const anim::Vec4& position, const anim::Vec4& direction,
                       float multiplier, float hotspot, float falloff) {
    gfx::Light light;
    light.type = lightTypeOf(type);
    light.diffuse = {color.x * multiplier, color.y * multiplier, color.z * multiplier, color.w * multiplier};
    light.specular = light.diffuse;
    light.ambient = {0, 0, 0, 0};
    light.position = {position.x, position.y, position.z};
    // The device gets the opposite of the given direction: (0, 0, 1) becomes (0, 0, -1).
    light.direction = {-direction.x, -direction.y, -direction.z};
    light.range = 1e10f;
    light.falloff = 1.0f;
    light.attenuation0 = kLightAttenuationConstant;
    light.attenuation1 = kLightAttenuationLinear;
    light.attenuation2 = kLightAttenuationQuadratic;
    // Degrees become radians, still as full angles: 90 gives about 1.571.
    light.theta = hotspot * kDegreesToRadians;
    light.phi = falloff * kDegreesToRadians;
    // count_ grows only after success, so a refused light uses up no index.
    if (gfx::failed(device_.setLight(static_cast<std::uint32_t>(count_), light))) base::raiseError(kSetLightMessage);
    device_.lightEnable(static_cast<std::uint32_t>(count_), true);
    ++count_;
}

void Lights::disableLights() {
    while (count_ > 0) {
        --count_;
        device_.lightEnable(static_cast<std::uint32_t>(count_), false);
    }
}

}  // namespace render
