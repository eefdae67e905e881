/*
 * Asks the X server for the window's real geometry and, where it differs from the bounds of its
 * display, moves and resizes it directly through Xlib, behind SDL.
 */
#include "platform/window/screen_cover.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::window {

void coverDisplay(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version, so it has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth))
        return;
    if (x == bounds.x && y == bounds.y && int(width) == bounds.w && int(height) == bounds.h) return;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, bounds.x, bounds.y,
                      static_cast<unsigned>(bounds.w), static_cast<unsigned>(bounds.h));
    // Sends the buffered request now, without waiting for later X traffic.
    XFlush(info.info.x11.display);
#else
    (void)window;
#endif
}

}  // namespace platform::window
