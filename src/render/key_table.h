// The keyboard as the script reads it, by virtual-key code: a key counts as
// pressed from its key-down until its key-up or until it is asked for, so each
// key-down is reported once.
#pragma once

#include <cstdint>

namespace render {

class KeyTable {
public:
    static constexpr int kKeyCount = 256;

    // Codes outside the table are not kept.
    void keyDown(std::uint32_t code) { set(code, true); }
    void keyUp(std::uint32_t code) { set(code, false); }
    // Whether the key went down since it was last asked for; clears it.
    bool takePressed(int code) {
        if (code < 0 || code >= kKeyCount) return false;
        const bool pressed = down_[code];
        down_[code] = false;
        return pressed;
    }
    bool pressed(int code) const { return code >= 0 && code < kKeyCount && down_[code]; }

private:
    void set(std::uint32_t code, bool down) {
        if (code < kKeyCount) down_[code] = down;
    }
    bool down_[kKeyCount] = {};
};

}  // namespace render
