// Recordings that play everywhere, made by the real player and read back
// through libavformat: MP4 with its index at the front and 4:2:0 pictures at
// any size, chroma filtered from the pixels it stands for, WebM whose
// picture starts with its sound, and frame times that stay distinct at any
// rate the container can keep.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "support/media_reader.h"

namespace e2e {
namespace {

using test_support::MediaContents;
using test_support::readMedia;

// Frames that differ: a bar growing with the frame count over a colour, the music from frame `musicAt`.
std::string barScript(int frames, int musicAt) {
    return "int n = 0;\n"
           "warpper.initSound();\n"
           "while (n < " + std::to_string(frames) + ") {\n"
           "  if (n == " + std::to_string(musicAt) + ") {\n"
           "    warpper.createStream(\"tone.wav\");\n"
           "    warpper.playStream();\n"
           "  }\n"
           "  warpper.clear(1, 1);\n"
           "  warpper.drawRectangle(0, 0, 1, 1, 0.2, 0.4, 0.6, 1);\n"
           "  warpper.drawRectangle(0, 0, (n + 1) / 12, 0.5, 1, 0.5, 0.25, 1);\n"
           "  warpper.flip();\n"
           "  n = n + 1;\n"
           "}\n";
}

// The top-level boxes of an MP4 file, in their order.
std::vector<std::string> topLevelBoxes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> boxes;
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        std::uint64_t size = 0;
        for (int i = 0; i < 4; ++i) size = (size << 8) | static_cast<unsigned char>(bytes[at + i]);
        if (size == 1 && at + 16 <= bytes.size()) {
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | static_cast<unsigned char>(bytes[at + i]);
        }
        boxes.push_back(bytes.substr(at + 4, 4));
        if (size < 8) break;
        at += size;
    }
    return boxes;
}

class RecordFormats : public ShowTest {
protected:
    RecordFormats() { test_support::writeToneWav(showPath("tone.wav"), 3.0); }
    std::string recording(const std::string& name) const { return (rootDir() / name).string(); }
};

// The index before the pictures and sound (faststart), no fragments left,
// 4:2:0 High at an odd size, the extra column and row said before the first frame.
TEST_F(RecordFormats, MpFourHasItsIndexAtTheFrontAndFourTwoZeroAtAnOddSize) {
    writeScript(barScript(12, 0));
    const PlayerRun run = play({"--fps", "30", "--size", "641x479", "--record", recording("show.mp4")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "vkplayer: warning: " + recording("show.mp4") +
                                   ": H.264 in 4:2:0 needs even sides: 641x479 is recorded at 642x480, its last "
                                   "column or row repeated\n");

    const std::vector<std::string> boxes = topLevelBoxes(recording("show.mp4"));
    const auto at = [&](const char* name) { return std::find(boxes.begin(), boxes.end(), name) - boxes.begin(); };
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "ftyp");
    EXPECT_LT(at("moov"), at("mdat")) << ::testing::PrintToString(boxes);
    EXPECT_EQ(at("moof"), static_cast<std::ptrdiff_t>(boxes.size())) << ::testing::PrintToString(boxes);
    EXPECT_FALSE(std::filesystem::exists(recording("show.mp4") + ".index-at-front"));

    const MediaContents media = readMedia(recording("show.mp4"));
    EXPECT_EQ(media.pixelFormat, "yuv420p");
    EXPECT_EQ(media.profile, "High");
    EXPECT_EQ(media.width, 642);
    EXPECT_EQ(media.height, 480);
    ASSERT_EQ(media.frames.size(), 12u);
    ASSERT_FALSE(media.frameTimes.empty());
    EXPECT_EQ(media.frameTimes.front(), 0.0);
    // The edge column and row are repeated: the picture's right and bottom edges stay its own.
    const Frame captured = frame(12);
    const auto& last = media.frames.back();
    for (const auto& [x, y] : {std::pair{640, 100}, std::pair{641, 100}, std::pair{300, 478}, std::pair{300, 479}})
        EXPECT_TRUE(colorNear(last[static_cast<std::size_t>(y) * 642 + x], captured.rgb(std::min(x, 640), std::min(y, 478)),
                              8))
            << x << ", " << y;
}

// Rows of red and blue one pixel high: chroma taken from one row of each pair
// would colour both rows alike (all red or all blue); filtered from both, the
// picture keeps its mean colour, half red and half blue.
TEST_F(RecordFormats, ChromaIsFilteredFromThePixelsItStandsFor) {
    writeScript("int n = 0;\n"
                "float y = 0;\n"
                "while (n < 2) {\n"
                "  if (y == 0) warpper.drawRectangle(0, 0, 1, 1, 0, 0, 1, 1);\n"
                "  warpper.drawRectangle(0, y / 64, 1, (y + 1) / 64, 1, 0, 0, 1);\n"
                "  y = y + 2;\n"
                "  if (y == 64) {\n"
                "    warpper.flip();\n"
                "    y = 0;\n"
                "    n = n + 1;\n"
                "  }\n"
                "}\n");
    for (const char* file : {"rows.mp4", "rows.webm"}) {
        clearCapture();
        const PlayerRun run = play({"--fps", "30", "--samples", "0", "--size", "16x64", "--record", recording(file)});
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        ASSERT_EQ(frame(1).rgb(0, 0), 0xFF0000u);
        ASSERT_EQ(frame(1).rgb(0, 1), 0x0000FFu);
        const MediaContents media = readMedia(recording(file));
        ASSERT_EQ(media.frames.size(), 2u) << file;
        double red = 0, blue = 0;
        for (std::uint32_t pixel : media.frames.front()) {
            red += (pixel >> 16) & 0xFF;
            blue += pixel & 0xFF;
        }
        red /= static_cast<double>(media.frames.front().size());
        blue /= static_cast<double>(media.frames.front().size());
        EXPECT_NEAR(red, 127.5, 40) << file;
        EXPECT_NEAR(blue, 127.5, 40) << file;
    }
}

// The picture and the sound both start at 0; the music started at frame 6
// is heard from its show time on.
TEST_F(RecordFormats, EachContainerStartsItsPictureAtZeroWithItsSoundInPlace) {
    constexpr int kMusicAt = 6;
    writeScript(barScript(12, kMusicAt));
    for (const char* file : {"show.webm", "show.mp4", "show.mkv"}) {
        clearCapture();
        const PlayerRun run = play({"--fps", "30", "--record", recording(file)});
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
        const MediaContents media = readMedia(recording(file), false);
        ASSERT_EQ(media.frameTimes.size(), 12u) << file;
        EXPECT_EQ(media.frameTimes.front(), 0.0) << file;
        EXPECT_NEAR(media.frameTimes.back(), 11.0 / 30, 0.001) << file;
        const double soundAt = static_cast<double>(media.firstSound()) / media.sampleRate;
        // Lossy codecs spread a sound's onset a few milliseconds ahead; the priming of an encoder is 7 to 23.
        EXPECT_NEAR(soundAt, kMusicAt / 30.0, 0.006) << file;
    }
}

TEST_F(RecordFormats, FrameTimesStayDistinctAtAnyRate) {
    writeScript(barScript(12, 0));
    PlayerRun run = play({"--fps", "100000", "--record", recording("fast.mp4")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    const MediaContents media = readMedia(recording("fast.mp4"), false);
    ASSERT_EQ(media.frameTimes.size(), 12u);
    EXPECT_EQ(std::set<double>(media.frameTimes.begin(), media.frameTimes.end()).size(), 12u);
    EXPECT_NEAR(media.frameTimes.back(), 11 / 100000.0, 1e-7);

    // Matroska keeps milliseconds: a rate it would fold is refused before the show starts.
    clearCapture();
    run = play({"--fps", "2000", "--record", recording("fast.mkv")});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(), "Error critico: La grabacion '" + recording("fast.mkv") +
                                       "' no puede guardar 2000 fotogramas por segundo: Matroska y WebM guardan los "
                                       "tiempos en milisegundos, a lo sumo 1000; .mp4 los guarda a cualquier ritmo.");
    EXPECT_EQ(capturedFrames(), 0);
    EXPECT_FALSE(std::filesystem::exists(recording("fast.mkv")));
    clearCapture();
    run = play({"--fps", "1000", "--record", recording("fast.mkv")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    const MediaContents kept = readMedia(recording("fast.mkv"), false);
    EXPECT_EQ(std::set<double>(kept.frameTimes.begin(), kept.frameTimes.end()).size(), 12u);
}

}  // namespace
}  // namespace e2e
