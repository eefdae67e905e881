// The failure box: a modal box with one OK button, shown only where there is a display.
#pragma once

namespace platform {

// Shows the box and returns when the user has closed it; does nothing when no
// display can show it.
void showFailureBox(const char* caption, const char* text);

}  // namespace platform
