// Writing a show's frames and sound track into one media file: the container
// follows the file's extension, each with its own pair of codecs (lossless
// FFV1 and FLAC in Matroska, H.264 and AAC in MP4, VP9 and Opus in WebM,
// plain 16-bit PCM in WAV for a sound track alone). Writers come from the
// media module (media_library.h), which alone holds FFmpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform::media {

enum class Container { Matroska, Mp4, WebM, Wav };

// The container a file name asks for by its extension (.mkv, .mp4, .webm,
// .wav, in any letter case); nothing for any other name.
std::optional<Container> containerFor(const std::string& path);

// Sound tracks are interleaved 16-bit stereo.
inline constexpr int kAudioChannels = 2;

// The picture size a container's video codec is given for a show of
// width x height: H.264 in 4:2:0, which every player and browser decodes,
// takes even sides only, so an odd side gets one more row or column, a copy
// of the edge. The other codecs take the size as it is.
struct PictureSize {
    int width = 0, height = 0;
    bool operator==(const PictureSize&) const = default;
};
inline PictureSize codedSize(Container container, int width, int height) {
    if (container != Container::Mp4) return {width, height};
    return {width + (width & 1), height + (height & 1)};
}

// Matroska and WebM keep times in milliseconds: above this rate two frames
// would share a time.
inline constexpr double kMillisecondContainerMaxRate = 1000;

struct WriterSettings {
    int width = 0;  // 0: no picture (a sound track alone)
    int height = 0;
    int frameRateNumerator = 60;  // frames per second as a fraction
    int frameRateDenominator = 1;
    bool audio = true;
};

// An open file with its streams and header written. Destroying it finishes it.
class MediaWriter {
public:
    virtual ~MediaWriter() = default;

    // The sample rate the sound track must have (Opus only takes 48 kHz).
    virtual int audioRate() const = 0;

    // The next frame: width x height pixels of 4 bytes, R, G, B and one
    // ignored, rows top first, `pitch` bytes apart. False when it cannot be
    // encoded or written.
    virtual bool writeVideo(const std::uint8_t* rgbx, std::size_t pitch) = 0;

    // The next `frames` stereo sample frames of the sound track.
    virtual bool writeAudio(const std::int16_t* samples, std::size_t frames) = 0;

    // Drains the encoders, writes the trailer and closes the file; the writer
    // takes nothing after it. A second call does nothing and returns true.
    virtual bool finish() = 0;
    // As finish, but quick, for a run ended by a signal, which has little
    // time: an MP4 stays as it was written, in fragments, its index not moved
    // to the front.
    virtual bool finishInHaste() = 0;
};

}  // namespace platform::media
