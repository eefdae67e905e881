// Full screen where no window manager makes it so. SDL asks the window manager
// to make a full-screen window cover the screen; on an X server without one
// (a kiosk) nobody does, and the window keeps the size it was made with while
// SDL reports the screen's size. Covering the screen ourselves makes the two
// agree, so the picture fills the screen and is scaled for the window it is in.
#pragma once

struct SDL_Window;

namespace platform::window {

// Moves and sizes an X11 window to cover the display it is on. Nothing on
// other video drivers, where the system does it, or when the window covers
// the display already.
void coverDisplay(SDL_Window* window);

}  // namespace platform::window
