// The music stream on real files through SDL2_mixer, on the silent output:
// the files are opened and decoded as with sound.
#include "sound/music_stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "base/error.h"
#include "platform/audio.h"
#include "support/raised_text.h"
#include "support/test_data.h"

namespace {

using sound::MusicPlayer;

const std::filesystem::path kAudioDir = test_support::testDataPath("audio");

using test_support::raisedText;

// Waits (at most a few seconds) for the mixer's thread to get somewhere; the
// result is whether it did, never how long it took.
bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tried before the clock, so one that already holds returns at once; after
    // that it is polled every 5 ms for up to 5 seconds.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

std::string audioFile(const char* name) { return (kAudioDir / name).string(); }

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        VK_REQUIRE_TEST_DATA("audio/raylib_target.ogg");
        // mkdtemp replaces the six X's in place, so it needs the writable buffer of pattern, which
        // afterwards holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "vk_sound_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override {
        // Stops what the test left playing before the folder goes. The two checks below read the
        // platform's own state, so they also catch output or music kept by a player local to a
        // test, already destroyed by now.
        player_.freeSound();
        // googletest runs TearDown even after a fatal failure in SetUp, and folder_ is then still
        // empty.
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
        EXPECT_FALSE(platform::audioIsOpen());
        EXPECT_EQ(platform::audioOpenMusicCount(), 0);
    }
    std::string write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is handed to the caller.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return (folder_ / name).string();
    }

    MusicPlayer player_{sound::kMutedOutput};
    std::filesystem::path folder_;
};

TEST_F(MusicTest, MixerDecodesEveryFormatOfTheShows) {
    player_.initSound();
    std::vector<std::string> decoders = platform::audioMusicDecoders();
    auto has = [&](const char* name) { return std::find(decoders.begin(), decoders.end(), name) != decoders.end(); };
    EXPECT_TRUE(has("OGG"));
    EXPECT_TRUE(has("WAVE"));
    EXPECT_TRUE(has("FLAC"));
    EXPECT_TRUE(has("MP3") || has("MPG123"));
}

struct MusicFileCase {
    const char* file;
    double seconds;  // length of the sound, from the files' description
};

// googletest finds this by argument lookup and uses it to show the parameter; without it a failure
// would print the struct's raw bytes.
void PrintTo(const MusicFileCase& c, std::ostream* out) { *out << c.file; }

class MusicFileTest : public MusicTest, public ::testing::WithParamInterface<MusicFileCase> {};

TEST_P(MusicFileTest, OpensPlaysAndDecodesOnTheSilentOutput) {
    const MusicFileCase& c = GetParam();
    player_.initSound();
    EXPECT_EQ(platform::audioDriverName(), "dummy");
    player_.createStream(audioFile(c.file));
    ASSERT_TRUE(player_.hasStream());
    EXPECT_NEAR(platform::audioMusicDuration(player_.stream()), c.seconds, 0.2);
    player_.playStream();
    // Playback runs on the mixer's thread, so the position may still be 0 right after playStream;
    // a position above 0 shows that sound was consumed.
    EXPECT_TRUE(eventually([&] { return platform::audioMusicPosition(player_.stream()) > 0.0; }));
}

INSTANTIATE_TEST_SUITE_P(Files, MusicFileTest,
                         ::testing::Values(MusicFileCase{"raylib_target.ogg", 2.0},
                                           MusicFileCase{"freedesktop_complete.oga", 1.09},
                                           MusicFileCase{"raylib_target.flac", 2.0},
                                           MusicFileCase{"pygame_house_lo.mp3", 7.2},
                                           MusicFileCase{"raylib_country_first30s.mp3", 29.99},
                                           MusicFileCase{"cpython_pluck-pcm16.wav", 0.30}),
                         [](const auto& testCase) {
                             // Test names may hold letters, digits and underscores and must
                             // differ. Keeping the extension does that: raylib_target.ogg becomes
                             // raylib_target_ogg and the FLAC file raylib_target_flac.
                             std::string name = testCase.param.file;
                             std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return name;
                         });

TEST_F(MusicTest, FileThatCannotBeAStreamIsNotFound) {
    player_.initSound();
    std::filesystem::create_directory(folder_ / "folder.ogg");
    std::string noise(3000, '\0');
    // Fills the file with scattered bytes that are the same on each run: bits 13 to 20 of the
    // product, so byte 0 is 0x00 and byte 1 is 0xBB.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::vector<std::string> names = {
        (folder_ / "missing.ogg").string(), write("text.ogg", "not a sound at all\n"), write("noise.mp3", noise),
        write("empty.wav", ""), (folder_ / "folder.ogg").string()};
    for (const std::string& name : names) {
        EXPECT_EQ(raisedText([&] { player_.createStream(name); }), "Error '" + name + "' no encontrado.") << name;
        EXPECT_FALSE(player_.hasStream());
    }
}

TEST_F(MusicTest, PlayWithoutAStreamDoesNothing) {
    player_.initSound();
    EXPECT_EQ(raisedText([&] { player_.playStream(); }), test_support::kNothingRaised);
    EXPECT_FALSE(platform::audioMusicPlaying());
}

TEST_F(MusicTest, SecondStreamStopsAndFreesTheFirst) {
    player_.initSound();
    player_.createStream(audioFile("raylib_country_first30s.mp3"));
    player_.playStream();
    // Without this wait the check after the second createStream could pass merely because the
    // first file had not started yet.
    ASSERT_TRUE(eventually([] { return platform::audioMusicPlaying(); }));
    player_.createStream(audioFile("raylib_target.ogg"));
    EXPECT_FALSE(platform::audioMusicPlaying());
    EXPECT_EQ(platform::audioOpenMusicCount(), 1);
    player_.playStream();
    EXPECT_TRUE(eventually([] { return platform::audioMusicPlaying(); }));
    EXPECT_NEAR(platform::audioMusicDuration(player_.stream()), 2.0, 0.2);
}

TEST_F(MusicTest, FailedSecondStreamLeavesNoStream) {
    player_.initSound();
    player_.createStream(audioFile("raylib_target.ogg"));
    player_.playStream();
    // The old stream was started above and is given up even though its replacement fails, which
    // the count of 0 confirms.
    EXPECT_EQ(raisedText([&] { player_.createStream("gone.mp3"); }), "Error 'gone.mp3' no encontrado.");
    EXPECT_FALSE(player_.hasStream());
    EXPECT_EQ(platform::audioOpenMusicCount(), 0);
    EXPECT_EQ(raisedText([&] { player_.playStream(); }), test_support::kNothingRaised);
}

TEST_F(MusicTest, WithoutInitSoundTheSoundSystemIsNeverStarted) {
    {
        // The inner scope ends the player's life before the last check, so its destructor is
        // covered as well.
        MusicPlayer unused(sound::kMutedOutput);
        EXPECT_EQ(raisedText([&] { unused.createStream(audioFile("raylib_target.ogg")); }),
                  "Error '" + audioFile("raylib_target.ogg") + "' no encontrado.");
        unused.playStream();
        unused.freeSound();
        EXPECT_FALSE(platform::audioIsOpen());
    }
    EXPECT_FALSE(platform::audioIsOpen());
}

TEST_F(MusicTest, FreeSoundReleasesEverythingOnceAndTheSystemCanStartAgain) {
    player_.initSound();
    player_.createStream(audioFile("raylib_target.flac"));
    player_.playStream();
    player_.freeSound();
    EXPECT_FALSE(player_.soundReady());
    EXPECT_FALSE(player_.hasStream());
    EXPECT_FALSE(platform::audioIsOpen());
    EXPECT_EQ(platform::audioOpenMusicCount(), 0);
    player_.freeSound();
    player_.initSound();
    player_.createStream(audioFile("raylib_target.ogg"));
    player_.playStream();
}

TEST_F(MusicTest, SecondInitSoundFailsAsAStartedSystemAnswers) {
    player_.initSound();
    EXPECT_EQ(raisedText([&] { player_.initSound(); }), "Can't initialize digital sound system");
    EXPECT_TRUE(player_.soundReady());
}

// Sets an environment variable (a null value: removes it) for the length of a scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnvironment() {
        // A variable that did not exist before is removed again, not left set to an empty value.
        if (old_.empty()) unsetenv(name_);
        else setenv(name_, old_.c_str(), 1);
    }

private:
    const char* name_;
    std::string old_;
};

// Outputs that cannot be opened, whatever the machine: the show plays on the
// silent output, and standard error holds the one warning and nothing of the
// audio libraries' own (ALSA writes several lines per failed probe).
TEST_F(MusicTest, OutputThatCannotStartPlaysSilentlyAfterOneWarning) {
    const std::string missingConfig = "/nonexistent/vk-alsa-" + std::to_string(getpid()) + ".conf";
    // The cases fail by different routes: an output naming an unknown driver, SDL_AUDIODRIVER
    // naming one, and the alsa driver pointed at a configuration file that does not exist. A null
    // entry removes its variable, so the machine's own setting cannot interfere.
    struct Case {
        const char* output;
        const char* driverVariable;
        const char* alsaConfig;
    } cases[] = {
        {"no-such-driver", nullptr, nullptr},
        {"", "no-such-driver", nullptr},
        {"", "alsa", missingConfig.c_str()},
    };
    for (const Case& c : cases) {
        ScopedEnvironment driver("SDL_AUDIODRIVER", c.driverVariable);
        ScopedEnvironment alsa("ALSA_CONFIG_PATH", c.alsaConfig);
        // Declared after the two guards, so it is destroyed before the environment is put back.
        MusicPlayer player(c.output);
        // Captures the process's standard error at descriptor level, so lines written by C
        // libraries are counted too; it ends before the checks report.
        testing::internal::CaptureStderr();
        const std::string result = raisedText([&] { player.initSound(); });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, test_support::kNothingRaised) << c.output;
        EXPECT_EQ(err.rfind("vkplayer: warning: no sound output can be opened (", 0), 0u) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("; the show plays silently\n"), std::string::npos) << err;
        EXPECT_EQ(platform::audioDriverName(), "dummy");
        // Falling back to silence must not hide file errors: a missing file still raises, and a
        // real one still opens.
        EXPECT_EQ(raisedText([&] { player.createStream(audioFile("missing.ogg")); }),
                  "Error '" + audioFile("missing.ogg") + "' no encontrado.");
        player.createStream(audioFile("raylib_target.ogg"));
        player.freeSound();
    }
}

TEST_F(MusicTest, MutedOutputIsSilentWhateverTheEnvironmentAsks) {
    ScopedEnvironment environment("SDL_AUDIODRIVER", "no-such-driver");
    MusicPlayer muted(sound::musicOutput(true));
    muted.initSound();
    EXPECT_EQ(platform::audioDriverName(), "dummy");
    muted.createStream(audioFile("pygame_house_lo.mp3"));
    muted.playStream();
    // muted is not freed here; its destructor has to release stream and output before TearDown
    // checks them.
    EXPECT_TRUE(eventually([&] { return platform::audioMusicPosition(muted.stream()) > 0.0; }));
}

}  // namespace

namespace {

// A show run again keeps the output open: its initSound takes it over once.
TEST(MusicForTheNextShow, ReleaseKeepsTheOutputForTheNextInitSoundOnly) {
    // The test makes its own sound file, so it needs none of the test data; the process id keeps
    // parallel runs apart.
    const std::filesystem::path wav =
        std::filesystem::temp_directory_path() / ("vk_next_show_" + std::to_string(getpid()) + ".wav");
    {
        // 0.1 s of 8 kHz mono silence.
        const std::uint32_t dataBytes = 1600;
        std::string bytes = "RIFF";
        // Appends the low count bytes of v, lowest first, as WAV wants them: put(8000, 4) gives 40
        // 1F 00 00.
        auto put = [&bytes](std::uint32_t v, int count) {
            for (int i = 0; i < count; ++i) bytes.push_back(char((v >> (8 * i)) & 0xFF));
        };
        // The RIFF size leaves out the first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
        // for the data header make 36, plus 1600 gives 1636.
        put(36 + dataBytes, 4);
        bytes += "WAVEfmt ";
        // Chunk length 16, PCM, one channel, 8000 frames and 16000 bytes a second, 2 bytes a
        // frame, 16 bits a sample; 1600 bytes at that rate last 0.1 s.
        put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(16000, 4), put(2, 2), put(16, 2);
        bytes += "data";
        put(dataBytes, 4);
        bytes.append(dataBytes, '\0');
        std::ofstream(wav, std::ios::binary) << bytes;
    }
    MusicPlayer player{sound::kMutedOutput};
    player.initSound();
    player.createStream(wav.string());
    player.playStream();
    // Unlike freeSound, this gives up the stream and the ready state but leaves the output open.
    player.releaseForNextShow();
    EXPECT_FALSE(player.soundReady());
    EXPECT_FALSE(player.hasStream());
    EXPECT_EQ(platform::audioOpenMusicCount(), 0);
    EXPECT_TRUE(platform::audioIsOpen());
    // Before its initSound the next show has no output, as a show started afresh.
    EXPECT_EQ(raisedText([&] { player.createStream(wav.string()); }),
              "Error '" + wav.string() + "' no encontrado.");

    // Succeeds although the output is already open; the repeat further down, with the player ready
    // again, is refused.
    player.initSound();
    EXPECT_TRUE(player.soundReady());
    player.createStream(wav.string());
    player.playStream();
    EXPECT_EQ(raisedText([&] { player.initSound(); }), "Can't initialize digital sound system");

    player.freeSound();
    EXPECT_FALSE(platform::audioIsOpen());
    EXPECT_EQ(platform::audioOpenMusicCount(), 0);
    std::filesystem::remove(wav);
}

}  // namespace
