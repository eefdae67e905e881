// What a layer above may add to the frame loop's flip without the script
// knowing: the authoring mode watches files, keeps its own keys and draws its
// status over the frame here. Every call may raise, ending the flip.
#pragma once

#include <cstdint>

namespace render {

class FrameHook {
public:
    virtual ~FrameHook() = default;
    // A key went down (its virtual-key code). True: the key is the hook's, and
    // the keyboard the script reads never sees it.
    virtual bool takeKeyDown(std::uint32_t code) = 0;
    virtual void keyUp(std::uint32_t code) = 0;
    // The window's messages of a flip have been processed; the frame is not yet presented.
    virtual void beforePresent() = 0;
    // After the frame was captured, before it is shown: drawing here reaches the
    // screen but no capture or recording. Only while the device rasterises.
    virtual void drawOverlay() = 0;
    // The presented frame has been counted on the show clock.
    virtual void frameCounted() = 0;
};

}  // namespace render
