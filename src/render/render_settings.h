// What the player's command line asks of the device and the frame loop, handed
// down by the entry point: how the platform stands in for a full-screen window
// and what flip does besides presenting.
#pragma once

namespace render {

struct RenderSettings {
    bool windowed = false;    // a window of the back-buffer size instead of full screen
    bool headless = false;    // off-screen: no window, no message box
    bool mute = false;        // the sound system on a silent output
    long frameLimit = 0;      // 0: no limit; else end quietly after the N-th presented frame
    long firstFrame = 1;      // the script's frames before this one run but are not rasterised or captured
    int samples = 8;          // multisampling: the device's highest sample count up to this; 0 none
};

}  // namespace render
