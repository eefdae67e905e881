// --blur N with the real player: each frame written is the average, in
// linear light, of N frames of the show run at N times the rate, the script
// seeing that faster clock; the sound stays the show's own.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "support/media_reader.h"

namespace e2e {
namespace {

using test_support::readMedia;

double decoded(std::uint32_t code) {
    const double c = code / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

int encoded(double linear) {
    const double c = linear <= 0.0031308 ? linear * 12.92 : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
    return static_cast<int>(std::lround(c * 255));
}

std::string wholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A white quad over black whose right edge moves a pixel every 10 ms of show
// time: on a 100 frames a second clock, one pixel a frame, from pixel 100.
constexpr const char* kMovingEdge = R"(float t = 0;
int n = 0;
while (n < 16) {
  t = timer.getTime();
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, (100 + t / 10) / 640, 1, 1, 1, 1, 1);
  warpper.flip();
  n = n + 1;
}
)";

// Colour, text and motion that differ from frame to frame, with the music from frame 3.
constexpr const char* kBusyShow = R"(float t = 0;
int n = 0;
warpper.initSound();
while (n < 24) {
  t = timer.getTime();
  if (n == 3) {
    warpper.createStream("tone.wav");
    warpper.playStream();
  }
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, 1, 1, 0.1, 0.2, 0.5, 1);
  warpper.drawRectangle(t / 400, 0.2, t / 400 + 0.1, 0.6, 1, 0.8, 0.1, 1);
  warpper.drawRectangle(0.5, t / 500, 0.9, t / 500 + 0.05, 0.2, 1, 0.4, 1);
  warpper.setTextPos(0.1, 0.8);
  warpper.printf("%.0f", t);
  warpper.flip();
  n = n + 1;
}
)";

class MotionBlurShow : public ShowTest {};

// The edge's pixels take the share of the open shutter's frames that cover
// them, in linear light: 3 of 4 is 225, not 191.
TEST_F(MotionBlurShow, AMovingEdgeIsBlurredByItsCoverage) {
    writeScript(kMovingEdge);
    const struct {
        const char* fps;
        int blur;
        const char* shutter;
        int exposed;
    } cases[] = {{"25", 4, nullptr, 4}, {"25", 4, "0.5", 2}, {"12.5", 8, nullptr, 8}, {"12.5", 8, "0.3", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--blur ") + std::to_string(c.blur) + " --shutter " + (c.shutter ? c.shutter : "1"));
        clearCapture();
        std::vector<std::string> options = {"--fps", c.fps, "--samples", "0", "--blur", std::to_string(c.blur)};
        if (c.shutter) options.insert(options.end(), {"--shutter", c.shutter});
        const PlayerRun run = play(options);
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        ASSERT_EQ(capturedFrames(), 16 / c.blur);
        for (int k = 1; k <= 2; ++k) {
            const Frame blurred = frame(k);
            for (int x = 90; x < 100 + 2 * c.blur + 4; ++x) {
                // Show frame s draws pixels 0 .. 99 + (s - 1).
                int covering = 0;
                for (int s = (k - 1) * c.blur + 1; s <= (k - 1) * c.blur + c.exposed; ++s) covering += x <= 99 + s - 1;
                const int expected = encoded(static_cast<double>(covering) / c.exposed);
                const std::uint32_t got = blurred.rgb(x, 240);
                EXPECT_TRUE(colorNear(got, expected * 0x010101u, 1)) << "frame " << k << ", x " << x;
            }
        }
    }
}

// Output frame k against the frames (k-1)*N+1 .. k*N of a capture at N times
// the rate, averaged here in linear light: within one level everywhere; the
// sound track is that run's, sample for sample.
TEST_F(MotionBlurShow, AnOutputFrameIsTheLinearAverageOfItsFramesAtNTimesTheRate) {
    test_support::writeToneWav(showPath("tone.wav"), 2.0);
    writeScript(kBusyShow);
    const std::filesystem::path fast = rootDir() / "fast";
    ASSERT_EQ(runPlayer({"--headless", "--mute", "--fps", "120", "--capture", fast.string(), showDir().string()})
                  .exitStatus,
              0);
    const struct {
        const char* shutter;
        int exposed;
    } cases[] = {{nullptr, 4}, {"0.5", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shutter ? c.shutter : "1");
        clearCapture();
        std::vector<std::string> options = {"--fps", "30", "--blur", "4"};
        if (c.shutter) options.insert(options.end(), {"--shutter", c.shutter});
        const PlayerRun run = play(options);
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        ASSERT_EQ(capturedFrames(), 6);
        for (int k : {1, 3, 6}) {
            const Frame blurred = frame(k);
            std::vector<Frame> parts;
            for (int s = 4 * (k - 1) + 1; s <= 4 * (k - 1) + c.exposed; ++s) parts.push_back(frameIn(fast, s));
            int worst = 0, differing = 0;
            for (int y = 0; y < blurred.height; ++y)
                for (int x = 0; x < blurred.width; ++x)
                    for (int shift : {16, 8, 0}) {
                        double sum = 0;
                        for (const Frame& part : parts) sum += decoded((part.rgb(x, y) >> shift) & 0xFF);
                        const int expected = encoded(sum / static_cast<double>(parts.size()));
                        const int error = std::abs(static_cast<int>((blurred.rgb(x, y) >> shift) & 0xFF) - expected);
                        worst = std::max(worst, error);
                        differing += error > 0;
                    }
            EXPECT_LE(worst, 1) << "frame " << k << ": " << differing << " channels off";
        }
        EXPECT_EQ(readMedia((captureDir() / "audio.wav").string()).samples,
                  readMedia((fast / "audio.wav").string()).samples);
    }
}

// --blur 1 changes nothing: the same pictures, sound and times in the recording, the same bytes in every frame.
TEST_F(MotionBlurShow, BlurOneIsTheSameOutputBitForBit) {
    test_support::writeToneWav(showPath("tone.wav"), 2.0);
    writeScript(kBusyShow);
    const std::filesystem::path plain = rootDir() / "plain", one = rootDir() / "one";
    const std::string plainFile = (rootDir() / "plain.mkv").string(), oneFile = (rootDir() / "one.mkv").string();
    ASSERT_EQ(runPlayer({"--headless", "--mute", "--fps", "30", "--capture", plain.string(), "--record", plainFile,
                         showDir().string()})
                  .exitStatus,
              0);
    ASSERT_EQ(runPlayer({"--headless", "--mute", "--fps", "30", "--blur", "1", "--capture", one.string(), "--record",
                         oneFile, showDir().string()})
                  .exitStatus,
              0);
    // Matroska files carry random identifiers of their own; what they hold is compared.
    const auto plainMedia = readMedia(plainFile), oneMedia = readMedia(oneFile);
    ASSERT_EQ(oneMedia.frames.size(), 24u);
    EXPECT_TRUE(plainMedia.frames == oneMedia.frames);
    EXPECT_TRUE(plainMedia.samples == oneMedia.samples);
    EXPECT_EQ(plainMedia.frameTimes, oneMedia.frameTimes);
    for (const char* name : {"000001.png", "000012.png", "000024.png", "audio.wav"})
        EXPECT_TRUE(wholeFile(plain / name) == wholeFile(one / name)) << name;
}

// A recording with --blur runs at the output's rate, its --frames counting output frames.
TEST_F(MotionBlurShow, ARecordingKeepsTheOutputsRateAndLength) {
    test_support::writeToneWav(showPath("tone.wav"), 2.0);
    writeScript(kBusyShow);
    const std::string file = (rootDir() / "blur.mkv").string();
    const PlayerRun run = play({"--fps", "30", "--blur", "3", "--frames", "5", "--record", file});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    const auto media = readMedia(file);
    EXPECT_EQ(media.frameRate, 30);
    ASSERT_EQ(media.frames.size(), 5u);
    EXPECT_EQ(media.sampleFrames(), 5u * 44100 / 30);
    EXPECT_EQ(capturedFrames(), 5);
}

}  // namespace
}  // namespace e2e
