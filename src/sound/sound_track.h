// SoundTrack: the show's music as a recording hears it. The script's music
// calls are events on the show's timeline, each at a sample position; the
// track decodes the same files and writes, sample for sample, silence until a
// stream is played, the stream from its start from there, and silence again
// once it is stopped or runs out. One stream at a time, as the player has.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/media/audio_decoder.h"
#include "platform/media/media_writer.h"

namespace sound {

class SoundTrack {
public:
    explicit SoundTrack(int sampleRate);

    int sampleRate() const { return sampleRate_; }
    std::int64_t position() const { return position_; }  // sample frames written so far

    // Writes the track from its position up to `until` (sample frames from
    // the show's start) into `out`; a position already passed writes nothing.
    // What lies before the origin is decoded but not written. False when the
    // writer fails.
    bool writeUntil(std::int64_t until, platform::media::MediaWriter& out);

    // Where the written track begins: a recording of a range of the show
    // starts at its first frame, with the music as it sounds there.
    void setOrigin(std::int64_t origin) { origin_ = origin; }

    // playStream: from here on the track is this stream, from its start.
    void play(std::unique_ptr<platform::media::AudioDecoder> fromStart);
    // createStream stops the stream before it, and so does the show's end.
    void stop();

private:
    int sampleRate_;
    std::int64_t position_ = 0;
    std::int64_t origin_ = 0;
    std::unique_ptr<platform::media::AudioDecoder> playing_;  // null: silence
    std::vector<std::int16_t> chunk_;                         // one chunk of samples, sized once
};

}  // namespace sound
