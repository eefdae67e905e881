/*
 * Fills the track in chunks from the current decoder, or with zeros when there is none. play() and
 * stop() act at the position reached, so writeUntil must first run up to the event's time.
 */
#include "sound/sound_track.h"

#include <algorithm>
#include <utility>

namespace sound {

namespace {
constexpr std::size_t kChunkFrames = 4096;
}

SoundTrack::SoundTrack(int sampleRate)
    : sampleRate_(sampleRate), chunk_(kChunkFrames * platform::media::kAudioChannels, 0) {}

void SoundTrack::play(std::unique_ptr<platform::media::AudioDecoder> fromStart) { playing_ = std::move(fromStart); }

void SoundTrack::stop() { playing_.reset(); }

// A stream that runs out before `until` leaves silence behind it.
bool SoundTrack::writeUntil(std::int64_t until, platform::media::MediaWriter& out) {
    while (position_ < until) {
        std::int64_t step = std::min<std::int64_t>(until - position_, kChunkFrames);
        // Cuts the step at the origin, so that no chunk straddles it: position 4000 and origin
        // 5000 give 1000 frames, decoded and dropped.
        if (position_ < origin_) step = std::min(step, origin_ - position_);
        const auto frames = static_cast<std::size_t>(step);
        std::size_t decoded = playing_ ? playing_->read(chunk_.data(), frames) : 0;
        // A short read ends the stream for good; zeroing the rest keeps old samples in the reused
        // buffer out of the output.
        if (decoded < frames) {
            playing_.reset();
            std::fill(chunk_.begin() + static_cast<std::ptrdiff_t>(decoded * platform::media::kAudioChannels),
                      chunk_.begin() + static_cast<std::ptrdiff_t>(frames * platform::media::kAudioChannels),
                      std::int16_t{0});
        }
        if (position_ >= origin_ && !out.writeAudio(chunk_.data(), frames)) return false;
        position_ += static_cast<std::int64_t>(frames);
    }
    return true;
}

}  // namespace sound
