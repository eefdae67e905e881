// The size of a window's drawable as the window system has it. SDL reports
// the size it asked for, which an X server without a window manager may never
// have granted (a full-screen window keeps the size it was made with); the
// picture is scaled for the pixels that are really there.
#pragma once

struct SDL_Window;

namespace platform::window {

// On X11 the window's size from the X server (one round trip), elsewhere
// SDL's drawable size.
void drawableSize(SDL_Window* window, int& width, int& height);

}  // namespace platform::window
