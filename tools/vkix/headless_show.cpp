/*
 * Opens a muted, headless player with a small picture, calls create on it and hands its ownership
 * to the caller.
 */
#include "vkix/headless_show.h"

#include "render/render_settings.h"

namespace vkix {

namespace {

constexpr int kShowWidth = 64, kShowHeight = 48;
// Equals 64 / 48, so it has to follow any change of the size.
constexpr float kShowAspect = 1.3333334f;
constexpr int kShowModeWord = 32;  // 32 bits per pixel, no multisampling

}  // namespace

std::unique_ptr<render::Warpper> openHeadlessShow() {
    render::RenderSettings settings;
    settings.headless = true;
    settings.mute = true;
    auto show = std::make_unique<render::Warpper>(settings);
    show->create("vkix", kShowWidth, kShowHeight, kShowAspect, kShowModeWord);
    return show;
}

}  // namespace vkix
