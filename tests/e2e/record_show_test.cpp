// Recording a show with the real player: the file read back through
// libavformat, its frames against the PNG capture of the same run, its sound
// track against the show time of the script's music calls, and files left
// behind by a script error, a failed write and the signals that end a run.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "app/app_messages.h"
#include "player_fixture.h"
#include "support/media_reader.h"

// Passed to posix_spawn() so that the player inherits the environment of the test.
extern char** environ;

namespace e2e {
namespace {

using test_support::MediaContents;
using test_support::readMedia;

constexpr int kRate = 44100;
constexpr int kFps = 30;
// 44100 / 30 = 1470 without remainder, so each frame starts on a whole sample and the tests can
// ask for exact counts. A rate such as 24 would lose half a sample per frame here.
constexpr int kSamplesPerFrame = kRate / kFps;

// Frames that differ from each other: a bar growing with the frame count and
// the show time in text. The music starts after `musicAt` frames.
std::string barScript(int frames, int musicAt, const std::string& ending = "") {
    // The music calls come before the drawing of pass musicAt, thus after exactly musicAt flips; 0
    // starts the music before the first frame. The bar is full at the fortieth frame, more than
    // any caller plays. ending runs after the last flip, so an error in it comes when all the
    // frames have been shown.
    return "int n = 0;\n"
           "warpper.initSound();\n"
           "while (n < " + std::to_string(frames) + ") {\n"
           "  if (n == " + std::to_string(musicAt) + ") {\n"
           "    warpper.createStream(\"tone.wav\");\n"
           "    warpper.playStream();\n"
           "  }\n"
           "  warpper.clear(1, 1);\n"
           "  warpper.drawRectangle(0, 0, (n + 1) / 40, 1, 1, 0.5, 0.25, 1);\n"
           "  warpper.setTextPos(0.1, 0.5);\n"
           "  warpper.printf(\"%.0f\", timer.getTime());\n"
           "  warpper.flip();\n"
           "  n = n + 1;\n"
           "}\n" + ending;
}

class RecordShow : public ShowTest {
protected:
    // The base constructor has already made the show folder. The scripts here load tone.wav by
    // name, so it must exist before the test body plays them.
    RecordShow() { test_support::writeToneWav(showPath("tone.wav"), 3.0); }
    // The file lies beside the show and capture folders, so clearCapture() leaves it alone and a
    // test can compare recordings of several runs.
    std::string recording(const std::string& name = "show.mkv") const { return (rootDir() / name).string(); }

    // The recorded frame against the captured PNG of the same number, in RGB.
    void expectSameAsCapture(const MediaContents& media, int number) const {
        const Frame captured = frame(number);
        Frame recorded;
        recorded.width = media.width;
        recorded.height = media.height;
        // Numbers count from 1 as in the PNG names, while the vector counts from 0. at() throws
        // when the recording is too short, which gtest reports as a failure.
        recorded.pixels = media.frames.at(static_cast<std::size_t>(number - 1));
        EXPECT_TRUE(sameFrame(recorded, captured)) << "frame " << number;
    }
};

// One run writes both the recording and the capture, so each can be checked against the other. 30
// frames at 30 per second make one second, or 44100 samples, and the music begins at sample 10 *
// 1470 = 14700.
TEST_F(RecordShow, MkvHoldsEveryFrameAsCapturedAndTheMusicFromItsShowTime) {
    constexpr int kFrames = 30, kMusicAt = 10;
    writeScript(barScript(kFrames, kMusicAt));
    const PlayerRun run = play({"--fps", "30", "--record", recording()});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);

    const MediaContents media = readMedia(recording());
    ASSERT_TRUE(media.opened);
    EXPECT_EQ(media.videoStreams, 1);
    EXPECT_EQ(media.audioStreams, 1);
    // FFV1 and FLAC are lossless, which is what allows pixels and samples to be compared for
    // equality below.
    EXPECT_EQ(media.videoCodec, "ffv1");
    EXPECT_EQ(media.audioCodec, "flac");
    EXPECT_EQ(media.width, kFrameWidth);
    EXPECT_EQ(media.frameRate, kFps);
    ASSERT_EQ(media.frames.size(), static_cast<std::size_t>(kFrames));
    EXPECT_NEAR(media.durationSeconds, 1.0, 0.01);
    // The first, a middle and the last frame: 1, 15 and 30.
    for (int number : {1, kFrames / 2, kFrames}) expectSameAsCapture(media, number);

    // Silent to the sample at which the script started the music, sound from there to the end.
    EXPECT_EQ(media.sampleRate, kRate);
    ASSERT_EQ(media.sampleFrames(), static_cast<std::size_t>(kFrames * kSamplesPerFrame));
    EXPECT_EQ(media.firstSound(), static_cast<std::size_t>(kMusicAt * kSamplesPerFrame));
    // No gap is allowed: the frames with sound must be as many as all those left after the first
    // one.
    EXPECT_EQ(media.soundFramesFrom(media.firstSound()), media.sampleFrames() - media.firstSound());

    // The capture's audio.wav is the same track.
    const MediaContents wav = readMedia((captureDir() / "audio.wav").string());
    EXPECT_EQ(wav.videoStreams, 0);
    EXPECT_EQ(wav.samples, media.samples);
}

// On a machine without a sound output the show plays silently, and the
// warning says what the recording still holds: the show's sound, to the sample.
TEST_F(RecordShow, WithoutASoundOutputTheRecordingStillHasTheSound) {
    constexpr int kFrames = 20, kMusicAt = 5;
    writeScript(barScript(kFrames, kMusicAt));
    const char* kept = std::getenv("SDL_AUDIODRIVER");
    const std::string driver = kept ? kept : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    const PlayerRun run = runPlayer({"--headless", "--fps", "30", "--record", recording(), showDir().string()});
    if (kept) {
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_NE(run.errorOutput.find("; the show plays silently, and its recording still has the show's sound\n"),
              std::string::npos)
        << run.errorOutput;
    const MediaContents media = readMedia(recording());
    ASSERT_EQ(media.sampleFrames(), static_cast<std::size_t>(kFrames * kSamplesPerFrame));
    EXPECT_EQ(media.firstSound(), static_cast<std::size_t>(kMusicAt * kSamplesPerFrame));
}

// A range of the show: its frames as a whole run draws them, and the music
// heard as it sounds from the range's first frame on.
TEST_F(RecordShow, ARangeStartsItsSoundWhereItsFirstFrameIs) {
    // The music starts after 5 frames, so it is already playing when the range opens at frame 11.
    constexpr int kFirst = 11, kLast = 20, kMusicAt = 5;
    writeScript(barScript(kLast, kMusicAt));
    PlayerRun run = play({"--fps", "30", "--record", recording("whole.mkv")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    // Only the numbered frames and audio.wav go; whole.mkv is in the root folder and is needed
    // below.
    clearCapture();
    run = play({"--fps", "30", "--from-frame", std::to_string(kFirst), "--record", recording("range.mkv")});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);

    const MediaContents whole = readMedia(recording("whole.mkv"));
    const MediaContents range = readMedia(recording("range.mkv"));
    // Both ends belong to the range: 20 - 11 + 1 = 10 frames.
    ASSERT_EQ(range.frames.size(), static_cast<std::size_t>(kLast - kFirst + 1));
    EXPECT_EQ(range.frames.front(), whole.frames.at(kFirst - 1));
    EXPECT_EQ(range.frames.back(), whole.frames.back());
    // The samples of the two channels are interleaved, hence the factor 2: ten skipped frames are
    // 2 * 10 * 1470 = 29400 values.
    const auto skipped = static_cast<std::ptrdiff_t>(2 * (kFirst - 1) * kSamplesPerFrame);
    EXPECT_EQ(range.samples, std::vector<std::int16_t>(whole.samples.begin() + skipped, whole.samples.end()));
    // audio.wav beside the numbered frames runs from the show's start, as their numbers do.
    EXPECT_EQ(readMedia((captureDir() / "audio.wav").string()).samples, whole.samples);
}

// A range past the show's end writes no frame and says so in one line; the
// capture's audio.wav still holds the whole show's sound, as the range that
// holds a show's last frame always writes it.
TEST_F(RecordShow, ARangePastTheEndSaysSoAndStillWritesTheWholeSoundTrack) {
    constexpr int kFrames = 10, kMusicAt = 2;
    writeScript(barScript(kFrames, kMusicAt));
    const PlayerRun run = play({"--fps", "30", "--from-frame", "20", "--record", recording()});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput,
              "vkplayer: warning: the show ends after 10 frames: from frame 20 on there is none to write\n");
    EXPECT_EQ(capturedFrames(), 0);
    EXPECT_FALSE(std::filesystem::exists(recording()));
    const MediaContents wav = readMedia((captureDir() / "audio.wav").string());
    ASSERT_EQ(wav.sampleFrames(), static_cast<std::size_t>(kFrames * kSamplesPerFrame));
    EXPECT_EQ(wav.firstSound(), static_cast<std::size_t>(kMusicAt * kSamplesPerFrame));
    EXPECT_EQ(wav.soundFramesFrom(wav.firstSound()), wav.sampleFrames() - wav.firstSound());
}

// A recording never replaces a file unless asked to, as a capture never
// writes over numbered frames.
TEST_F(RecordShow, RecordRefusesAnExistingFileUnlessOverwritten) {
    writeScript(barScript(3, 0));
    std::ofstream(recording()) << "old";
    PlayerRun run = runPlayer({"--headless", "--mute", "--fps", "30", "--record", recording(), showDir().string()});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(),
              "Error critico: La grabacion '" + recording() + "' ya existe: --overwrite la reemplaza.");
    std::ifstream kept(recording());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "old");

    run = play({"--fps", "30", "--record", recording()});  // with --overwrite
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(readMedia(recording(), false).frames.size(), 3u);
}

TEST_F(RecordShow, EachContainerHasItsCodecsAtAnySize) {
    struct Case {
        const char* file;
        const char* size;
        const char* coded;
        const char* video;
        const char* audio;
        int rate;
    };
    // H.264's 4:2:0 takes even sides: an odd one gets a column or row more.
    const Case cases[] = {{"show.mp4", "161x121", "162x122", "h264", "aac", 44100},
                          {"show.webm", "320x200", "320x200", "vp9", "opus", 48000},
                          {"show.webm", "161x121", "161x121", "vp9", "opus", 48000}};
    writeScript(barScript(12, 0));
    for (const Case& c : cases) {
        clearCapture();
        const PlayerRun run = play({"--fps", "30", "--size", c.size, "--record", recording(c.file)});
        ASSERT_EQ(run.exitStatus, 0) << c.file << ": " << describe(run);
        const MediaContents media = readMedia(recording(c.file), false);
        EXPECT_EQ(media.videoCodec.substr(0, 4), c.video) << c.file;
        EXPECT_NE(media.audioCodec.find(c.audio), std::string::npos) << c.file << ": " << media.audioCodec;
        EXPECT_EQ(std::to_string(media.width) + "x" + std::to_string(media.height), c.coded) << c.file;
        EXPECT_EQ(media.frames.size(), 12u) << c.file;
        EXPECT_EQ(media.sampleRate, c.rate) << c.file;
        EXPECT_GT(media.soundFramesFrom(0), 0u) << c.file;
    }
}

// The lossless encoder's slices follow the size: the sizes where a fixed
// slice count failed or lost pixels record every pixel as captured.
TEST_F(RecordShow, EverySizeRecordsLosslesslyAsCaptured) {
    writeScript(barScript(2, 0));
    for (const char* size : {"1x1", "2x1", "2x2", "640x2", "2x480", "16384x1"}) {
        clearCapture();
        const PlayerRun run = play({"--fps", "30", "--samples", "0", "--size", size, "--record", recording()});
        ASSERT_EQ(run.exitStatus, 0) << size << ": " << describe(run);
        const MediaContents media = readMedia(recording());
        ASSERT_EQ(media.frames.size(), 2u) << size;
        expectSameAsCapture(media, 1);
        expectSameAsCapture(media, 2);
    }
}

// A size no encoder can take (FFmpeg's pictures hold fewer samples) ends the
// run with one line naming the file, the encoder and the library's reason; a
// rate no recording can hold is refused with the command line.
TEST_F(RecordShow, AnEncoderThatCannotOpenEndsTheRunNamingFileAndCodec) {
    writeScript(barScript(2, 0));
    for (const char* size : {"16384x16384"}) {
        const PlayerRun run = runPlayer({"--headless", "--mute", "--samples", "0", "--fps", "30", "--size", size,
                                         "--record", recording(), showDir().string()});
        EXPECT_EQ(run.exitStatus, 255) << size << ": " << describe(run);
        const std::string opening = "Error critico: Error creando la grabacion '" + recording() + "': ffv1: ";
        EXPECT_EQ(run.lastErrorLine().rfind(opening, 0), 0u) << size << ": " << describe(run);
        EXPECT_GT(run.lastErrorLine().size(), opening.size() + 1) << size << ": the reason is missing";
        EXPECT_EQ(run.errorOutput.find('\n'), run.errorOutput.size() - 1) << size << ": " << describe(run);
    }
    for (const char* file : {"show.mkv", "show.mp4", "show.webm"}) {
        const PlayerRun run =
            runPlayer({"--headless", "--mute", "--fps", "1e-5", "--record", recording(file), showDir().string()});
        EXPECT_EQ(run.exitStatus, 2) << file << ": " << describe(run);
        EXPECT_NE(run.errorOutput.find("--fps needs"), std::string::npos) << describe(run);
        EXPECT_FALSE(std::filesystem::exists(recording(file))) << file;
    }
}

TEST_F(RecordShow, WithoutFpsTheShowClockRunsAtSixtyAndSaysSo) {
    writeScript(barScript(6, 0));
    const PlayerRun run = runPlayer({"--headless", "--mute", "--record", recording(), showDir().string()});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_NE(run.errorOutput.find("--record without --fps records at 60 frames per second"), std::string::npos)
        << run.errorOutput;
    const MediaContents media = readMedia(recording(), false);
    EXPECT_EQ(media.frameRate, 60);
    EXPECT_EQ(media.frames.size(), 6u);
    EXPECT_EQ(media.sampleFrames(), static_cast<std::size_t>(6 * kRate / 60));
}

TEST_F(RecordShow, AScriptErrorLeavesAFileReadableToItsLastFrame) {
    // The unknown call stands after the loop, so seven frames have been flipped when the script
    // fails.
    writeScript(barScript(7, 2, "warpper.noExiste();\n"));
    const PlayerRun run = play({"--fps", "30", "--record", recording()});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_NE(run.lastErrorLine().find("noExiste"), std::string::npos) << describe(run);
    const MediaContents media = readMedia(recording());
    ASSERT_EQ(media.frames.size(), 7u);
    expectSameAsCapture(media, 7);
    // The sound must reach the end of the last frame as well: 7 * 1470 = 10290 samples.
    EXPECT_EQ(media.sampleFrames(), static_cast<std::size_t>(7 * kSamplesPerFrame));
}

// Writes to /dev/full fail as they do on a full disk.
TEST_F(RecordShow, AFailedWriteEndsTheShowNamingTheFile) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    writeScript(barScript(20, 0));
    // The link gives the device a name ending in .mkv, since the recordings here get their
    // container from the file name. The error must name this link.
    std::filesystem::create_symlink("/dev/full", recording("full.mkv"));
    PlayerRun run = play({"--fps", "30", "--record", recording("full.mkv")});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_NE(run.lastErrorLine().find(recording("full.mkv")), std::string::npos) << describe(run);

    // A folder where frame 3 should go cannot be written over, and is no frame.
    clearCapture();
    // The inner folder keeps the outer one from being empty, so a plain remove cannot clear it out
    // of the way, even with the --overwrite that play() passes.
    std::filesystem::create_directories(captureDir() / "000003.png" / "inside");
    run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(),
              "Error critico: Error escribiendo la captura '" + (captureDir() / "000003.png").string() + "'.");
}

// A show that runs until it is stopped, for the signals.
constexpr const char* kEndlessScript =
    "warpper.initSound();\n"
    "warpper.createStream(\"tone.wav\");\n"
    "warpper.playStream();\n"
    "while (1) {\n"
    "  warpper.clear(1, 1);\n"
    "  warpper.printf(\"%.0f\", timer.getTime());\n"
    "  warpper.flip();\n"
    "}\n";

// Returns as soon as the player is started, unlike runProgram(), so that the test can signal it
// while it runs. The caller must wait for the process itself; -1 means that it did not start.
pid_t startPlayer(const std::vector<std::string>& arguments, const std::filesystem::path& errors) {
    std::vector<std::string> words = {VKPLAYER_BIN};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard error goes to a file; standard output stays that of the test.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = -1;
    // After a failed spawn the value left in child is unspecified, so it is set to -1 again.
    if (posix_spawn(&child, VKPLAYER_BIN, &actions, nullptr, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

// The exit status, or -1 when the player had to be killed or died of a signal.
int waitWithin(pid_t child, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // 0 means that the child is still running.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A status such as 143 can therefore come only from a player that caught the signal and exited
    // by itself; one killed by it gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RecordShow, SignalsEndTheRunAtOnceAndFinishTheRecording) {
    const struct {
        int signal;
        int status;
    } cases[] = {{SIGTERM, 143}, {SIGINT, 130}};
    writeScript(kEndlessScript);
    for (const auto& c : cases) {
        clearCapture();
        const pid_t player = startPlayer({"--headless", "--mute", "--fps", "30", "--overwrite", "--capture", captureDir().string(),
                                          "--record", recording(), showDir().string()},
                                         rootDir() / "stderr.txt");
        ASSERT_GT(player, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (capturedFrames() < 8 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        kill(player, c.signal);
        EXPECT_EQ(waitWithin(player, std::chrono::seconds(10)), c.status) << "signal " << c.signal;

        const MediaContents media = readMedia(recording());
        ASSERT_TRUE(media.opened) << "signal " << c.signal;
        const int frames = capturedFrames();
        ASSERT_GE(frames, 8);
        ASSERT_EQ(media.frames.size(), static_cast<std::size_t>(frames)) << "signal " << c.signal;
        expectSameAsCapture(media, frames);
        EXPECT_EQ(media.sampleFrames(), static_cast<std::size_t>(frames) * kSamplesPerFrame);
        EXPECT_EQ(readMedia((captureDir() / "audio.wav").string()).samples, media.samples);
    }
}

// The music is swapped for a named pipe after the script opened it and
// before it plays it: the sound track is the file that was opened, nothing
// waits on the pipe, and SIGTERM ends the run with the files finished. The
// script plays on the wall clock, so the swap lands before its playStream.
TEST_F(RecordShow, MusicSwappedForAPipeBeforeItPlaysIsTheFileOpenedAndSigtermEndsTheRun) {
    writeScript("warpper.initSound();\n"
                "warpper.createStream(\"tone.wav\");\n"
                "timer.start();\n"
                "while (timer.getTime() < 1500) {\n"
                "  warpper.clear(1, 1);\n"
                "  warpper.flip();\n"
                "}\n"
                "warpper.playStream();\n"
                "while (1) {\n"
                "  warpper.clear(1, 1);\n"
                "  warpper.flip();\n"
                "}\n");
    const pid_t player = startPlayer({"--headless", "--mute", "--size", "64x48", "--capture", captureDir().string(),
                                      showDir().string()},
                                     rootDir() / "stderr.txt");
    ASSERT_GT(player, 0);
    const auto started = std::chrono::steady_clock::now();
    while (capturedFrames() < 1 && std::chrono::steady_clock::now() < started + std::chrono::seconds(30))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(unlink(showPath("tone.wav").c_str()), 0);
    ASSERT_EQ(mkfifo(showPath("tone.wav").c_str(), 0600), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // past the script's playStream
    kill(player, SIGTERM);
    EXPECT_EQ(waitWithin(player, std::chrono::seconds(5)), 143);

    const MediaContents wav = readMedia((captureDir() / "audio.wav").string());
    ASSERT_TRUE(wav.opened);
    EXPECT_GT(wav.soundFramesFrom(0), 0u) << "the music opened before the swap is not in the sound track";
    EXPECT_GE(wav.firstSound(), static_cast<std::size_t>(kRate)) << "the music sounds before the script played it";
}

// The recording is a named pipe no one reads: opening it blocks the show's
// thread for good, and SIGTERM still ends the run.
TEST_F(RecordShow, SigtermEndsARunBlockedOpeningItsRecording) {
    writeScript(kEndlessScript);
    ASSERT_EQ(mkfifo(recording("pipe.mkv").c_str(), 0600), 0);
    const pid_t player = startPlayer({"--headless", "--mute", "--fps", "30", "--overwrite", "--record",
                                      recording("pipe.mkv"), showDir().string()},
                                     rootDir() / "stderr.txt");
    ASSERT_GT(player, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    kill(player, SIGTERM);
    EXPECT_EQ(waitWithin(player, std::chrono::seconds(5)), 143);
}

// A signal leaves little time: an MP4 is finished as it was written, in
// fragments, every frame in it, with no rewritten copy left half-made.
TEST_F(RecordShow, ASignalLeavesAnMpFourWholeInItsFragments) {
    writeScript(kEndlessScript);
    const std::string file = recording("signalled.mp4");
    const pid_t player = startPlayer({"--headless", "--mute", "--fps", "30", "--overwrite", "--capture",
                                      captureDir().string(), "--record", file, showDir().string()},
                                     rootDir() / "stderr.txt");
    ASSERT_GT(player, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (capturedFrames() < 8 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    kill(player, SIGTERM);
    EXPECT_EQ(waitWithin(player, std::chrono::seconds(10)), 143);
    const MediaContents media = readMedia(file);
    ASSERT_TRUE(media.opened);
    EXPECT_EQ(media.frames.size(), static_cast<std::size_t>(capturedFrames()));
    EXPECT_EQ(media.pixelFormat, "yuv420p");
    EXPECT_FALSE(std::filesystem::exists(file + ".index-at-front"));
}

TEST_F(RecordShow, CaptureRefusesAFolderWithNumberedFramesUnlessOverwritten) {
    writeScript(barScript(3, 0));
    // 12.png lacks the six digits but is still among the three that the message counts; notes.txt
    // is not.
    for (const char* old : {"000001.png", "000007.png", "12.png"}) std::ofstream(captureDir() / old) << "old";
    std::ofstream(captureDir() / "notes.txt") << "kept";
    const std::vector<std::string> capture = {"--headless", "--mute", "--fps", "30", "--capture",
                                              captureDir().string(), showDir().string()};
    PlayerRun run = runPlayer(capture);
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(), "Error critico: La carpeta '" + captureDir().string() +
                                       "' ya tiene 3 fotogramas numerados: --overwrite los borra antes de capturar.");

    run = play({"--fps", "30"});  // with --overwrite
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    // The three frames are the new ones, so 12.png has gone together with 000007.png.
    EXPECT_EQ(capturedFrames(), 3);
    EXPECT_FALSE(std::filesystem::exists(captureDir() / "000007.png"));
    EXPECT_TRUE(std::filesystem::exists(captureDir() / "notes.txt"));
    // 000001.png held the text "old" before; that it decodes now shows that it was written anew.
    EXPECT_EQ(frame(1).width, kFrameWidth);
}

// The player alone in a folder of its own, its media module not beside it:
// a show that writes no file plays, and each output that writes one ends the
// run before the show starts, naming the module it looked for.
TEST_F(RecordShow, WithoutItsMediaModuleOnlyTheOutputsFail) {
    writeScript(barScript(2, 0));
    const std::filesystem::path alone = rootDir() / "alone";
    std::filesystem::create_directories(alone);
    const std::filesystem::path player = alone / "vkplayer";
    // The copy keeps the file's permissions, so it can be run from its new folder.
    std::filesystem::copy_file(VKPLAYER_BIN, player);
    // The text stops at the colon because the reason after it comes from loading the module and is
    // not checked.
    const std::string moduleNamed =
        "Error critico: Error cargando el modulo de grabacion '" + (alone / "vkplayer-media.so").string() + "': ";
    const struct {
        const char* name;
        std::vector<std::string> output;
        bool fails;
    } cases[] = {
        {"no output", {}, false},
        {"recording", {"--record", recording()}, true},
        {"capture", {"--capture", captureDir().string()}, true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {"--headless", "--mute", "--fps", "30"};
        arguments.insert(arguments.end(), c.output.begin(), c.output.end());
        arguments.push_back(showDir().string());
        // The path has slashes, so this copy is started and the PATH is not searched.
        const PlayerRun run = runProgram(player.string(), arguments);
        if (!c.fails) {
            EXPECT_EQ(run.exitStatus, 0) << c.name << ": " << describe(run);
            continue;
        }
        EXPECT_EQ(run.exitStatus, 255) << c.name << ": " << describe(run);
        // rfind() from position 0 can match only at the start, so this asks whether the line
        // begins with moduleNamed.
        EXPECT_EQ(run.lastErrorLine().rfind(moduleNamed, 0), 0u) << c.name << ": " << describe(run);
        // The first line end must also be the last character, so the error is the only line
        // written. Empty output would pass here but fails the check before.
        EXPECT_EQ(run.errorOutput.find('\n'), run.errorOutput.size() - 1) << c.name << ": " << describe(run);
    }
    // These checks come after all the cases: neither failed run may leave even an empty file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(recording()));
    EXPECT_EQ(capturedFrames(), 0);
    EXPECT_FALSE(std::filesystem::exists(captureDir() / "audio.wav"));
}

TEST_F(RecordShow, CaptureOnTheWallClockIsWarnedAbout) {
    writeScript(barScript(2, 0));
    // Without options play() still captures, but no --fps sets the show clock.
    PlayerRun run = play({});
    ASSERT_EQ(run.exitStatus, 0) << describe(run);
    // The whole of standard error is compared, so any further warning fails the test; with --fps
    // below it must be empty.
    EXPECT_EQ(run.errorOutput, "vkplayer: warning: " + std::string(app::kWallClockCaptureNote) + "\n");
    clearCapture();
    run = play({"--fps", "30"});
    EXPECT_EQ(run.errorOutput, "");
}

}  // namespace
}  // namespace e2e
