// The media module's music decoder, in this process, on streams that change
// their kind between frames: an MP3 (found by fuzz/fuzz_media) whose first
// frames are stereo and the rest mono. Every frame is resampled from what it
// holds, so the whole file decodes, as stereo at the track's rate.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/media_module.h"
#include "platform/music_file.h"

namespace {

namespace media = platform::media;

TEST(MediaDecoder, AStreamThatTurnsFromStereoToMonoDecodesToItsEnd) {
    std::string reason;
    const auto module = media::MediaModule::load(std::string(VK_BINARY_DIR) + "/vkplayer-media.so", reason);
    ASSERT_TRUE(module) << reason;
    const auto music = platform::MusicFile::open(std::string(VK_SOURCE_DIR) + "/tests/e2e/music/stereo_then_mono.mp3");
    ASSERT_TRUE(music);
    const auto decoder = module->library().openDecoder(music->descriptor(), platform::demuxerOf(music->format()), 44100);
    ASSERT_TRUE(decoder);
    std::vector<std::int16_t> samples(2 * 1024);
    std::size_t total = 0;
    for (std::size_t got; (got = decoder->read(samples.data(), 1024)) > 0 && total < 44100 * 60;) total += got;
    // Two frames of 384 samples and seven of 576 at 8000 Hz: about 0.6 s.
    EXPECT_GT(total, 44100u / 4);
    EXPECT_LT(total, 44100u * 2);
}

}  // namespace
