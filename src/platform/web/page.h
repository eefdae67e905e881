// The web page the browser build plays in: what the desktop player shows in
// boxes and on standard error, the page shows in its own text lines, and each
// presented frame hands control back to the browser until its next animation
// frame, so the show's own loop never blocks the page.
#pragma once

#include <cstdint>

namespace platform::web {

// The page's status line ("LOADING  .  .  ." while the device is made; empty clears it).
void showStatus(const char* text);

// The page's error line, with its caption.
void showError(const char* caption, const char* text);

// Called after each frame reaches the canvas: tells the page (which may read
// the canvas now, before the browser composites it) and waits for the next
// animation frame.
void framePresented();

// Called at each read of the wall clock (at `now`, in nanoseconds): once the
// script has read it many times since the last frame and a display frame's
// time has passed, waits for the browser's next animation frame.
void clockRead(std::int64_t now);

}  // namespace platform::web
