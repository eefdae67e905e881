// The watched show, played headless on the real device with a scripted
// sequence of file edits and key presses: a reload lands on the frame it left
// and draws what a fresh run draws there; a broken save stands over the last
// good frame and the next good one recovers; a pause holds the clock; seeks
// land on their frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "base/show_clock.h"
#include "io/archive.h"
#include "live/live_show.h"
#include "platform/audio.h"
#include "platform/gfx/device.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "platform/window/window_message.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "script/interpreter.h"
#include "script/timer.h"
#include "support/allocation_counter.h"
#include "support/headless_show.h"
#include "support/temp_folder.h"

namespace {

namespace win = platform::window;

constexpr int kWidth = 64, kHeight = 48;
constexpr double kFps = 30;

// The colour follows the show time, so every frame differs from the next; the
// green part is the show's "edit".
std::string rampScript(float green) {
    return "float t = 0;\n"
           "while (1) {\n"
           "  t = timer.getTime();\n"
           "  warpper.clear(1, 1);\n"
           "  warpper.drawRectangle(0, 0, 1, 1, t / 4000, " + std::to_string(green) + ", 0.5, 1);\n"
           "  warpper.flip();\n"
           "}\n";
}

// A mono 16-bit WAV of silence.
std::string silentWav(int seconds) {
    constexpr std::uint32_t kRate = 8000;
    const std::uint32_t dataBytes = kRate * 2 * static_cast<std::uint32_t>(seconds);
    std::string wav;
    auto put32 = [&wav](std::uint32_t v) { for (int i = 0; i < 4; ++i) wav.push_back(char((v >> (8 * i)) & 0xFF)); };
    auto put16 = [&wav](std::uint16_t v) { for (int i = 0; i < 2; ++i) wav.push_back(char((v >> (8 * i)) & 0xFF)); };
    wav += "RIFF";
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(kRate);
    put32(kRate * 2);
    put16(2);
    put16(16);
    wav += "data";
    put32(dataBytes);
    wav.append(dataBytes, '\0');
    return wav;
}

const char* const kBrokenScript = "float t = 0;\nwhile (1) {\n  t = = timer.getTime();\n  warpper.flip();\n}\n";

void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

using Pixels = std::vector<std::uint8_t>;

Pixels backBuffer(render::Warpper& warpper) {
    Pixels pixels(std::size_t(kWidth) * kHeight * 4);
    warpper.loop().device().readBackBuffer(pixels.data(), static_cast<std::uint32_t>(pixels.size()));
    return pixels;
}

// The rows above the status line's band (the bottom 4 %, taken with a margin):
// a frame copied after it was shown holds the band.
Pixels aboveStatusLine(const Pixels& pixels) {
    const std::size_t rows = kHeight * 9 / 10;
    return Pixels(pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(rows * kWidth * 4));
}

// The working folder is the show's while a show plays, as the player's is.
class InShowFolder {
public:
    explicit InShowFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InShowFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

// A fresh, plain run of the script in `folder` to the frame shown at clock
// count `position` (frame position + 1), the way the player runs a show
// without watching it; the back buffer of that frame.
Pixels freshFrame(const std::filesystem::path& folder, std::int64_t position) {
    InShowFolder inside(folder);
    render::RenderSettings settings = test_support::headlessSettings();
    settings.firstFrame = static_cast<long>(position) + 1;
    settings.frameLimit = static_cast<long>(position) + 1;
    base::ShowClock clock(kFps);
    io::Archive archive;
    render::Warpper warpper(settings);
    warpper.setArchive(&archive);
    warpper.setShowClock(&clock);
    script::Timer timer(clock);
    timer.globalStart();
    warpper.setShowTimer(&timer);
    Pixels pixels;
    {
        script::Interpreter interpreter;
        warpper.create("Vkplayer", kWidth, kHeight, test_support::kHeadlessAspect, test_support::kHeadlessModeWord);
        scene::Scene prototype(&warpper.parts());
        interpreter.registerClass(&prototype);
        interpreter.registerObject("warpper", &warpper);
        interpreter.registerObject("timer", &timer);
        try {
            interpreter.runScript("script.txt", &archive);
        } catch (const base::RaisedError& error) {
            EXPECT_TRUE(base::isQuietEnd(error.text()));
        }
        pixels = backBuffer(warpper);
    }
    warpper.setShowTimer(nullptr);
    warpper.shutdown();
    return pixels;
}

// What the show did, frame by frame, and a table of what to do at which frame of which run.
struct ShownFrame {
    int run;
    std::int64_t position;
    live::LiveState state;
    Pixels pixels;
};

class Script : public live::LiveObserver {
public:
    using Action = std::function<void(live::LiveShow&)>;
    // At the n-th frame shown in a run (counting from 1).
    void at(int run, int shownInRun, Action action) { actions_[{run, shownInRun}] = std::move(action); }
    void endAfterShown(int count) { endAfter_ = count; }

    void frameShown(live::LiveShow& show) override {
        if (show.runs() != lastRun_) {
            lastRun_ = show.runs();
            shownInRun_ = 0;
        }
        ++shownInRun_;
        frames.push_back({show.runs(), show.position(), show.state(), backBuffer(show.warpper())});
        if (auto found = actions_.find({show.runs(), shownInRun_}); found != actions_.end()) found->second(show);
        if (static_cast<int>(frames.size()) >= endAfter_) base::raiseError("ok");
    }
    void arrived(live::LiveShow& show) override { arrivals.push_back(show.clock().counter()); }
    void failed(live::LiveShow& show) override { errors.push_back(show.errorText()); }

    // The first frame shown in the run.
    const ShownFrame& firstOf(int run) const {
        for (const ShownFrame& frame : frames)
            if (frame.run == run) return frame;
        ADD_FAILURE() << "run " << run << " showed no frame";
        return frames.front();
    }

    std::vector<ShownFrame> frames;
    std::vector<std::int64_t> arrivals;
    std::vector<std::string> errors;

private:
    std::map<std::pair<int, int>, Action> actions_;
    int endAfter_ = 1000;
    int lastRun_ = 0;
    int shownInRun_ = 0;
};

class LiveShowTest : public ::testing::Test {
protected:
    void SetUp() override { writeFile(folder_.path() / "script.txt", rampScript(0)); }

    // Plays the show under the script's actions until it ends them.
    void play(Script& script, int settleMs = 0, double framesPerSecond = kFps) {
        InShowFolder inside(folder_.path());
        io::Archive archive;
        render::Warpper warpper(test_support::headlessSettings());
        warpper.setArchive(&archive);
        live::LiveSettings settings;
        settings.framesPerSecond = framesPerSecond;
        settings.settleMs = settleMs;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.modeWord = test_support::kHeadlessModeWord;
        try {
            live::LiveShow show(warpper, archive, settings, [&archive] { archive.open("data.vkz"); });
            show.setObserver(&script);
            show.run();
        } catch (const base::RaisedError& error) {
            EXPECT_TRUE(base::isQuietEnd(error.text())) << error.text();
        }
        warpper.shutdown();
    }

    void save(const std::string& text) { writeFile(folder_.path() / "script.txt", text); }
    static void press(live::LiveShow& show, std::uint32_t code) {
        win::postMessage(show.warpper().loop().showWindow(), win::kWmKeyDown, code);
        win::postMessage(show.warpper().loop().showWindow(), win::kWmKeyUp, code);
    }
    static void pressWithShift(live::LiveShow& show, std::uint32_t code) {
        win::postMessage(show.warpper().loop().showWindow(), win::kWmKeyDown, win::kVkShift);
        press(show, code);
        win::postMessage(show.warpper().loop().showWindow(), win::kWmKeyUp, win::kVkShift);
    }

    test_support::TempFolder folder_{"live"};
};

TEST_F(LiveShowTest, AReloadDrawsTheFrameAFreshRunDrawsAtThatTime) {
    Script script;
    script.at(1, 20, [this](live::LiveShow&) { save(rampScript(1)); });
    script.endAfterShown(30);
    play(script);

    const ShownFrame& reloaded = script.firstOf(2);
    // The change was seen as the 21st frame was flipped: the run again goes on from it.
    EXPECT_EQ(reloaded.position, 20);
    EXPECT_EQ(reloaded.state, live::LiveState::Playing);
    EXPECT_EQ(reloaded.pixels, freshFrame(folder_.path(), 20));
    // Frames later too, with the status line drawn over each before.
    EXPECT_EQ(script.frames.back().position, 28);
    EXPECT_EQ(script.frames.back().pixels, freshFrame(folder_.path(), script.frames.back().position));
}

TEST_F(LiveShowTest, ABurstOfSavesReloadsOnce) {
    constexpr int kSettleMs = 30;
    Script script;
    script.at(1, 5, [this](live::LiveShow&) {
        for (float green : {0.25f, 0.5f, 0.75f, 1.0f}) save(rampScript(green));
    });
    // The run again came after the settle time; twice that time later a
    // second one would have come too.
    script.at(2, 10, [](live::LiveShow&) { std::this_thread::sleep_for(std::chrono::milliseconds(2 * kSettleMs)); });
    script.at(2, 20, [](live::LiveShow&) { base::raiseError("ok"); });
    script.at(3, 1, [](live::LiveShow&) { base::raiseError("ok"); });
    play(script, kSettleMs);

    int lastRun = 0;
    for (const ShownFrame& frame : script.frames) lastRun = std::max(lastRun, frame.run);
    EXPECT_EQ(lastRun, 2);
    EXPECT_EQ(script.arrivals.size(), 2u);
    // The last of the saves is the one played.
    EXPECT_EQ(script.frames.back().pixels, freshFrame(folder_.path(), script.frames.back().position));
}

TEST_F(LiveShowTest, ABrokenSaveStandsOverTheLastGoodFrameAndTheNextSaveRecovers) {
    Script script;
    script.at(1, 10, [this](live::LiveShow&) { save(kBrokenScript); });
    script.at(2, 5, [this](live::LiveShow& show) {
        EXPECT_EQ(show.state(), live::LiveState::Error);
        save(rampScript(1));
    });
    script.endAfterShown(20);
    play(script);

    ASSERT_EQ(script.errors.size(), 1u);
    EXPECT_NE(script.errors[0].find("script.txt, line 3: Error critico: "), std::string::npos) << script.errors[0];
    // The frame the change was seen on, as the old script drew it, stands under the message.
    const ShownFrame& standing = script.firstOf(2);
    EXPECT_EQ(standing.state, live::LiveState::Error);
    EXPECT_EQ(standing.position, 10);
    ASSERT_EQ(script.frames[10].run, 1);
    ASSERT_EQ(script.frames[10].position, 10);
    EXPECT_EQ(standing.pixels, script.frames[10].pixels);
    const ShownFrame& recovered = script.firstOf(3);
    EXPECT_EQ(recovered.position, 10);
    EXPECT_EQ(recovered.state, live::LiveState::Playing);
    EXPECT_EQ(recovered.pixels, freshFrame(folder_.path(), 10));
}

TEST_F(LiveShowTest, APauseHoldsTheClockWhileFramesStillPresent) {
    Script script;
    script.at(1, 10, [](live::LiveShow& show) { press(show, win::kVkSpace); });
    script.at(1, 30, [](live::LiveShow& show) { press(show, win::kVkSpace); });
    script.endAfterShown(40);
    play(script);

    ASSERT_EQ(script.frames.size(), 40u);
    // Pressed while the tenth frame was shown, read as the next one flips: from
    // that one on the clock stands.
    for (int i = 10; i < 30; ++i) {
        EXPECT_EQ(script.frames[i].position, 10) << i;
        EXPECT_EQ(script.frames[i].pixels, script.frames[10].pixels) << i;
    }
    EXPECT_EQ(script.frames[20].state, live::LiveState::Paused);
    EXPECT_EQ(script.frames[31].state, live::LiveState::Playing);
    EXPECT_EQ(script.frames.back().position, 19);
}

TEST_F(LiveShowTest, MusicGoesOnFromTheShowTimeAReloadLandsOn) {
    writeFile(folder_.path() / "tone.wav", silentWav(5));
    const std::string music = "warpper.initSound();\nwarpper.createStream(\"tone.wav\");\nwarpper.playStream();\n";
    save(music + rampScript(0));
    std::vector<double> positions;
    Script script;
    // At two seconds: the WAV decoder seeks to whole seconds only.
    script.at(1, 60, [this, &music](live::LiveShow&) { save(music + rampScript(1)); });
    script.at(2, 1, [&positions](live::LiveShow& show) {
        positions.push_back(platform::audioMusicPosition(show.warpper().music()->stream()));
    });
    script.endAfterShown(65);
    play(script);

    ASSERT_EQ(positions.size(), 1u);
    // Landed at clock count 60 of 30 a second; the music was started at 0. The
    // position is what was decoded, which runs ahead of the silent output by
    // its buffer (about half a second); music left where the run again started
    // it would stand at that buffer alone.
    EXPECT_GE(positions[0], 60.0 / kFps);
    EXPECT_LT(positions[0], 60.0 / kFps + 0.6);
}

// On the wall clock the skipped frames step the clock; it runs on from the
// moment the change was seen, so the reload lands within a frame of it.
TEST_F(LiveShowTest, OnTheWallClockAReloadLandsWithinAFrameOfItsMoment) {
    Script script;
    script.at(1, 20, [this](live::LiveShow&) { save(rampScript(1)); });
    script.at(2, 5, [](live::LiveShow& show) { press(show, win::kVkSpace); });
    script.endAfterShown(40);
    play(script, 0, 0.0);

    constexpr double kFrameNs = 1e9 / 60;
    ASSERT_EQ(script.frames[20].run, 1);
    ASSERT_EQ(script.arrivals.size(), 2u);
    // The run again arrived at the moment of the frame the change was seen on.
    EXPECT_GE(script.arrivals[1], script.frames[20].position);
    EXPECT_LT(static_cast<double>(script.arrivals[1] - script.frames[20].position), kFrameNs);
    const ShownFrame& reloaded = script.firstOf(2);
    // The first frame drawn after it reads the clock running on from there; how far
    // on depends on how long the machine took to draw it, which a test cannot hold.
    EXPECT_GE(reloaded.position, script.arrivals[1]);
    // Paused from the sixth frame of the run on, the wall clock stands too.
    const ShownFrame& last = script.frames.back();
    EXPECT_EQ(last.state, live::LiveState::Paused);
    EXPECT_EQ(last.position, script.frames[script.frames.size() - 10].position);
}

// A script that ends by itself leaves its last frame standing; a save then
// runs it again to that frame.
TEST_F(LiveShowTest, AScriptThatEndsStandsOnItsLastFrameUntilASave) {
    const auto fiveFrames = [](float green) {
        return "int n = 0;\nwhile (n < 5) {\n  warpper.clear(1, 1);\n  warpper.drawRectangle(0, 0, 1, 1, n / 8, " +
               std::to_string(green) + ", 0.5, 1);\n  warpper.flip();\n  n = n + 1;\n}\n";
    };
    save(fiveFrames(0));
    Script script;
    script.at(1, 12, [&](live::LiveShow&) { save(fiveFrames(1)); });
    script.endAfterShown(20);
    play(script);

    ASSERT_GE(script.frames.size(), 14u);
    for (std::size_t i = 5; i < 12; ++i) {
        EXPECT_EQ(script.frames[i].state, live::LiveState::Ended) << i;
        EXPECT_EQ(aboveStatusLine(script.frames[i].pixels), aboveStatusLine(script.frames[4].pixels)) << i;
    }
    // The run again lands on the last frame the show showed, then ends there.
    const ShownFrame& again = script.firstOf(2);
    EXPECT_EQ(again.position, 4);
    EXPECT_EQ(again.pixels, freshFrame(folder_.path(), 4));
    EXPECT_EQ(script.frames.back().state, live::LiveState::Ended);
}

// Counts what the frames between two shown frames allocate.
class AllocationWatch : public live::LiveObserver {
public:
    void frameShown(live::LiveShow&) override {
        ++shown;
        if (shown == kFrom) before = test_support::allocationCount();
        if (shown == kTo) {
            after = test_support::allocationCount();
            base::raiseError("ok");
        }
    }
    static constexpr int kFrom = 30, kTo = 90;
    int shown = 0;
    std::int64_t before = 0, after = -1;
};

// Watching the files, reading the transport keys and drawing the status line
// cost a frame no allocation.
TEST_F(LiveShowTest, AWatchedFrameAllocatesNothing) {
    AllocationWatch watch;
    InShowFolder inside(folder_.path());
    io::Archive archive;
    render::Warpper warpper(test_support::headlessSettings());
    warpper.setArchive(&archive);
    live::LiveSettings settings;
    settings.framesPerSecond = kFps;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.modeWord = test_support::kHeadlessModeWord;
    try {
        live::LiveShow show(warpper, archive, settings, [&archive] { archive.open("data.vkz"); });
        show.setObserver(&watch);
        show.run();
    } catch (const base::RaisedError& error) {
        EXPECT_TRUE(base::isQuietEnd(error.text())) << error.text();
    }
    warpper.shutdown();
    EXPECT_EQ(watch.after - watch.before, 0);
}

struct SeekCase {
    const char* name;
    bool pauseFirst;
    bool shift;
    std::vector<std::uint32_t> keys;
    std::int64_t landsAt;  // pressed while the frame at clock count 40 is shown
};

class LiveSeekTest : public LiveShowTest, public ::testing::WithParamInterface<SeekCase> {};

TEST_P(LiveSeekTest, LandsOnItsFrame) {
    const SeekCase& seek = GetParam();
    Script script;
    if (seek.pauseFirst) script.at(1, 40, [](live::LiveShow& show) { press(show, win::kVkSpace); });
    script.at(1, 41, [&seek](live::LiveShow& show) {
        for (std::uint32_t key : seek.keys) seek.shift ? pressWithShift(show, key) : press(show, key);
    });
    script.endAfterShown(60);
    play(script);

    // The keys are read as the 42nd frame flips (at clock count 41, or 40 when
    // paused): the frame shown next is where the seek landed.
    ASSERT_GT(script.frames.size(), 43u);
    const ShownFrame& landed = script.frames[42];
    EXPECT_EQ(landed.position, seek.landsAt);
    EXPECT_EQ(landed.pixels, freshFrame(folder_.path(), seek.landsAt));
    EXPECT_EQ(landed.state, seek.pauseFirst ? live::LiveState::Paused : live::LiveState::Playing);
}

INSTANTIATE_TEST_SUITE_P(
    Transport, LiveSeekTest,
    ::testing::Values(SeekCase{"SecondForward", false, false, {win::kVkRight}, 41 + 30},
                      SeekCase{"SecondBack", false, false, {win::kVkLeft}, 41 - 30},
                      SeekCase{"TwoSecondsBackStopAtTheStart", false, false, {win::kVkLeft, win::kVkLeft}, 0},
                      SeekCase{"Home", false, false, {win::kVkHome}, 0},
                      SeekCase{"FrameForwardWhilePaused", true, true, {win::kVkRight}, 41},
                      SeekCase{"FrameBackWhilePaused", true, true, {win::kVkLeft}, 39}),
    [](const ::testing::TestParamInfo<SeekCase>& param) { return param.param.name; });

}  // namespace
