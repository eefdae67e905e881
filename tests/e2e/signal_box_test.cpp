// SIGTERM and SIGINT end the player at once even while the failure box is up:
// the player plays windowed on an X server of its own (xvfb-run), its script
// fails, and once the box has stood for a second the signal is sent.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

#include "player_fixture.h"

namespace {

using namespace e2e;

class SignalWithBoxUp : public ShowTest {};

bool haveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Exit statuses of the runner when the X server cannot be reached, and when
// the box did not stay up (SDL shows none without the X server's core fonts).
constexpr int kNoXServer = 77;
constexpr int kNoBox = 78;

// Plays the show in the background, waits for its failure line (for at most
// 30 s), gives the box a second, checks the player is still there, sends the
// signal and exits with the player's status (killing it after 10 s).
constexpr const char* kRunner = R"(#!/bin/sh
player="$1"; show="$2"; signal="$3"; errors="$4"
xdotool getdisplaygeometry >/dev/null 2>&1 || exit 77
env -u SDL_VIDEODRIVER "$player" --windowed --mute "$show" 2>"$errors" &
pid=$!
tries=0
until grep -q '^Error critico: ' "$errors" 2>/dev/null || [ "$tries" -ge 150 ]; do
  sleep 0.2
  tries=$((tries + 1))
done
sleep 1
kill -0 "$pid" 2>/dev/null || exit 78
kill -s "$signal" "$pid"
( sleep 10; kill -KILL "$pid" 2>/dev/null ) &
wait "$pid"
)";

TEST_F(SignalWithBoxUp, EndsThePlayerAtOnceWithItsStatus) {
    if (!haveCommand("xvfb-run") || !haveCommand("Xvfb")) GTEST_SKIP() << "xvfb-run or Xvfb is not installed";
    if (!haveCommand("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    writeScript("float x = ;\n");
    const std::filesystem::path runner = rootDir() / "signal_box.sh";
    std::ofstream(runner) << kRunner;
    const std::filesystem::path errors = rootDir() / "player_stderr.txt";
    const struct {
        const char* signal;
        int status;
    } cases[] = {{"TERM", 143}, {"INT", 130}};
    for (const auto& c : cases) {
        const PlayerRun run = runProgram("xvfb-run", {"-a", "-s", "-screen 0 800x600x24", "sh", runner.string(),
                                                      VKPLAYER_BIN, showDir().string(), c.signal, errors.string()});
        if (run.exitStatus == kNoXServer || run.errorOutput.find("Xvfb failed to start") != std::string::npos)
            GTEST_SKIP() << "no X server could be started: " << run.errorOutput;
        if (run.exitStatus == kNoBox) GTEST_SKIP() << "the failure box did not stay up (X core fonts missing?)";
        EXPECT_EQ(run.exitStatus, c.status) << "SIG" << c.signal << ": " << describe(run);
    }
}

}  // namespace
