// What the members of warpper do, driven by script texts on the real device:
// results, the flags and integers they pass on, text, shapes, the keyboard,
// the quiet end of flip and the music.
#include <filesystem>
#include <memory>
#include <string>

#include "base/error.h"
#include "base/show_clock.h"
#include "script/timer.h"
#include "platform/audio.h"
#include "platform/gfx/device.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "render/fps_display.h"
#include "render/script_printf.h"
#include "support/test_data.h"
#include "warpper_members_fixture.h"

using namespace rendertest;
namespace gfx = platform::gfx;
namespace win = platform::window;
using RS = gfx::RenderState;

namespace {

// A mesh of one quad over the whole screen at depth z, in clip space.
std::unique_ptr<render::WarpperMesh> screenQuad(render::Warpper& show, float z, std::uint32_t argb) {
    // A show without a device could still make the mesh, but the commit below needs the device, so
    // the show must be open here.
    auto mesh = show.parts().resources().createMesh();
    fillQuad(*mesh, -1, -1, 1, 1, argb);
    // The corners are written a second time because fillQuad is not given a depth. They run
    // clockwise from the top left: 0 is (-1, 1), 1 is (1, 1), 2 is (1, -1) and 3 is (-1, -1). The
    // order has to agree with the six indices fillQuad wrote, or the two triangles would no longer
    // cover the screen.
    for (int i = 0; i < 4; ++i) {
        float x = (i == 1 || i == 2) ? 1.0f : -1.0f, y = i < 2 ? 1.0f : -1.0f;
        mesh->setPosition(i, x, y, z);
    }
    // The upload has to follow the new positions; the caller then gets a mesh that has nothing
    // left to send.
    mesh->commit();
    return mesh;
}

}  // namespace

// Calls the members directly, without the interpreter, because the state of the result object
// itself is under test.
TEST_F(WarpperMembers, ResultsAreEmptyExceptForTheMembersWithAValue) {
    script::ScriptValue arguments[script::kMaxArguments];
    // The result starts as the number 7, so a member that left it untouched would fail the first
    // check.
    script::ScriptValue result = script::ScriptValue::ofNumber(7);
    arguments[0] = script::ScriptValue::ofNumber(0);
    arguments[1] = script::ScriptValue::ofNumber(0);
    show->callMember(result, "clear", 2, arguments, 1);
    EXPECT_TRUE(result.isEmpty());
    arguments[0] = script::ScriptValue::ofString("nothing.png");
    // No texture of this name was uploaded, and the lookup says so with the number -1 instead of
    // raising an error.
    show->callMember(result, "getTexture", 1, arguments, 1);
    ASSERT_TRUE(result.isNumber());
    EXPECT_EQ(result.number(), -1.0f);
    arguments[0] = script::ScriptValue::ofString("x");
    // The result still holds -1 from the lookup, so printf has to empty it as clear emptied the 7.
    show->callMember(result, "printf", 1, arguments, 1);
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(WarpperMembers, TexturesAreFoundByNameInAnyLetterCase) {
    TempFolder dir;
    writeSolidPng(dir.file("Sky.png"), 4, 4, 0xFF102030);
    const std::string name = dir.file("Sky.png");
    std::string upper = name;
    // Only the file name changes, the last seven characters "Sky.png"; the folder part keeps its
    // letters.
    upper.replace(upper.size() - 7, 7, "SKY.PNG");
    // The script asks before and after the upload: a is -1 because the list is empty, b is 0 as
    // the first entry, and b + 0.9 is the fraction 0.9 that setDiffuseTexture has to cut down to
    // entry 0.
    ASSERT_EQ(run("a = warpper.getTexture(\"" + name + "\");\n"
                  "warpper.uploadTexture(\"" + name + "\");\n"
                  "b = warpper.getTexture(\"" + upper + "\");\n"
                  "warpper.setDiffuseTexture(b + 0.9);"),
              test_support::kNothingRaised);
    EXPECT_EQ(number("a"), -1.0f);
    EXPECT_EQ(number("b"), 0.0f);
    EXPECT_EQ(show->loop().gfxDevice()->texture(0), show->parts().resources().textures().entry(0).texture.get());  // 0.9 truncated to 0
    // -1, the same number a failed lookup returns, takes the texture off the stage. A script can
    // therefore pass on the result of getTexture unchecked and draw without a texture.
    EXPECT_EQ(run("warpper.setDiffuseTexture(-1);"), test_support::kNothingRaised);
    EXPECT_EQ(show->loop().gfxDevice()->texture(0), nullptr);
    // With no texture bound the stage passes its second argument through and combines nothing.
    EXPECT_EQ(show->loop().gfxDevice()->textureStageState(0, gfx::StageState::ColorOp), gfx::top::SelectArg2);
}

TEST_F(WarpperMembers, ClearTakesItsFlagsAboveOneHalf) {
    useClipSpace(*show);
    // Without this a bound texture could change the colours that are compared below.
    show->parts().states().setTexture(-1);
    // Both quads cover the whole screen, so the pixel read at (320, 240) depends only on the depth
    // test and on what was cleared.
    auto nearQuad = screenQuad(*show, 0.2f, 0xFFFF0000);
    auto farQuad = screenQuad(*show, 0.8f, 0xFF0000FF);
    // Both flags are 1, so the test starts from black and an empty depth buffer.
    ASSERT_EQ(run("warpper.clear(1, 1);"), test_support::kNothingRaised);
    nearQuad->render();
    farQuad->render();  // behind the near one
    EXPECT_EQ(readBack(*show).rgb(320, 240), 0xFF0000u);
    // Depth only: the colour stays and the far quad now passes.
    ASSERT_EQ(run("warpper.clear(0.5, 0.6);"), test_support::kNothingRaised);
    // 0.5 is not above one half, so the colour flag was off and red is still there, while 0.6
    // cleared the depth.
    EXPECT_EQ(readBack(*show).rgb(320, 240), 0xFF0000u);
    farQuad->render();
    EXPECT_EQ(readBack(*show).rgb(320, 240), 0x0000FFu);
    // The far quad has left 0.8 in the depth buffer. Drawing the near one again puts 0.2 there,
    // which the last check needs: otherwise the far quad would be compared with its own depth.
    nearQuad->render();
    // Colour only: black, and the depth of the near quad still stops the far one.
    ASSERT_EQ(run("warpper.clear(1, 0);"), test_support::kNothingRaised);
    EXPECT_EQ(readBack(*show).rgb(320, 240), 0u);
    farQuad->render();
    EXPECT_EQ(readBack(*show).rgb(320, 240), 0u);
}

TEST_F(WarpperMembers, FlagsViewportsAndLighting) {
    gfx::Device& device = *show->loop().gfxDevice();
    // 0.7 counts as on and exactly 0.5 as off, the same limit as for clear.
    ASSERT_EQ(run("warpper.forceWire(0.7); warpper.lightsOn(0.5);"), test_support::kNothingRaised);
    EXPECT_TRUE(show->parts().states().wireForced());
    EXPECT_EQ(device.renderState(RS::FillMode), gfx::fill::Wireframe);
    EXPECT_FALSE(show->parts().lights().on());
    EXPECT_EQ(device.renderState(RS::Lighting), 0u);
    ASSERT_EQ(run("warpper.forceWire(0); warpper.lightsOn(1);"), test_support::kNothingRaised);
    EXPECT_FALSE(show->parts().states().wireForced());
    EXPECT_TRUE(show->parts().lights().on());
    // The width stays 640, so the height becomes 640 / 2.6666667 = 240, and the remaining 240 rows
    // are split into 120 above and 120 below.
    ASSERT_EQ(run("warpper.setViewAspect(2.6666667);"), test_support::kNothingRaised);
    EXPECT_EQ(device.viewport().y, 120u);
    EXPECT_EQ(device.viewport().height, 240u);
    // The fractions are of the whole 640 by 480 target, not of the view set just before: x is 0.5
    // * 640 = 320 and y is 0.25 * 480 = 120. Measured inside the 240 row view, y would be 180.
    ASSERT_EQ(run("warpper.setViewport(0.5, 0.25, 0.5, 0.5);"), test_support::kNothingRaised);
    EXPECT_EQ(device.viewport().x, 320u);
    EXPECT_EQ(device.viewport().y, 120u);
    EXPECT_EQ(device.viewport().width, 320u);
    // The default is the view that setViewAspect left, so the height returns to 240 and not to the
    // full 480.
    ASSERT_EQ(run("warpper.setDefaultViewport();"), test_support::kNothingRaised);
    EXPECT_EQ(device.viewport().x, 0u);
    EXPECT_EQ(device.viewport().height, 240u);
}

TEST_F(WarpperMembers, ShapesAndTheBarScore) {
    // The red rectangle covers x 0 to 320 and y 0 to 240; the green one starts at the middle of
    // the screen. The probes below lie in the first, in the second and in the quarter neither
    // touches.
    ASSERT_EQ(run("warpper.clear(1, 1);\n"
                  "warpper.drawRectangle(0, 0, 0.5, 0.5, 1, 0, 0, 1);\n"
                  "warpper.drawTRectangle(0.5, 0.5, 0, 0, 1, 1, 1, 1, 0, 1, 0, 1);\n"
                  "s = warpper.drawBar(0, 0.9, 1, 1, 1, 1, 1, 1, 2, 0.5, \"abca\", 1);\n"
                  "t = warpper.drawBar(0, 0.9, 1, 1, 1, 1, 1, 1, 2.9, 0.5, \"\", 1);"),
              test_support::kNothingRaised);
    // drawBar is the one shape here that returns a value, which the script keeps in s and t.
    EXPECT_EQ(number("s"), 16.0f);
    EXPECT_EQ(number("t"), 0.0f);
    const Pixels p = readBack(*show);
    EXPECT_EQ(p.rgb(100, 100), 0xFF0000u);
    EXPECT_EQ(p.rgb(500, 300), 0x00FF00u);  // no texture on stage 0: the vertex colour
    // x is 500 of 640 and y is 100 of 480: right of the red rectangle and above the green one, so
    // the cleared black remains.
    EXPECT_EQ(p.rgb(500, 100), 0u);
}

TEST_F(WarpperMembers, TextStateAndPrintf) {
    // The colour parts are clamped to 0 to 1 before packing: 2 becomes FF, -1 becomes 00, and 0.5
    // * 255 = 127.5 is cut to 7F. With alpha in front that gives FFFF007F.
    ASSERT_EQ(run("warpper.setTextColor(2, -1, 0.5, 1);\n"
                  "warpper.setTextScale(0.1, 0.08);\n"
                  "warpper.setTextPos(0.25, 0.5);"),
              test_support::kNothingRaised);
    EXPECT_EQ(show->loop().font()->textColor, 0xFFFF007Fu);
    EXPECT_EQ(show->loop().font()->scaleX, 0.1f);
    EXPECT_EQ(show->loop().font()->scaleY, 0.08f);
    // Positions are fractions of the screen: 0.25 * 640 = 160 and 0.5 * 480 = 240.
    EXPECT_EQ(show->loop().font()->cursorX, 160.0f);
    EXPECT_EQ(show->loop().font()->cursorY, 240.0f);

    // One decimal of 2.25 is drawn as the C library renders it; a newline starts
    // the next line at the line start.
    ASSERT_EQ(run("warpper.clear(1, 1); warpper.printf(\"v = %.1f\\nok\", 2.25);"), test_support::kNothingRaised);
    // Picture and cursor are saved now, because the reference drawing below clears the screen and
    // moves the same font's cursor.
    const Pixels printed = readBack(*show);
    const float cursorX = show->loop().font()->cursorX, cursorY = show->loop().font()->cursorY;
    char expected[64];
    // 2.25 lies exactly between 2.2 and 2.3, and C libraries differ in how they round such a tie.
    // The expected text is therefore formatted here and not written out.
    std::snprintf(expected, sizeof expected, "v = %.1f\nok", 2.25);
    show->loop().clear(true, true);
    // The reference text must start where the script's text started, or no pixel comparison could
    // succeed.
    show->loop().font()->setTextPos(0.25f, 0.5f);
    show->loop().font()->drawText(expected);
    EXPECT_EQ(readBack(*show).rgba, printed.rgba);
    EXPECT_EQ(show->loop().font()->cursorX, cursorX);
    EXPECT_EQ(show->loop().font()->cursorY, cursorY);
    // One newline moves the cursor down by one text height: 480 * 0.08 = 38.4, so 240 becomes
    // 278.4.
    EXPECT_EQ(cursorY, 240.0f + 480.0f * 0.08f);

    // A format without conversions is drawn unchanged; %d and %s as written.
    struct Case {
        // In the second case the doubled percent sign shrinks to one, but %d stays as text and the
        // 3 is not drawn.
        const char* script;
        const char* drawn;
    } cases[] = {
        {"warpper.printf(\"Hola\");", "Hola"},
        {"warpper.printf(\"%d%%\", 3);", "%d%"},
        {"warpper.printf(\"%s\");", "%s"},
    };
    for (const Case& c : cases) {
        // Every drawing moves the cursor, so the position is set again before the script's text
        // and before the reference.
        show->loop().font()->setTextPos(0.1f, 0.1f);
        ASSERT_EQ(run(std::string("warpper.clear(1, 1);") + c.script), test_support::kNothingRaised) << c.script;
        const Pixels got = readBack(*show);
        show->loop().clear(true, true);
        show->loop().font()->setTextPos(0.1f, 0.1f);
        show->loop().font()->drawText(c.drawn);
        EXPECT_EQ(readBack(*show).rgba, got.rgba) << c.script;
    }
}

TEST_F(WarpperMembers, PresentFpsDrawsFromItsThirdCall) {
    // The count must begin at zero, because the display depends on how many calls came before.
    show->frameRate().reset();
    base::ShowClock clock;
    script::Timer timer(clock);
    timer.globalStart();
    show->setShowTimer(&timer);
    auto frame = [&] {
        // ASSERT_EQ leaves a function without a value, which this lambda cannot do as it returns a
        // bool; hence EXPECT_EQ. The clear makes sure that ink found below comes from this call.
        EXPECT_EQ(run("warpper.clear(1, 1); warpper.presentFPS();"), test_support::kNothingRaised);
        const Pixels p = readBack(*show);
        // Four bytes make a pixel. Only the first three are tested, since the alpha byte may be
        // set on a black pixel too.
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            if (p.rgba[i] | p.rgba[i + 1] | p.rgba[i + 2]) return true;
        return false;
    };
    EXPECT_FALSE(frame());
    EXPECT_FALSE(frame());
    EXPECT_TRUE(frame());
    EXPECT_EQ(show->frameRate().frameCount(), 3);
    // The timer and its clock are locals and end before the fixture's show, so the pointer is
    // taken back first.
    show->setShowTimer(nullptr);
}

TEST(WarpperInstance, AMadeWarpperKeepsTheShowClockAndTimer) {
    base::ShowClock clock(10.0);
    script::Timer timer(clock);
    timer.globalStart();
    render::Warpper show;
    // Clock and timer go in before createInstance, which hands them on to the new object.
    show.setShowClock(&clock);
    show.setShowTimer(&timer);
    std::unique_ptr<script::ScriptObject> made(show.createInstance());
    // The name is checked with an ASSERT because the cast below relies on the object being a
    // Warpper.
    ASSERT_STREQ(made->className(), "Warpper");
    const auto& madeWarpper = static_cast<const render::Warpper&>(*made);
    EXPECT_EQ(madeWarpper.loop().showClock(), &clock);
    clock.countPresentedFrame();
    // The frame was counted after the object was made, so it must hold the same clock and not a
    // copy. At 10 frames a second one frame is 0.1 seconds, or 100 milliseconds.
    EXPECT_EQ(madeWarpper.showTime(), 100);
}

TEST_F(WarpperMembers, KeyPressedAnswersOncePerKeyDown) {
    // This only queues a key message; the show learns of it when a flip takes the queue.
    win::injectKeyDown(*show->loop().showWindow(), 'A');
    // The order of the questions matters, because a positive answer uses up the key press. -1 and
    // 300 lie outside the key codes and answer 0 without raising an error.
    ASSERT_EQ(run("k1 = warpper.keyPressed(65);\n"
                  "warpper.flip();\n"
                  "k2 = warpper.keyPressed(65);\n"
                  "k3 = warpper.keyPressed(65);\n"
                  "k4 = warpper.keyPressed(-1);\n"
                  "k5 = warpper.keyPressed(300);\n"
                  "k6 = warpper.keyPressed(65.7);"),
              test_support::kNothingRaised);
    EXPECT_EQ(number("k1"), 0.0f);  // not yet processed: only a flip takes the messages
    EXPECT_EQ(number("k2"), 1.0f);
    EXPECT_EQ(number("k3"), 0.0f);
    EXPECT_EQ(number("k4"), 0.0f);
    EXPECT_EQ(number("k5"), 0.0f);
    // The press is already used up, so this 0 says nothing about the fraction; the second key
    // press below tests that.
    EXPECT_EQ(number("k6"), 0.0f);
    win::injectKeyDown(*show->loop().showWindow(), 'A');
    ASSERT_EQ(run("warpper.flip(); k7 = warpper.keyPressed(65.7);"), test_support::kNothingRaised);
    EXPECT_EQ(number("k7"), 1.0f);  // 65.7 is key 65
}

TEST_F(WarpperMembers, AFlipAfterTheWindowClosedEndsTheShowQuietly) {
    win::injectKeyDown(*show->loop().showWindow(), win::kVkEscape);
    // The flip processes the Escape key, which closes the window, and then raises "ok". The script
    // stops there, so x keeps 1 and never becomes 2.
    const std::string text = run("x = 1; warpper.flip(); x = 2;");
    EXPECT_EQ(text, "ok");
    EXPECT_TRUE(base::isQuietEnd(text.c_str()));
    EXPECT_EQ(number("x"), 1.0f);
}

TEST_F(WarpperMembers, AFlipDuringAPauseEndsTheShowQuietly) {
    // Entering the menu loop pauses the show, and a flip in that state ends the script with the
    // same quiet text.
    show->loop().windowProcedure({show->loop().showWindow(), win::kWmEnterMenuLoop, 0, 0});
    EXPECT_EQ(run("warpper.flip();"), "ok");
    // Takes back the pause that the menu message started, before the fixture tears the show down.
    show->loop().pause(false);
}

namespace {

const std::filesystem::path kAudioDir = test_support::testDataPath("audio");

}  // namespace

TEST_F(WarpperMembers, MusicOnTheSilentOutput) {
    EXPECT_EQ(run("warpper.playStream();"), test_support::kNothingRaised);  // no stream yet: nothing happens
    EXPECT_FALSE(show->soundReady());
    // A missing file is reported by name even while the sound system is still closed.
    EXPECT_EQ(run("warpper.createStream(\"missing.ogg\");"), "Error 'missing.ogg' no encontrado.");
    EXPECT_EQ(run("warpper.initSound();"), test_support::kNothingRaised);
    EXPECT_TRUE(show->soundReady());
    EXPECT_EQ(show->music()->stream(), nullptr);
    // A second start raises the error of a failed start, although the first one is still running.
    EXPECT_EQ(run("warpper.initSound();"), "Can't initialize digital sound system");
    EXPECT_EQ(run("warpper.createStream(\"missing.ogg\");"), "Error 'missing.ogg' no encontrado.");
    // The checks above need no audio file; those below play real ones.
    VK_REQUIRE_TEST_DATA("audio/raylib_target.ogg");
    const std::string first = (kAudioDir / "raylib_target.ogg").string();
    const std::string second = (kAudioDir / "raylib_target.flac").string();
    ASSERT_EQ(run("warpper.createStream(\"" + first + "\"); warpper.playStream();"), test_support::kNothingRaised);
    EXPECT_NE(show->music()->stream(), nullptr);
    EXPECT_TRUE(platform::audioMusicPlaying());
    ASSERT_EQ(run("warpper.createStream(\"" + second + "\"); warpper.playStream();"), test_support::kNothingRaised);
    // Replacing a stream must close the old one, or each change of music would leave one more
    // open.
    EXPECT_EQ(platform::audioOpenMusicCount(), 1);  // the first stream was freed
    // Shutting down frees the stream and the sound system, once.
    show->shutdown();
    EXPECT_FALSE(show->soundReady());
    EXPECT_EQ(platform::audioOpenMusicCount(), 0);
    EXPECT_FALSE(platform::audioIsOpen());
    // The second call finds everything already freed and has to do nothing.
    show->shutdown();
}

TEST(WarpperMusic, MuteStartsTheSoundSystemOnTheSilentOutput) {
    render::RenderSettings options = headlessOptions();
    options.mute = true;
    render::Warpper show(options);
    show.initSound();
    // "dummy" is SDL's driver without output, so muting keeps the sound code running and only
    // takes away the device.
    EXPECT_EQ(platform::audioDriverName(), "dummy");
    show.freeSound();
    EXPECT_FALSE(platform::audioIsOpen());
}
