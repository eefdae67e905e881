// The real player writing onto a disk that fills: a tmpfs of 128 to 512 KiB mounted
// for the test (root only; the test skips, saying so, for anyone else). The
// run ends naming the file, and what it leaves plays: every recording up to
// its last whole frame, and a capture's frames with an audio.wav exactly as
// long as they are. A capture folder that cannot be made names the reason.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "player_fixture.h"
#include "support/media_reader.h"

namespace e2e {
namespace {

using test_support::MediaContents;
using test_support::readMedia;

constexpr int kSamplesPerFrame = 44100 / 30;

// Noisy columns, so the files grow fast, and the music from the start, until the disk is full.
constexpr const char* kFillingShow = R"(float t = 0;
float r = 0;
float g = 0;
int i = 0;
warpper.initSound();
warpper.createStream("tone.wav");
warpper.playStream();
while (1) {
  if (i == 0) warpper.clear(1, 1);
  r = rand(1);
  g = rand(1);
  warpper.drawRectangle(i / 24, 0, (i + 1) / 24, 1, r, g, 0.5, 1);
  i = i + 1;
  if (i == 24) {
    t = timer.getTime();
    warpper.printf("%.0f", t);
    warpper.flip();
    i = 0;
  }
}
)";
class FullDisk : public ShowTest {
protected:
    void SetUp() override {
        test_support::writeToneWav(showPath("tone.wav"), 60.0);
        writeScript(kFillingShow);
    }
    // A disk of `size` (tmpfs's "256k"); false, with the reason, where it cannot be had.
    ::testing::AssertionResult mountDisk(const char* size) {
        if (geteuid() != 0) return ::testing::AssertionFailure() << "mounting a small tmpfs for a full disk needs root";
        std::filesystem::create_directories(disk_);
        if (mount("vk-full-disk", disk_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, (std::string("size=") + size).c_str()) != 0)
            return ::testing::AssertionFailure() << "cannot mount a tmpfs at " << disk_ << ": " << std::strerror(errno);
        mounted_ = true;
        return ::testing::AssertionSuccess();
    }
    void TearDown() override {
        if (mounted_) umount2(disk_.c_str(), MNT_DETACH);
    }
    void emptyDisk() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(disk_)) std::filesystem::remove_all(entry, ignored);
    }

    const std::filesystem::path disk_ = rootDir() / "disk";
    bool mounted_ = false;
};

TEST_F(FullDisk, RecordingsPlayToTheirLastFrame) {
    if (const auto disk = mountDisk("128k"); !disk) GTEST_SKIP() << disk.message();
    for (const char* name : {"show.mkv", "show.mp4", "show.webm"}) {
        SCOPED_TRACE(name);
        emptyDisk();
        clearCapture();
        const std::string file = (disk_ / name).string();
        const PlayerRun run = play({"--fps", "30", "--record", file});  // the capture beside it on the roomy disk
        EXPECT_EQ(run.exitStatus, 255) << describe(run);
        EXPECT_EQ(run.lastErrorLine(), "Error critico: Error escribiendo la grabacion '" + file + "'.");
        const MediaContents media = readMedia(file);
        ASSERT_TRUE(media.opened);
        ASSERT_GE(media.frames.size(), 5u);
        EXPECT_LT(media.frames.size(), static_cast<std::size_t>(capturedFrames()) + 1);
        EXPECT_GT(media.soundFramesFrom(0), 0u);
        // The last frame that can be read is the show's own.
        const Frame captured = frame(static_cast<int>(media.frames.size()));
        const auto& last = media.frames.back();
        int far = 0;
        for (int y = 0; y < captured.height; y += 7)
            for (int x = 0; x < captured.width; x += 7)
                far += !colorNear(last[static_cast<std::size_t>(y) * captured.width + x], captured.rgb(x, y), 40);
        EXPECT_LT(far, captured.width * captured.height / 49 / 20) << "pixels far from the captured frame";
        if (std::string(name) == "show.mkv") {
            EXPECT_TRUE(test_support::colorWithin(last[0], captured.rgb(0, 0), 0));
        }
    }
}

// Run after run, the capture stops between two frames: numbered frames from
// the first with no gap, every one whole, and audio.wav as long as they are.
TEST_F(FullDisk, ACaptureKeepsItsSoundAsLongAsItsFrames) {
    if (const auto disk = mountDisk("512k"); !disk) GTEST_SKIP() << disk.message();
    const std::filesystem::path folder = disk_ / "frames";
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        emptyDisk();
        const PlayerRun run = runPlayer({"--headless", "--mute", "--fps", "30", "--capture", folder.string(),
                                         showDir().string()});
        EXPECT_EQ(run.exitStatus, 255) << describe(run);
        EXPECT_EQ(run.lastErrorLine().rfind("Error critico: Error escribiendo la captura ", 0), 0u) << describe(run);
        int frames = 0, numbered = 0;
        while (std::filesystem::exists(folder / (std::string(6 - std::to_string(frames + 1).size(), '0') +
                                                 std::to_string(frames + 1) + ".png")))
            ++frames;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) numbered += entry.path().extension() == ".png";
        ASSERT_GE(frames, 10);
        EXPECT_EQ(numbered, frames) << "frames past a gap";
        EXPECT_EQ(frameIn(folder, frames).width, kFrameWidth);
        const MediaContents wav = readMedia((folder / "audio.wav").string());
        EXPECT_EQ(wav.sampleFrames(), static_cast<std::size_t>(frames) * kSamplesPerFrame);
        EXPECT_EQ(wav.soundFramesFrom(0), wav.sampleFrames());
    }
}

TEST_F(FullDisk, ACaptureFolderThatCannotBeWrittenNamesTheReason) {
    if (const auto disk = mountDisk("256k"); !disk) GTEST_SKIP() << disk.message();
    std::ofstream(disk_ / "plain") << "a file";
    const std::string plain = (disk_ / "plain" / "frames").string(), full = (disk_ / "full" / "frames").string();
    const struct {
        std::string folder, line;
    } cases[] = {
        {plain, "Error critico: No se puede escribir la captura en la carpeta '" + plain + "': Not a directory."},
        {full, "Error critico: Error escribiendo la captura en '" + full + "': no queda sitio en el disco."},
    };
    // A disk with no room left at all: the folder is made, its first frame has no room.
    std::ofstream(disk_ / "filler") << std::string(1 << 20, 'x');
    for (const auto& c : cases) {
        const PlayerRun run = runPlayer(
            {"--headless", "--mute", "--fps", "30", "--frames", "2", "--capture", c.folder, showDir().string()});
        EXPECT_EQ(run.exitStatus, 255) << describe(run);
        EXPECT_EQ(run.lastErrorLine(), c.line) << describe(run);
    }
    EXPECT_FALSE(std::filesystem::exists(full + "/000001.png"));
}

}  // namespace
}  // namespace e2e
