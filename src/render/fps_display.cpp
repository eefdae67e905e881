#include "render/fps_display.h"

#include <cstdio>

#include "render/text_renderer.h"
#include "render/viewports.h"

namespace render {

namespace {

constexpr std::uint32_t kShadowColor = 0x80000000;  // half-transparent black
constexpr std::uint32_t kTextColor = 0x80FFFFFF;    // half-transparent white
constexpr float kTextX = 0.05f, kTextY = 0.15f;
constexpr float kShadowX = 0.051f, kShadowY = 0.151f;  // one thousandth of the screen right of and below the text
constexpr float kTextDepth = 0.5f;
constexpr float kTextScale = 0.05f;

}  // namespace

// Up to 255 calls the rate is over all of them; from then on over the last 256,
// whose first time is the slot about to be overwritten.
std::optional<float> FrameRateCounter::record(std::int32_t now) {
    std::optional<float> rate;
    if (frameCount_ >= 2) {
        if (frameCount_ <= kFrameTimeSlots - 1)
            rate = static_cast<float>(frameCount_) * 1000.0f / static_cast<float>(now - frameTimes_[0]);
        else
            rate = static_cast<float>(kFrameTimeSlots) * 1000.0f /
                   static_cast<float>(now - frameTimes_[frameCount_ % kFrameTimeSlots]);
    }
    frameTimes_[frameCount_ % kFrameTimeSlots] = now;
    ++frameCount_;
    return rate;
}

void FrameRateCounter::reset() { *this = FrameRateCounter(); }

void presentFPS(platform::gfx::Device& device, const Viewports& viewports, FontTexture* font,
                FrameRateCounter& counter, std::int32_t now) {
    const std::optional<float> rate = counter.record(now);
    if (!rate || font == nullptr) return;
    char text[64];
    std::snprintf(text, sizeof text, "FPS: %.2f", static_cast<double>(*rate));
    viewports.set(device, 0, 0, 1, 1);  // the text is not cut by a letterbox
    font->drawTextAt(kShadowX, kShadowY, kTextDepth, kTextScale, kTextScale, kShadowColor, text);
    font->drawTextAt(kTextX, kTextY, kTextDepth, kTextScale, kTextScale, kTextColor, text);
    viewports.setDefault(device);
}

}  // namespace render
