// Between SDL's key codes and the virtual-key codes of key messages.
#pragma once

#include <cstdint>

namespace platform::window {

// The virtual-key code of an SDL key (sym, with the scancode for the keys whose
// sym depends on the keyboard layout's punctuation); kVkNone for keys without one.
std::uint32_t virtualKeyOf(std::int32_t sdlKeycode, std::int32_t sdlScancode);

// The SDL key (sym and scancode) that produces a virtual-key code; false for codes no key produces.
bool sdlKeyOf(std::uint32_t virtualKey, std::int32_t& sdlKeycode, std::int32_t& sdlScancode);

}  // namespace platform::window
