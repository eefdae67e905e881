// Decoding a music file (Ogg Vorbis, MP3, FLAC, WAV and whatever else FFmpeg
// reads) into interleaved 16-bit stereo at a chosen sample rate, for the
// sound track of a recording. Decoders come from the media module
// (media_library.h), which alone holds FFmpeg.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::media {

class AudioDecoder {
public:
    virtual ~AudioDecoder() = default;

    // Up to `frames` stereo sample frames into `out`; fewer only at the end of
    // the file (or where it is damaged), 0 from then on.
    virtual std::size_t read(std::int16_t* out, std::size_t frames) = 0;
};

}  // namespace platform::media
