// The attenuation every scene light gets on the device, whatever its file
// says: 1 / (constant + linear d + quadratic d²) at distance d. Tools that
// write scenes measure their lights against it.
#pragma once

namespace render {

inline constexpr float kLightAttenuationConstant = 1.0f;
inline constexpr float kLightAttenuationLinear = 0.01f;
inline constexpr float kLightAttenuationQuadratic = 0.00001f;

// What a light's colour is divided by on its way over the distance d.
inline constexpr float lightAttenuationDivisor(float d) {
    return kLightAttenuationConstant + kLightAttenuationLinear * d + kLightAttenuationQuadratic * d * d;
}

}  // namespace render
