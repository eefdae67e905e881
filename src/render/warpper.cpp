#include "render/warpper.h"

#include "script/timer.h"

namespace render {

Warpper::Warpper(const RenderSettings& settings) : loop_(settings) {}

Warpper::~Warpper() { shutdown(); }

std::int32_t Warpper::showTime() const { return showTimer_ != nullptr ? showTimer_->elapsed() : 0; }

void Warpper::renewShow(long firstFrame) {
    musicPlayedAt_ = -1;
    if (music_) music_->releaseForNextShow();
    frameRate_ = FrameRateCounter{};
    loop_.renewShow(firstFrame);
}

// The music goes first: the device and the window after it.
void Warpper::shutdown() {
    freeSound();
    loop_.shutdown();
}

}  // namespace render
