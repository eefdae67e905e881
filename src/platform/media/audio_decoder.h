// Decoding a music file (Ogg Vorbis, MP3, FLAC, WAV and whatever else FFmpeg
// reads) into interleaved 16-bit stereo at a chosen sample rate, for the
// sound track of a recording. FFmpeg's headers stay behind this file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::media {

class AudioDecoder {
public:
    // Null when the file is missing, has no sound stream or cannot be decoded.
    static std::unique_ptr<AudioDecoder> open(const std::string& path, int sampleRate);
    ~AudioDecoder();
    AudioDecoder(const AudioDecoder&) = delete;
    AudioDecoder& operator=(const AudioDecoder&) = delete;

    // Up to `frames` stereo sample frames into `out`; fewer only at the end of
    // the file (or where it is damaged), 0 from then on.
    std::size_t read(std::int16_t* out, std::size_t frames);

    struct Impl;

private:
    explicit AudioDecoder(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::media
