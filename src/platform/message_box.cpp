/*
 * Puts a failure text on screen through SDL, and returns silently where neither X11 nor Wayland
 * names a display.
 */
#include "platform/message_box.h"

#include <SDL.h>
#include <cstdlib>

namespace platform {

void showFailureBox(const char* caption, const char* text) {
    const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!hasDisplay) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

}  // namespace platform
