// The lights of the device: scenes install theirs as they update, one index
// after the other, and switch them all off after drawing; the script switches
// lighting on and off.
#pragma once

#include <cstdint>

#include "anim/vec4.h"

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class Lights {
public:
    explicit Lights(platform::gfx::Device& device) : device_(device) {}

    void lightsOn(bool on);
    // Lighting as lightsOn last set it.
    bool on() const { return on_; }
    // type 0 point, 1 spot, 2 directional; hotspot and falloff are full cone
    // angles in degrees. Takes the next index; raises when the device refuses the light.
    void setLight(int type, const anim::Vec4& color, const anim::Vec4& position, const anim::Vec4& direction,
                  float multiplier, float hotspot, float falloff);
    void disableLights();
    // Lights installed since the last disableLights or forgetInstalled.
    std::int32_t count() const { return count_; }
    // After the device's defaults: its lights are off and the indices start again.
    void forgetInstalled() { count_ = 0; }

private:
    platform::gfx::Device& device_;
    std::int32_t count_ = 0;
    bool on_ = false;
};

}  // namespace render
