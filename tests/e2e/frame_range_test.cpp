// Ranges of a show's frames: --from-frame runs the script from its start but
// rasterises only from the given frame on, so ranges rendered apart (by
// scripts/render-parallel) join into the frames of one run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "player_fixture.h"
#include "support/media_reader.h"

// POSIX leaves this declaration to the program. The Ctrl+C test hands it to posix_spawn, so that
// the script runs with the test's own environment.
extern char** environ;

namespace {

using namespace e2e;
using test_support::MediaContents;
using test_support::readMedia;

// Frame k shows a bar k tenths of the width long and a grey that depends on
// the show time, so every frame differs and depends on the frames before it
// having run.
constexpr const char* kGrowingBar = R"(int n = 0;
float t = 0;
while (n < 8) {
  n = n + 1;
  t = timer.getTime();
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, n / 10, 0.5, 1, 1, 1, 1);
  warpper.drawRectangle(0, 0.5, 1, 1, t / 1000, 0, 0, 1);
  warpper.flip();
}
)";

// Adds to the show fixture what the tests of ranges need: the path of the joining script, and two
// ways to look into folders other than the fixture's own capture folder. The tests render a show
// once as a whole for reference, or make a run fail, and then check what the ranges leave on disk.
class FrameRange : public ShowTest {
protected:
    // The script is run from the source tree, so a change to it takes effect without a build.
    std::string scriptPath() const { return std::string(VK_SOURCE_DIR) + "/scripts/render-parallel"; }

    // The range-* folders a run left in `folder`.
    static std::vector<std::string> rangeFolders(const std::filesystem::path& folder) {
        std::vector<std::string> left;
        // Given an error code, the iterator on a folder that does not exist is simply at its end.
        // The list is then empty, which is also the right answer for a run that never made its
        // output folder.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().filename().string().rfind("range-", 0) == 0) left.push_back(entry.path().string());
        return left;
    }
    // Counts by extension, so an audio.wav beside the frames is left out. A folder that is not
    // there counts as 0: the Ctrl+C test polls range-1 before it exists, and the test of a refused
    // recording looks into an output folder that may never have been made.
    static int capturedIn(const std::filesystem::path& folder) {
        int frames = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            frames += entry.path().extension() == ".png" ? 1 : 0;
        return frames;
    }
};

TEST_F(FrameRange, FramesFromTheFirstOnEqualThoseOfAWholeRun) {
    writeScript(kGrowingBar);
    // The reference goes to a folder of its own, because play() captures into the fixture's folder
    // and the two sets of frames share their numbers.
    const std::filesystem::path whole = rootDir() / "whole";
    ASSERT_EQ(runPlayer({"--headless", "--mute", "--fps", "4", "--capture", whole.string(), showDir().string()})
                  .exitStatus,
              0);
    // --frames is the number of the last frame and not a count: from 3 to 5 makes 5 - 3 + 1 = 3
    // frames.
    const PlayerRun run = play({"--fps", "4", "--from-frame", "3", "--frames", "5"});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "");
    ASSERT_EQ(capturedFrames(), 3);
    // Files keep the show's numbering, so the first frame written is number 3 and not 1.
    for (int k = 3; k <= 5; ++k) EXPECT_TRUE(sameFrame(frame(k), frameIn(whole, k))) << "frame " << k;
    // Shows that the comparison above can fail: the bars of frames 3 and 4 are 0.3 and 0.4 of the
    // width.
    EXPECT_FALSE(sameFrame(frame(3), frame(4)));
}

TEST_F(FrameRange, FirstFramePastTheShowsEndEndsQuietlyWithNoFramesAndSaysSo) {
    writeScript(kGrowingBar);
    // The script stops after 8 flips, so 9 is the first number with no frame.
    const PlayerRun run = play({"--fps", "4", "--from-frame", "9"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    // The whole error output is compared, so the warning must come once and alone.
    EXPECT_EQ(run.errorOutput,
              "vkplayer: warning: the show ends after 8 frames: from frame 9 on there is none to write\n");
    EXPECT_EQ(capturedFrames(), 0);
}

TEST_F(FrameRange, ExampleShowRenderedInFourRangesEqualsOneRun) {
    if (!copyExampleShow()) GTEST_SKIP() << "the example show is not generated (build the example_show target)";
    // The reference run: 90 frames at 30 a second are the first three seconds. Since 90 / 4 is not
    // whole, the four ranges below cannot all have the same length.
    const PlayerRun whole = play({"--fps", "30", "--frames", "90"});
    ASSERT_EQ(whole.exitStatus, 0) << describe(whole);
    ASSERT_EQ(capturedFrames(), 90);

    const std::filesystem::path joined = rootDir() / "joined", video = rootDir() / "joined.mkv";
    const PlayerRun ranges =
        runProgram(scriptPath(), {showDir().string(), joined.string(), "--fps", "30", "--frames", "90", "--jobs", "4",
                                  "--player", VKPLAYER_BIN, "--record", video.string()});
    ASSERT_EQ(ranges.exitStatus, 0) << describe(ranges);
    // The rate it measured, and the jobs' concurrency called what it is.
    EXPECT_NE(ranges.errorOutput.find("frames/s measured, by 4 jobs at a mean concurrency of "), std::string::npos)
        << ranges.errorOutput;
    // Guards the wording: the figure reported is a concurrency and must not be called a speed-up.
    EXPECT_EQ(ranges.errorOutput.find("speed-up"), std::string::npos) << ranges.errorOutput;
    // The joined video holds the frames and the show's music, three seconds of each.
    const PlayerRun probe = runProgram("ffprobe", {"-v", "error", "-show_entries", "stream=codec_name:format=duration",
                                                   "-of", "csv=p=0", video.string()});
    ASSERT_EQ(probe.exitStatus, 0) << describe(probe);
    // The text that the probe printed is read back from the file its standard output went to.
    std::ifstream printed(rootDir() / "stdout.txt");
    const std::string streams((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    // One line for each stream, the picture first, then the length of the container: 90 / 30 = 3
    // seconds. Both codecs are lossless, so joining costs no quality.
    EXPECT_EQ(streams, "ffv1\nflac\n3.000000\n");
    int frames = 0;
    for (const auto& entry : std::filesystem::directory_iterator(joined))
        frames += entry.path().extension() == ".png" ? 1 : 0;
    // Checked before the frames are compared: an exact count also rules out extra pictures left in
    // the folder, which the loop below would not notice.
    ASSERT_EQ(frames, 90);
    // ASSERT ends the test at the first difference, where EXPECT could report up to 90 of them.
    for (int k = 1; k <= 90; ++k) ASSERT_TRUE(sameFrame(frameIn(joined, k), frame(k))) << "frame " << k;
}

// More frames asked for than the show has: the ranges past its end draw
// nothing, and the last of them still brings the whole show's sound.
TEST_F(FrameRange, RangesPastTheShowsEndJoinWithTheWholeSound) {
    // The tone has to outlast the show's 12 frames, 12 / 30 = 0.4 s, so that sound cut short by a
    // range would show.
    test_support::writeToneWav(showPath("tone.wav"), 1.0);
    writeScript(R"(int n = 0;
warpper.initSound();
warpper.createStream("tone.wav");
warpper.playStream();
while (n < 12) {
  n = n + 1;
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, n / 12, 1, 1, 1, 1, 1);
  warpper.flip();
}
)");
    ASSERT_EQ(play({"--fps", "30"}).exitStatus, 0);
    const MediaContents whole = readMedia((captureDir() / "audio.wav").string());
    // 12 × 44100 / 30 = 17640 sample frames, a whole number, so no rounding is involved.
    ASSERT_EQ(whole.sampleFrames(), 12u * 44100 / 30);
    // Makes sure that the reference sounds from beginning to end. Were part of it silent, missing
    // sound in the joined video could go unnoticed.
    ASSERT_EQ(whole.soundFramesFrom(0), whole.sampleFrames());

    const std::filesystem::path joined = rootDir() / "joined", video = rootDir() / "joined.mkv";
    // Split evenly, 20 frames give each of the four jobs five, and the last range, 16 to 20, lies
    // wholly past the show's 12 frames.
    const PlayerRun run =
        runProgram(scriptPath(), {showDir().string(), joined.string(), "--fps", "30", "--frames", "20", "--jobs", "4",
                                  "--player", VKPLAYER_BIN, "--record", video.string()});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    const MediaContents media = readMedia(video.string(), false);
    // The video has the show's 12 frames and not the 20 asked for: nothing is filled in for the
    // empty ranges.
    EXPECT_EQ(media.frames.size(), 12u);
    // Sample for sample, so a gap, an overlap or a shift where ranges meet fails here.
    EXPECT_EQ(media.samples, whole.samples);
}

// The README's job script, run as three tasks of an array would run it.
TEST_F(FrameRange, JobArrayTasksJoinIntoTheFramesOfOneRun) {
    writeScript(kGrowingBar);
    ASSERT_EQ(play({"--fps", "4"}).exitStatus, 0);
    const std::filesystem::path joined = rootDir() / "joined";
    std::filesystem::create_directories(joined);
    const std::string jobScript = std::string(VK_SOURCE_DIR) + "/examples/batch/render-range.sbatch";
    const char* inherited = std::getenv("PATH");
    // The job script is not told which player to use, so the folder of the built one goes first on
    // the path, ahead of an installed one. The fallback matters because a string cannot be made
    // from the null that getenv returns for an unset variable.
    const std::string path = std::filesystem::path(VKPLAYER_BIN).parent_path().string() + ":" +
                             (inherited ? inherited : "/usr/bin:/bin");
    // The tasks run one after another here, each told its number, the count and the lowest number
    // through the variables Slurm sets. The final words, 4 and 8, are the rate and the number of
    // frames, matching the reference run.
    for (int task = 1; task <= 3; ++task) {
        const PlayerRun run = runProgram("env", {"PATH=" + path, "SLURM_ARRAY_TASK_ID=" + std::to_string(task),
                                                 "SLURM_ARRAY_TASK_COUNT=3", "SLURM_ARRAY_TASK_MIN=1", jobScript,
                                                 showDir().string(), joined.string(), "4", "8"});
        ASSERT_EQ(run.exitStatus, 0) << describe(run);
    }
    for (int k = 1; k <= 8; ++k) EXPECT_TRUE(sameFrame(frameIn(joined, k), frame(k))) << "frame " << k;
    // Eight frames do not divide evenly among three tasks. A split that rounded every range up
    // would run on to a ninth.
    EXPECT_FALSE(std::filesystem::exists(joined / "000009.png"));
    EXPECT_TRUE(rangeFolders(joined).empty()) << ::testing::PrintToString(rangeFolders(joined));
    EXPECT_TRUE(std::filesystem::exists(joined / "audio.wav"));
}

// A range whose player fails is named with the player's own last line, and
// nothing of the run is left behind.
TEST_F(FrameRange, AFailingRangeNamesItsRangeAndItsPlayersMessage) {
    // The sixth pass raises before its flip. With two jobs the ranges are 1 to 4 and 5 to 8, so
    // the first ends before reaching the call and only the second fails.
    writeScript(R"(int n = 0;
while (n < 8) {
  n = n + 1;
  if (n == 6) warpper.noExiste();
  warpper.clear(1, 1);
  warpper.flip();
}
)");
    const std::filesystem::path out = rootDir() / "out";
    const PlayerRun run = runProgram(
        scriptPath(), {showDir().string(), out.string(), "--fps", "4", "--frames", "8", "--jobs", "2", "--player", VKPLAYER_BIN});
    // The script's own status is 1, while the player's 255 appears inside the message.
    EXPECT_EQ(run.exitStatus, 1) << describe(run);
    const std::string named = "render-parallel: frames 5-8 failed (exit status 255): Error critico: ";
    EXPECT_EQ(run.lastErrorLine().rfind(named, 0), 0u) << describe(run);
    EXPECT_NE(run.lastErrorLine().find("noExiste"), std::string::npos) << describe(run);
    // The range that succeeded must be cleared away as well as the one that failed.
    EXPECT_TRUE(rangeFolders(out).empty()) << ::testing::PrintToString(rangeFolders(out));
}

// Odd sides join into a 4:2:0 MP4 as the player records one: a column and a row more.
TEST_F(FrameRange, RenderParallelJoinsAnMpFourAtAnOddSize) {
    writeScript(kGrowingBar);
    // 4:2:0 keeps colour at half the width and half the height, so both sides must be even:
    // 161x121 is recorded as 162x122.
    const std::filesystem::path out = rootDir() / "out", video = rootDir() / "odd.mp4";
    const PlayerRun run = runProgram(scriptPath(), {showDir().string(), out.string(), "--fps", "4", "--frames", "8",
                                                    "--jobs", "2", "--size", "161x121", "--player", VKPLAYER_BIN,
                                                    "--record", video.string()});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    const MediaContents media = readMedia(video.string());
    EXPECT_EQ(media.pixelFormat, "yuv420p");
    EXPECT_EQ(media.width, 162);
    EXPECT_EQ(media.height, 122);
    ASSERT_EQ(media.frames.size(), 8u);
    // The joined pictures keep the odd size, so their last column is 160 and their last row 120.
    const Frame last = frameIn(out, 8);
    // The first two points lie inside the original picture. The others are in the added column,
    // 161, and the added row, 121, and min() maps them back to 160 and 120: the padding must
    // repeat the edge and not be black. The tolerance of 12 allows for lossy coding.
    for (const auto& [x, y] : {std::pair{60, 30}, std::pair{160, 90}, std::pair{161, 90}, std::pair{60, 121}})
        EXPECT_TRUE(colorNear(media.frames.back()[static_cast<std::size_t>(y) * 162 + x],
                              last.rgb(std::min(x, 160), std::min(y, 120)), 12))
            << x << ", " << y;
}

// --sshlogin brings the frames back with rsync: without it the run is refused before anything starts.
TEST_F(FrameRange, SshLoginWithoutRsyncIsRefusedNamingIt) {
    writeScript(kGrowingBar);
    // Every program of the system but rsync.
    const std::filesystem::path bin = rootDir() / "bin";
    std::filesystem::create_directories(bin);
    // Builds a folder of links to stand in for the whole path. A name already linked from the
    // first folder is passed over in the second, which on many systems is the same folder under
    // another name.
    for (const char* folder : {"/usr/bin", "/bin"}) {
        // Takes up failures to open a folder or make a link, so that one odd entry does not end
        // the test with an exception.
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.path().filename() != "rsync" && !std::filesystem::exists(bin / entry.path().filename()))
                std::filesystem::create_symlink(entry.path(), bin / entry.path().filename(), error);
    }
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the script reads it.
    std::ofstream(rootDir() / "logins") << "1/localhost\n";
    // The path is replaced and not extended: with the system's folders still on it, rsync would be
    // found again. The script itself is given by its full path.
    const PlayerRun run = runProgram("env", {"PATH=" + bin.string(), scriptPath(), showDir().string(),
                                             (rootDir() / "out").string(), "--fps", "4", "--frames", "8",
                                             "--sshlogin", (rootDir() / "logins").string()});
    // Status 2 is for a run refused before it starts, as with bad ranges. A range that fails while
    // rendering gives 1.
    EXPECT_EQ(run.exitStatus, 2) << describe(run);
    EXPECT_NE(run.lastErrorLine().find("--sshlogin needs rsync"), std::string::npos) << describe(run);
    EXPECT_NE(run.lastErrorLine().find("Debian package rsync"), std::string::npos) << describe(run);
}

// Ctrl+C reaches every process of the terminal's group: the run says it was
// interrupted, with the players' own status, and leaves no range behind.
TEST_F(FrameRange, CtrlCSaysInterrupted) {
    // A show without end, asked for far more frames than it can finish, is sure to be running when
    // the signal comes.
    writeScript("while (1) {\n  warpper.clear(1, 1);\n  warpper.flip();\n}\n");
    const std::filesystem::path out = rootDir() / "out";
    std::vector<std::string> words = {scriptPath(), showDir().string(), out.string(), "--fps", "30", "--frames",
                                      "100000000", "--jobs", "2", "--player", VKPLAYER_BIN};
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change from here until the spawn.
    for (std::string& word : words) argv.push_back(word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);  // a group of its own, as a terminal's job is
    // Without this flag the group set above is ignored. The script would then stay in the test's
    // own group, and kill(-child) would not find a group to signal.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string errors = (rootDir() / "interrupted.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    // posix_spawn returns the error number itself, hence the comparison with 0. It searches no
    // path, which suits the full path in words[0].
    ASSERT_EQ(posix_spawn(&child, words[0].c_str(), &actions, &attributes, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits until the first range has written five frames, so that the interrupt meets players at
    // work. After 30 s the signal is sent regardless, and the checks below decide.
    while (capturedIn(out / "range-1") < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A negative number addresses the whole process group, so the script and the players it
    // started get the signal together, and the test does not.
    kill(-child, SIGINT);
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // With WNOHANG waitpid returns 0 while the script still runs. Once it has ended, the same call
    // collects it and fills in status.
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (std::chrono::steady_clock::now() >= limit) {
        // Kills the players along with the script, since the show would otherwise go on for ever,
        // then collects the script so that no zombie is left.
        kill(-child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "render-parallel did not end after Ctrl+C";
    }
    // 130 is 128 plus 2, the number of SIGINT. The script has to exit with it by itself: death by
    // the signal would fail WIFEXITED.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    std::ifstream said(errors);
    const std::string text((std::istreambuf_iterator<char>(said)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("render-parallel: interrupted; nothing was joined\n"), std::string::npos) << text;
    EXPECT_TRUE(rangeFolders(out).empty()) << ::testing::PrintToString(rangeFolders(out));
}

TEST_F(FrameRange, RenderParallelRefusesBadRanges) {
    writeScript(kGrowingBar);
    const std::string out = (rootDir() / "out").string();
    // Each row is wrong in one place. The first shows that --frames cannot be left out, and the
    // last that a recording's extension is checked before anything is rendered.
    const std::vector<std::vector<std::string>> bad = {
        {"--fps", "30"},
        {"--fps", "30", "--frames", "0"},
        {"--fps", "0", "--frames", "10"},
        {"--fps", "30", "--frames", "10", "--jobs", "0"},
        {"--fps", "30", "--frames", "10", "--size", "800"},
        {"--fps", "30", "--frames", "10", "--record", "show.avi"},
    };
    for (const auto& options : bad) {
        std::vector<std::string> arguments = {showDir().string(), out};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const PlayerRun run = runProgram(scriptPath(), arguments);
        EXPECT_EQ(run.exitStatus, 2) << describe(run);
        EXPECT_NE(run.lastErrorLine().find("render-parallel"), std::string::npos) << run.errorOutput;
    }
}

// A video that is there already is refused before a frame is rendered, and
// left as it was; --overwrite replaces it, as the player's --record does.
TEST_F(FrameRange, AnExistingRecordingIsReplacedOnlyWithOverwrite) {
    writeScript(kGrowingBar);
    const std::filesystem::path video = rootDir() / "joined.mkv", out = rootDir() / "out";
    // Three bytes with no line end, so the size checked below tells whether the file was touched.
    std::ofstream(video) << "old";
    const std::vector<std::string> arguments = {showDir().string(), out.string(), "--fps", "4", "--frames", "8",
                                                "--jobs", "2", "--player", VKPLAYER_BIN, "--record", video.string()};
    const PlayerRun refused = runProgram(scriptPath(), arguments);
    EXPECT_EQ(refused.exitStatus, 2) << describe(refused);
    EXPECT_EQ(refused.lastErrorLine(), "render-parallel: '" + video.string() + "' exists: --overwrite replaces it");
    // Holds whether the output folder was made and left empty or never made.
    EXPECT_EQ(capturedIn(out), 0);
    EXPECT_EQ(std::filesystem::file_size(video), 3u);

    // A copy with one word more, so that the flag alone accounts for the different outcome.
    std::vector<std::string> replacing = arguments;
    replacing.push_back("--overwrite");
    const PlayerRun replaced = runProgram(scriptPath(), replacing);
    ASSERT_EQ(replaced.exitStatus, 0) << describe(replaced);
    // -count_frames makes the probe decode the streams and count what it gets, so the number does
    // not rest on what the file's header claims.
    const PlayerRun probe =
        runProgram("ffprobe", {"-v", "error", "-count_frames", "-show_entries", "stream=nb_read_frames", "-of",
                               "csv=p=0", video.string()});
    ASSERT_EQ(probe.exitStatus, 0) << describe(probe);
    std::ifstream printed(rootDir() / "stdout.txt");
    const std::string streams((std::istreambuf_iterator<char>(printed)), std::istreambuf_iterator<char>());
    // Only the first line is compared, the picture's 8 frames. The sound has a count of its own on
    // the next line, which depends on how its codec cuts blocks.
    EXPECT_EQ(streams.substr(0, 2), "8\n") << streams;
}

}  // namespace
