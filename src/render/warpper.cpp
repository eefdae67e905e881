#include "render/warpper.h"

namespace render {

Warpper::Warpper(const RenderSettings& settings) : loop_(settings) {}

Warpper::~Warpper() { shutdown(); }

// The music goes first: the device and the window after it.
void Warpper::shutdown() {
    freeSound();
    loop_.shutdown();
}

}  // namespace render
