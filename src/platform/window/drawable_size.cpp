/*
 * Takes SDL's drawable size first and, on X11, replaces it with the geometry the server reports.
 */
#include "platform/window/drawable_size.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::window {

void drawableSize(SDL_Window* window, int& width, int& height) {
    SDL_GL_GetDrawableSize(window, &width, &height);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling the structure, so it is set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned w = 0, h = 0, border = 0, depth = 0;
    // A failed query leaves SDL's size standing.
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border, &depth)) return;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
#endif
}

}  // namespace platform::window
