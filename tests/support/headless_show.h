// A show opened headless on the real GL device (the platform's off-screen
// window), mute: window, device and the three start-up frames, as the player
// opens it. For the suites that load scenes onto a show and draw them.
// Header-only: the support library itself does not link the render layer.
#pragma once

#include <memory>

#include "render/render_settings.h"
#include "render/warpper.h"

namespace test_support {

// 32 bits per pixel without multisampling: pixel checks see whole pixels.
inline constexpr int kHeadlessModeWord = 32;
inline constexpr float kHeadlessAspect = 1.3333334f;

inline render::RenderSettings headlessSettings() {
    render::RenderSettings settings;
    settings.headless = true;
    settings.mute = true;
    return settings;
}

inline std::unique_ptr<render::Warpper> openHeadlessShow(int width, int height) {
    auto show = std::make_unique<render::Warpper>(headlessSettings());
    show->create("Vkplayer", width, height, kHeadlessAspect, kHeadlessModeWord);
    return show;
}

}  // namespace test_support
