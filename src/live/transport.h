// Transport: the keys the authoring mode keeps for itself while it watches a
// show. Space pauses and resumes the show clock; Left and Right step one
// second back and forward, one frame with Shift held; Home goes back to the
// start. The keyboard the script reads never sees these four keys; Shift and
// every other key still reach it.
#pragma once

#include <cstdint>

namespace live {

// A move of the show's position the keys asked for.
struct Seek {
    enum class Kind { None, ToStart, BySeconds, ByFrames };
    Kind kind = Kind::None;
    int amount = 0;  // ±1 for the steps
};

class Transport {
public:
    // True when the key is the transport's.
    bool keyDown(std::uint32_t code);
    void keyUp(std::uint32_t code);

    // What the keys asked for since the last call, each once.
    bool takePauseToggle();
    Seek takeSeek();

private:
    bool shiftHeld_ = false;
    int pauseToggles_ = 0;
    Seek seek_;
};

}  // namespace live
