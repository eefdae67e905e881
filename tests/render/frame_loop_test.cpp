// The frame loop on the real device, headless: flip and its message pump with
// injected keyboard and window events, the key table, the release-and-rebuild
// cycle after a minimise, the frame limit and the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "base/error.h"
#include "base/show_clock.h"
#include "platform/gfx/device.h"
#include "platform/gfx/graphics_system.h"
#include "platform/gfx/texture.h"
#include "platform/image/image.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using render::Warpper;
namespace win = platform::window;
namespace gfx = platform::gfx;

namespace {

// A fresh 64 by 48 show is opened for each test and torn down with it, so no key, pause or device
// state carries over. Injected events wait in the window's queue until a flip pumps them, which is
// why the tests inject first, flip next and check last.
class FrameLoop : public ::testing::Test {
protected:
    void SetUp() override { show = openShow(64, 48); }
    // Valid only while the show has its window: showWindow() is null once the show has ended or
    // been shut down, and this dereferences it unchecked.
    win::Window& window() { return *show->loop().showWindow(); }
    // An ending leaves the loop's flip as something raised; raisedText turns it into text, so a
    // test can tell a normal frame (kNothingRaised) from a quiet end ("ok") or an error message.
    std::string flip() {
        return raisedText([&] { show->loop().flip(); });
    }
    std::unique_ptr<Warpper> show;
};

}  // namespace

TEST_F(FrameLoop, ClearAndFlipAgainAndAgain) {
    base::ShowClock clock;
    show->setShowClock(&clock);
    for (int i = 0; i < 20; ++i) {
        show->loop().clear(true, true);
        ASSERT_EQ(flip(), test_support::kNothingRaised) << i;
    }
    EXPECT_EQ(show->loop().presentedFrames(), 20);
    EXPECT_EQ(clock.presentedFrames(), 20);
    // The scene is open again after the last flip, so drawing may go on without a separate call to
    // begin it.
    EXPECT_TRUE(show->loop().inScene());
    // The clock is a local while the show belongs to the fixture and outlives it, so the pointer
    // is taken back before the clock is destroyed.
    show->setShowClock(nullptr);
}

TEST_F(FrameLoop, EscapeClosesTheWindowAndTheFlipEndsQuietly) {
    win::injectKeyDown(window(), win::kVkEscape);
    const std::string text = flip();
    EXPECT_EQ(text, "ok");
    EXPECT_TRUE(base::isQuietEnd(text.c_str()));
    // The key is recorded even though it also ends the show, and the table can still be read after
    // the window and device are gone.
    EXPECT_TRUE(show->loop().keys().pressed(27));
    EXPECT_EQ(show->loop().showWindow(), nullptr);
    EXPECT_EQ(show->loop().gfxDevice(), nullptr);
    EXPECT_FALSE(show->loop().ready());
    EXPECT_FALSE(show->loop().active());
    // The window is gone: a further flip has nothing to pump.
    EXPECT_EQ(flip(), "Ventana eliminada");
}

TEST_F(FrameLoop, ACloseRequestAndAltF4EndTheShowTheSameWay) {
    win::injectCloseRequest(window());
    EXPECT_EQ(flip(), "ok");
    // The ended show is destroyed before the next is opened; assigning straight away would open
    // the second while the first still existed.
    show.reset();
    show = openShow(64, 48);
    win::injectKeyDown(window(), win::kVkF4, true);
    EXPECT_EQ(flip(), "ok");
    EXPECT_FALSE(show->loop().keys().pressed(win::kVkF4));  // a system key
}

TEST_F(FrameLoop, SystemKeysAreNotRecordedAndOpenNoMenu) {
    win::injectKeyDown(window(), win::kVkMenu, true);
    win::injectKeyDown(window(), 'X', true);
    win::injectKeyDown(window(), win::kVkSpace, true);
    // Alt is no longer held when its own release arrives, hence false here. F10 below is sent
    // without the flag and still has to count as a system key.
    win::injectKeyUp(window(), win::kVkMenu, false);
    win::injectKeyDown(window(), win::kVkF10);
    win::injectKeyUp(window(), win::kVkF10);
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    // Entering a menu loop would pause the show and make ready() false, so this shows that neither
    // Alt, Alt+Space nor F10 opened one.
    EXPECT_TRUE(show->loop().ready());
    for (int code : {int(win::kVkMenu), int('X'), int(win::kVkSpace), int(win::kVkF10)})
        EXPECT_FALSE(show->loop().keyPressed(code)) << code;
}

TEST_F(FrameLoop, KeyPressedReportsEachKeyDownOnce) {
    win::injectKeyDown(window(), 'A');
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    EXPECT_TRUE(show->loop().keyPressed(65));
    // Asking clears the entry: the first call returns true and resets it, so a second call without
    // a new key down returns false.
    EXPECT_FALSE(show->loop().keyPressed(65));
    // A tap between two flips leaves nothing.
    win::injectKeyDown(window(), 'B');
    // Both messages are handled within the same flip, and the key up clears what the key down had
    // just set.
    win::injectKeyUp(window(), 'B');
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    EXPECT_FALSE(show->loop().keyPressed(66));
    // Holding a key: each repeat sets it again.
    win::injectKeyDown(window(), 'C');
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    EXPECT_TRUE(show->loop().keyPressed(67));
    win::injectKeyDown(window(), 'C', false, true);
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    EXPECT_TRUE(show->loop().keyPressed(67));
    // The table covers codes 0 to 255; a code on either side of it reads as not pressed instead of
    // indexing outside.
    EXPECT_FALSE(show->loop().keyPressed(-1));
    EXPECT_FALSE(show->loop().keyPressed(256));
    EXPECT_FALSE(show->loop().keyPressed(300));
}

TEST_F(FrameLoop, KeysArriveWithTheirVirtualKeyCodes) {
    std::vector<std::uint32_t> codes = {13, 32, 37, 38, 39, 40, 8, 9, 16, 17, 46, 45, 36, 35, 33, 34};
    for (std::uint32_t c = 'A'; c <= 'Z'; ++c) codes.push_back(c);
    for (std::uint32_t c = '0'; c <= '9'; ++c) codes.push_back(c);
    for (std::uint32_t c = 112; c <= 123; ++c)
        if (c != win::kVkF10) codes.push_back(c);  // F10 is a system key
    // The digits of the numeric pad, which have codes of their own, apart from the '0' to '9'
    // above.
    for (std::uint32_t c = 96; c <= 105; ++c) codes.push_back(c);
    for (std::uint32_t code : codes) {
        win::injectKeyDown(window(), code);
        ASSERT_EQ(flip(), test_support::kNothingRaised) << code;
        EXPECT_TRUE(show->loop().keyPressed(static_cast<int>(code))) << code;
        // No key up is ever sent, so the keyPressed call above is what clears each code. A code
        // left set, or recorded under a second number, would show up in this scan of the whole
        // table.
        for (int other = 0; other < 256; ++other) {
            if (other == static_cast<int>(code)) continue;
            EXPECT_FALSE(show->loop().keyPressed(other)) << code << " " << other;
        }
    }
}

TEST_F(FrameLoop, MinimisingAndRestoringResetsTheDeviceAndRebuildsItsResources) {
    TempFolder dir;
    writeSolidPng(dir.file("t.png"), 4, 4, 0xFFFFFFFF);
    show->parts().resources().addTexture(dir.file("t.png").c_str());
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -1, -1, 1, 1, 0xFF4080C0);
    mesh->commit();
    // Lights off and wire forced are the opposite of what the device holds after the reset, so the
    // checks below can tell a restored state from one that was left alone.
    show->parts().lights().lightsOn(false);
    show->parts().states().forceWire(true);
    show->loop().gfxDevice()->setRenderState(gfx::RenderState::FogEnable, 1);  // forgotten by a reset

    // Both events are queued before the flip, so one call goes through losing the device,
    // resetting it and rebuilding the resources, then returns normally.
    win::injectMinimize(window());
    win::injectRestore(window());
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    gfx::Device& device = *show->loop().gfxDevice();
    EXPECT_EQ(device.testCooperativeLevel(), gfx::result::Ok);
    EXPECT_EQ(device.renderState(gfx::RenderState::FogEnable), 0u);
    EXPECT_EQ(device.renderState(gfx::RenderState::Lighting), 1u);  // on again, whatever lightsOn last said
    // The two deliberately differ: the device's lighting state is back to 1 while the lights
    // object still remembers the last lightsOn(false).
    EXPECT_FALSE(show->parts().lights().on());
    EXPECT_EQ(device.renderState(gfx::RenderState::FillMode), gfx::fill::Solid);
    EXPECT_FALSE(show->parts().states().wireForced());
    EXPECT_TRUE(show->loop().active());
    ASSERT_NE(show->parts().resources().textures().entry(0).texture, nullptr);
    ASSERT_NE(mesh->vertexBuffer, nullptr);

    // The mesh draws as before with no action from its owner.
    useClipSpace(*show);
    show->parts().states().setTexture(-1);
    show->loop().clear(true, true);
    mesh->render();
    // The quad spans -1 to 1 in clip space and so covers the centre pixel (32, 24) of the 64 by 48
    // picture. With no texture set, its colour 0xFF4080C0 reads back as 0x4080C0 without the
    // alpha.
    EXPECT_EQ(readBack(*show).rgb(32, 24), 0x4080C0u);
    EXPECT_EQ(flip(), test_support::kNothingRaised);
}

TEST_F(FrameLoop, WhileMinimisedTheFlipWaitsForTheRestore) {
    win::injectMinimize(window());
    // The restore comes while the pump waits for messages.
    std::thread restorer([w = show->loop().showWindow()] {
        // The delay gives the flip time to handle the minimise and start waiting; a restore that
        // came earlier would not exercise the wait.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        win::injectRestore(*w);
    });
    const std::string text = flip();
    restorer.join();
    EXPECT_EQ(text, test_support::kNothingRaised);
    EXPECT_TRUE(show->loop().active());
    EXPECT_EQ(show->loop().gfxDevice()->testCooperativeLevel(), gfx::result::Ok);
    // The flip that waited also presented its frame after the restore, so the count is one.
    EXPECT_EQ(show->loop().presentedFrames(), 1);
}

TEST_F(FrameLoop, APauseEndsTheNextFlip) {
    show->loop().windowProcedure({show->loop().showWindow(), win::kWmEnterMenuLoop, 0, 0});
    EXPECT_FALSE(show->loop().ready());
    EXPECT_EQ(show->loop().pauseCount(), 1);
    // Unlike Escape, this quiet end leaves the show usable: once the menu loop is left, the pause
    // count returns to 0 and ready() is true again.
    EXPECT_EQ(flip(), "ok");
    show->loop().windowProcedure({show->loop().showWindow(), win::kWmExitMenuLoop, 0, 0});
    EXPECT_EQ(show->loop().pauseCount(), 0);
    EXPECT_TRUE(show->loop().ready());
}

TEST_F(FrameLoop, TheWindowProcedureTable) {
    win::Window* w = show->loop().showWindow();
    // A result of 1 means the command is swallowed, so the user cannot move, resize or maximise
    // the window. The last entry has an extra low bit set, so the procedure must not compare the
    // whole value with kScMove.
    for (std::uint32_t command : {win::kScSize, win::kScMove, win::kScMaximize, win::kScKeyMenu,
                                  win::kScMonitorPower, win::kScMove | 2})
        EXPECT_EQ(show->loop().windowProcedure({w, win::kWmSysCommand, command, 0}), 1) << command;
    EXPECT_EQ(show->loop().windowProcedure({w, win::kWmPowerBroadcast, win::kPbtQuerySuspend, 0}), 1);
    EXPECT_EQ(show->loop().windowProcedure({w, win::kWmPowerBroadcast, win::kPbtResumeSuspend, 0}), 1);
    EXPECT_EQ(show->loop().windowProcedure({w, win::kWmPowerBroadcast, 4, 0}), 0);
    EXPECT_EQ(show->loop().windowProcedure({w, win::kWmNcHitTest, 0, 0}), win::kHtClient);
    win::MinMaxInfo limits;
    win::Message ask{w, win::kWmGetMinMaxInfo, 0, 0};
    // The answer comes back through this pointer rather than the return value, so the limits must
    // live until the call is over.
    ask.minMax = &limits;
    show->loop().windowProcedure(ask);
    EXPECT_EQ(limits.minTrackWidth, 100);
    EXPECT_EQ(limits.minTrackHeight, 100);
    const std::pair<std::uint32_t, bool> sizes[] = {{win::kSizeMinimized, false}, {win::kSizeRestored, true},
                                                    {win::kSizeMaxHide, false}, {win::kSizeMaximized, true},
                                                    {win::kSizeMaxShow, true}};
    // The order matters: restored and maximised each follow a size that clears the flag, so a type
    // that was ignored would be noticed.
    for (auto [type, active] : sizes) {
        show->loop().windowProcedure({w, win::kWmSize, type, 0});
        EXPECT_EQ(show->loop().active(), active) << type;
    }
    show->loop().windowProcedure({w, win::kWmKeyDown, 'Q', 1});
    EXPECT_TRUE(show->loop().keys().pressed('Q'));
    show->loop().windowProcedure({w, win::kWmKeyUp, 'Q', 1});
    EXPECT_FALSE(show->loop().keys().pressed('Q'));
    show->loop().windowProcedure({w, win::kWmKeyDown, 300, 1});  // beyond the table: ignored
}

TEST_F(FrameLoop, TheCursorHidesOverTheShowAndComesBackAtTheEnd) {
    win::injectMouseMotion(window(), 10, 10);
    ASSERT_EQ(flip(), test_support::kNothingRaised);
    EXPECT_FALSE(win::cursorVisible());
    show->shutdown();
    EXPECT_TRUE(win::cursorVisible());
}

TEST_F(FrameLoop, ShutdownTwiceAndAFlipWithoutAWindow) {
    show->shutdown();
    show->shutdown();
    EXPECT_EQ(show->loop().showWindow(), nullptr);
    EXPECT_EQ(flip(), "Ventana eliminada");
    // A show that was never opened has no window either, and ends with the same message as one
    // already shut down.
    Warpper never;
    EXPECT_EQ(raisedText([&] { never.loop().flip(); }), "Ventana eliminada");
}

TEST(FrameLimit, TheShowEndsRightAfterTheNthFrame) {
    render::RenderSettings options = headlessOptions();
    options.frameLimit = 3;
    auto show = openShow(64, 48, options);  // the three start-up frames do not count
    EXPECT_EQ(raisedText([&] { show->loop().flip(); }), test_support::kNothingRaised);
    EXPECT_EQ(raisedText([&] { show->loop().flip(); }), test_support::kNothingRaised);
    // The third frame is presented first and the end raised after it, so the count below is 3 and
    // not 2.
    EXPECT_EQ(raisedText([&] { show->loop().flip(); }), "ok");
    EXPECT_EQ(show->loop().presentedFrames(), 3);
}

TEST(DeviceCreation, TheRealSystemGivesTheHardwareDeviceInTheAskedMode) {
    auto show = openShow(640, 480, headlessOptions(), 1.3333334f, 96);
    EXPECT_GE(show->loop().choice().adapterCount, 1);
    const render::DeviceRecord& device = show->loop().choice().chosenDevice();
    EXPECT_EQ(device.deviceType, gfx::DeviceType::Hardware);
    EXPECT_EQ(show->loop().choice().chosenMode().width, 640u);
    EXPECT_EQ(show->loop().choice().chosenMode().height, 480u);
    EXPECT_EQ(show->loop().choice().chosenMode().format, gfx::Format::X8R8G8B8);
    EXPECT_EQ(show->loop().presentParams().multiSampleType, device.multisampleType);
    EXPECT_LE(device.multisampleType, 8u);
    EXPECT_TRUE(show->loop().multisampleWanted());
    EXPECT_EQ(show->loop().bitsPerPixel(), 32);
    EXPECT_EQ(show->loop().backBufferDesc().width, 640u);
    EXPECT_EQ(show->loop().backBufferDesc().height, 480u);
}

TEST(DeviceCreation, AnAskedSizeOutsideTheCommonOnesIsOffered) {
    auto show = openShow(200, 150);
    EXPECT_EQ(show->loop().presentParams().backBufferWidth, 200u);
    EXPECT_EQ(show->loop().presentParams().backBufferHeight, 150u);
    EXPECT_EQ(show->loop().drawableArea().width, 200);
    EXPECT_EQ(show->loop().drawableArea().height, 150);
}

// --samples reaches the back buffer: the device's most samples up to the count, none for 0.
TEST(FrameLoopSamples, TheSampleCountAskedForIsTheBackBuffersUpToTheDevicesMost) {
    for (int samples : {0, 2, 8}) {
        render::RenderSettings settings = headlessOptions();
        settings.samples = samples;
        auto show = openShow(64, 48, settings, 1.3333334f, render::kPlayerModeWord);
        ASSERT_NE(show->loop().graphicsSystem(), nullptr);
        const std::uint32_t most = show->loop().graphicsSystem()->maxSamples();
        // Fewer than two samples means none. With a device maximum of 4, for example, asking for
        // 0, 2 and 8 gives 0, 2 and 4; with a maximum of 1, all three give 0.
        const std::uint32_t expected = samples < 2 || most < 2 ? 0 : std::min<std::uint32_t>(std::uint32_t(samples), most);
        EXPECT_EQ(show->loop().presentParams().multiSampleType, expected) << samples;
        EXPECT_EQ(show->loop().backBufferDesc().multiSampleType, expected) << samples;
    }
}
