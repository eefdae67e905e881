// Helpers of the end-to-end tests: a show folder per test (script, scene
// files, textures and a data.vkz written in code), the real player binary run
// on it headless and silent with every presented frame captured, and the
// captured frames read back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scene_writer/scene_writer.h"
#include "support/picture_scenes.h"

namespace e2e {

namespace sw = scene_writer;

inline constexpr int kFrameWidth = 640;  // the player's back buffer without --size
inline constexpr int kFrameHeight = 480;

// One captured frame: pixels 0xAARRGGBB, rows top first.
struct Frame {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;

    static constexpr std::uint32_t kOutside = 0x1000000;  // rgb() of a pixel the frame lacks

    // 0xRRGGBB of pixel (x, y), y counted from the top.
    std::uint32_t rgb(int x, int y) const;
    // Pixels of the box [x0, x1) × [y0, y1) that are not black.
    int litPixels(int x0, int y0, int x1, int y1) const;
    int litPixels() const { return litPixels(0, 0, width, height); }
};

using test_support::blue;
using test_support::green;
using test_support::red;
// Every channel within tolerance of the expected 0xRRGGBB.
inline ::testing::AssertionResult colorNear(std::uint32_t rgb, std::uint32_t expected, int tolerance = 2) {
    return test_support::colorWithin(rgb, expected, tolerance);
}

// Frames of one size with every pixel alike; else how many differ and where
// the first one is.
::testing::AssertionResult sameFrame(const Frame& actual, const Frame& expected);

// How a run of the player ended.
struct PlayerRun {
    int exitStatus = -1;       // the process's exit status; -1 when it did not exit normally
    std::string errorOutput;   // everything it wrote on standard error

    // The last non-empty line of standard error, without its line end.
    std::string lastErrorLine() const;
};

struct ArchiveMember {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

// A fresh show folder and capture folder per test, removed afterwards.
class ShowTest : public ::testing::Test {
protected:
    ShowTest();
    ~ShowTest() override;

    std::string showPath(const std::string& name) const { return (showDir_ / name).string(); }
    void writeText(const std::string& name, const std::string& text) const;
    void writeScript(const std::string& text) const { writeText("script.txt", text); }
    void writeScene(const sw::SceneFile& scene, const std::string& name) const;
    // A w × h PNG of one colour 0xAARRGGBB in the show folder.
    void writePng(const std::string& name, std::uint32_t argb, int w = 4, int h = 4) const;
    // data.vkz in the show folder, its members deflated (or stored, to be
    // damaged on purpose).
    void writeArchive(const std::vector<ArchiveMember>& members, bool stored = false) const;
    // The bytes of a file of the show folder (to move it into the archive).
    std::vector<std::uint8_t> fileBytes(const std::string& name) const;
    void removeFile(const std::string& name) const;
    // The generated example show copied into the show folder; false when it is
    // not generated.
    bool copyExampleShow() const;

    // Runs `vkplayer --headless --mute --overwrite --capture CAPTURE_DIR OPTIONS... SHOW_DIR`
    // (a test may play several shows into its one capture folder)
    // and waits for it (killing it after a minute, which fails the test).
    PlayerRun play(const std::vector<std::string>& options) const;
    // Runs the player with exactly these arguments.
    PlayerRun runPlayer(const std::vector<std::string>& arguments) const;
    // Runs any program (found on the PATH when `program` has no slash).
    PlayerRun runProgram(const std::string& program, const std::vector<std::string>& arguments) const;

    int capturedFrames() const;
    // Empties the capture folder, for a test that plays several shows.
    void clearCapture() const;
    // Captured frame `number`, counted from 1; an empty frame (and a failure)
    // when it is missing or cannot be decoded.
    Frame frame(int number) const;
    // Frame `number` of another folder of numbered frames.
    Frame frameIn(const std::filesystem::path& folder, int number) const;

    const std::filesystem::path& rootDir() const { return root_; }  // holds the show and capture folders
    const std::filesystem::path& showDir() const { return showDir_; }
    const std::filesystem::path& captureDir() const { return captureDir_; }

private:
    std::filesystem::path root_, showDir_, captureDir_;
};

// The whole run in one failure text: status and standard error.
std::string describe(const PlayerRun& run);

}  // namespace e2e
