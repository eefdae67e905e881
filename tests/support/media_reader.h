// Reading a media file back through libavformat for the tests: its streams,
// every video frame decoded to RGB and the first sound stream decoded to
// interleaved 16-bit stereo at its own rate. Also a WAV writer for test music.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

struct MediaContents {
    bool opened = false;
    int videoStreams = 0, audioStreams = 0;
    std::string videoCodec, audioCodec;  // FFmpeg's codec names
    int width = 0, height = 0;
    std::string pixelFormat, profile;    // the video stream's, as FFmpeg names them
    double frameRate = 0;                // of the video stream
    std::vector<double> frameTimes;      // each decoded frame's presentation time in seconds, in order
    double durationSeconds = 0;          // the container's
    std::vector<std::vector<std::uint32_t>> frames;  // 0xRRGGBB per pixel, rows top first
    int sampleRate = 0;
    std::vector<std::int16_t> samples;   // interleaved stereo

    std::size_t sampleFrames() const { return samples.size() / 2; }
    // The first sample frame that is not silent, or sampleFrames() when all are.
    std::size_t firstSound() const;
    // Sample frames at or after `from` that are not silent.
    std::size_t soundFramesFrom(std::size_t from) const;
};

// Decodes every frame when `decodeFrames`, else counts them (frames then
// holds empty pictures).
MediaContents readMedia(const std::string& path, bool decodeFrames = true);

// A 16-bit stereo WAV file of `seconds` of a sine tone at 441 Hz.
void writeToneWav(const std::string& path, double seconds, int sampleRate = 44100);

}  // namespace test_support
