// A real Escape key on a real window: the player plays windowed on an X
// server of its own (xvfb-run), and xdotool presses Escape on the window
// titled "Vkplayer" once the show has presented a frame. The show ends
// quietly inside the flip that processed the key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "app/app_messages.h"
#include "player_fixture.h"

namespace {

using namespace e2e;

class EscapeKey : public ShowTest {};

bool haveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Exit status of the runner when the X server cannot be reached.
constexpr int kNoXServer = 77;

// Plays the show in the background, waits for its first captured frame,
// then presses Escape on its window every 0.2 s until the player has ended
// (for at most 30 s), and exits with the player's status.
constexpr const char* kRunner = R"(#!/bin/sh
player="$1"; show="$2"; frames="$3"; errors="$4"
xdotool getdisplaygeometry >/dev/null 2>&1 || exit 77
env -u SDL_VIDEODRIVER "$player" --windowed --mute --capture "$frames" "$show" 2>"$errors" &
pid=$!
tries=0
while kill -0 "$pid" 2>/dev/null && [ "$tries" -lt 150 ]; do
  if [ -e "$frames/000001.png" ]; then
    window=$(xdotool search --name '^Vkplayer$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && xdotool key --window "$window" Escape 2>/dev/null
  fi
  sleep 0.2
  tries=$((tries + 1))
done
kill "$pid" 2>/dev/null
wait "$pid"
)";

// Draws blue frames on the wall clock for 20 s; had the show gone on after
// the flip that saw Escape, the key's entry would still be set and the next
// line would raise.
constexpr const char* kScript = R"(timer.start();
while (timer.getTime() < 20000) {
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, 1, 1, 0, 0, 1, 1);
  warpper.flip();
  if (warpper.keyPressed(27)) warpper.seguiaTrasEscape();
}
warpper.nuncaLlegoEscape();
)";

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(EscapeKey, EndsTheWindowedShowQuietlyInTheFlipThatSawIt) {
    if (!haveCommand("xvfb-run") || !haveCommand("Xvfb")) GTEST_SKIP() << "xvfb-run or Xvfb is not installed";
    if (!haveCommand("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    writeScript(kScript);
    const std::filesystem::path runner = rootDir() / "press_escape.sh";
    std::ofstream(runner) << kRunner;
    const std::filesystem::path errors = rootDir() / "player_stderr.txt";
    const PlayerRun run = runProgram("xvfb-run", {"-a", "-s", "-screen 0 800x600x24", "sh", runner.string(),
                                                  VKPLAYER_BIN, showDir().string(), captureDir().string(),
                                                  errors.string()});
    if (run.exitStatus == kNoXServer || run.errorOutput.find("Xvfb failed to start") != std::string::npos)
        GTEST_SKIP() << "no X server could be started: " << run.errorOutput;
    const std::string playerErrors = readWhole(errors);
    EXPECT_EQ(run.exitStatus, 0) << describe(run) << "player's standard error:\n" << playerErrors;
    // A wall-clock capture is warned about, and nothing else is said.
    EXPECT_EQ(playerErrors, "vkplayer: warning: " + std::string(app::kWallClockCaptureNote) + "\n");
    ASSERT_GE(capturedFrames(), 1);
    const Frame first = frame(1);
    EXPECT_EQ(first.width, kFrameWidth);
    EXPECT_EQ(first.rgb(320, 240), 0x0000FFu);
}

}  // namespace
