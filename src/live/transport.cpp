/*
 * Key presses collect here between frames as a pause count and one pending seek. Each take call
 * hands over its part and clears it, so a request acts once.
 */
#include "live/transport.h"

#include "platform/window/virtual_keys.h"

namespace live {

namespace win = platform::window;

bool Transport::keyDown(std::uint32_t code) {
    switch (code) {
    case win::kVkShift: shiftHeld_ = true; return false;
    case win::kVkSpace: ++pauseToggles_; return true;
    case win::kVkHome: seek_ = {Seek::Kind::ToStart, 0}; return true;
    case win::kVkLeft:
    case win::kVkRight: {
        const int direction = code == win::kVkRight ? 1 : -1;
        // Shift counts as it is at the press. A step of another kind replaces the pending seek.
        const Seek::Kind kind = shiftHeld_ ? Seek::Kind::ByFrames : Seek::Kind::BySeconds;
        // Steps of one kind taken between two frames add up.
        if (seek_.kind == kind) seek_.amount += direction;
        else seek_ = {kind, direction};
        return true;
    }
    default: return false;
    }
}

void Transport::keyUp(std::uint32_t code) {
    if (code == win::kVkShift) shiftHeld_ = false;
}

bool Transport::takePauseToggle() {
    // Two presses between calls cancel out: 2 gives false, 3 gives true.
    const bool toggled = (pauseToggles_ % 2) != 0;
    pauseToggles_ = 0;
    return toggled;
}

Seek Transport::takeSeek() {
    const Seek taken = seek_;
    seek_ = {};
    return taken;
}

}  // namespace live
