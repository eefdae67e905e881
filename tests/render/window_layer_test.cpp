// The window layer by itself: key codes both ways, the thread's queue and its
// filters, the default procedure's system keys, the loading box and the icon.
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/key_translation.h"
#include "platform/window/loading_box.h"
#include "platform/window/program_icon.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

namespace win = platform::window;

namespace {

// Shared by both windows of the fixture, so it shows the order of messages across them. It
// outlives each test and has to be emptied in SetUp.
std::vector<win::Message> gReceived;

// Records into the vector the window was made with.
std::intptr_t recordingProcedure(void* context, const win::Message& message) {
    // The context is the pointer given to Window::create, so that vector must live as long as its
    // window.
    static_cast<std::vector<win::Message>*>(context)->push_back(message);
    // The default procedure may send further messages to the same window. The message is recorded
    // before the call, so a cause stands ahead of its effects.
    return win::defaultProcedure(message);
}

class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(win::startVideo(true));
        win::WindowSettings settings;
        settings.title = "test";
        settings.width = 32;
        settings.height = 24;
        settings.glCapable = false;
        first.reset(win::Window::create(settings, recordingProcedure, &gReceived));
        second.reset(win::Window::create(settings, recordingProcedure, &gReceived));
        ASSERT_TRUE(first && second);
        // Making windows queues messages and also calls the procedure directly. Draining removes
        // the first kind without dispatching it, and the clear below removes the second.
        drain();
        gReceived.clear();
    }
    void drain() {
        win::Message message;
        // With a null filter the messages of both windows are taken.
        while (win::peekMessage(message, nullptr)) {
        }
    }
    std::vector<std::uint32_t> receivedIds() const {
        std::vector<std::uint32_t> ids;
        // Keeps only the ids, so that a whole sequence can be compared at once.
        for (const win::Message& m : gReceived) ids.push_back(m.id);
        return ids;
    }
    std::unique_ptr<win::Window> first, second;
};

}  // namespace

TEST(KeyTranslation, EveryCodeAKeyProducesComesBack) {
    int mapped = 0;
    for (std::uint32_t code = 1; code < 256; ++code) {
        std::int32_t keycode = 0, scancode = 0;
        // Codes that no key produces are skipped; only the others have to survive the way to SDL's
        // key and back.
        if (!win::sdlKeyOf(code, keycode, scancode)) continue;
        ++mapped;
        EXPECT_EQ(win::virtualKeyOf(keycode, scancode), code) << code;
    }
    // The lower limit of 66 keeps the test from passing when the table maps few keys or none.
    EXPECT_GE(mapped, 26 + 10 + 12 + 10 + 4 + 4);  // letters, digits, F-keys, keypad, arrows, more
}

TEST_F(WindowLayer, TheCreatingWindowIsAskedForItsLimits) {
    gReceived.clear();
    win::WindowSettings settings;
    settings.glCapable = false;
    std::unique_ptr<win::Window> third(win::Window::create(settings, recordingProcedure, &gReceived));
    // The message came during create itself, before the caller had the window, and it was the only
    // one.
    ASSERT_EQ(gReceived.size(), 1u);
    EXPECT_EQ(gReceived[0].id, win::kWmGetMinMaxInfo);
    EXPECT_NE(gReceived[0].minMax, nullptr);
}

TEST_F(WindowLayer, EachWindowsProcedureGetsItsOwnContext) {
    win::WindowSettings settings;
    settings.glCapable = false;
    // The vectors are declared before the windows and so are destroyed after them; the procedures
    // write into them as long as the windows exist.
    std::vector<win::Message> mine, theirs;
    std::unique_ptr<win::Window> a(win::Window::create(settings, recordingProcedure, &mine));
    std::unique_ptr<win::Window> b(win::Window::create(settings, recordingProcedure, &theirs));
    mine.clear();
    theirs.clear();
    // Sending calls the procedure at once, while posting only puts the message in the queue until
    // it is peeked and dispatched. Both ways must reach the right context.
    win::sendMessage(a.get(), win::kWmKeyDown, 'A');
    win::postMessage(b.get(), win::kWmKeyDown, 'B');
    win::Message message;
    ASSERT_TRUE(win::peekMessage(message, b.get()));
    win::dispatchMessage(message);
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].window, a.get());
    EXPECT_EQ(mine[0].wParam, static_cast<std::uint32_t>('A'));
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].window, b.get());
    EXPECT_EQ(theirs[0].wParam, static_cast<std::uint32_t>('B'));
}

TEST_F(WindowLayer, TheFilterTakesOnlyTheWindowsMessages) {
    win::postMessage(first.get(), win::kWmKeyDown, 'A');
    win::postMessage(second.get(), win::kWmKeyDown, 'B');
    // The quit message belongs to no window, so neither filtered peek below may return it.
    win::postQuitMessage(3);
    win::Message message;
    // The second window's message comes first although it was posted later, and the first window's
    // one stays queued.
    ASSERT_TRUE(win::peekMessage(message, second.get()));
    EXPECT_EQ(message.wParam, static_cast<std::uint32_t>('B'));
    EXPECT_FALSE(win::peekMessage(message, second.get()));  // the quit message is the thread's
    ASSERT_TRUE(win::peekMessage(message, first.get()));
    EXPECT_EQ(message.wParam, static_cast<std::uint32_t>('A'));
    // getMessage answers false for the quit message but still fills it in, so the exit code 3 can
    // be read.
    EXPECT_FALSE(win::getMessage(message, nullptr));  // without a filter the quit message comes
    EXPECT_EQ(message.id, win::kWmQuit);
    EXPECT_EQ(message.wParam, 3u);
}

TEST_F(WindowLayer, ADestroyedWindowTakesItsMessagesWithIt) {
    win::postMessage(first.get(), win::kWmKeyDown, 'A');
    // A copy taken out before the window goes away, as a message loop might still hold one.
    win::Message stale{first.get(), win::kWmKeyDown, 'A', 0};
    first.reset();
    win::Message message;
    // The queued key went with its window; a loop would otherwise get a pointer to a destroyed
    // one.
    EXPECT_FALSE(win::peekMessage(message, nullptr));
    gReceived.clear();
    // The dispatch has to recognise that the window is gone without reading through the pointer,
    // and answers 0 without calling the procedure.
    EXPECT_EQ(win::dispatchMessage(stale), 0);
    EXPECT_TRUE(gReceived.empty());
}

TEST_F(WindowLayer, AltF4BecomesACloseAndAltAloneAsksForTheMenu) {
    win::injectKeyDown(*first, win::kVkF4, true);
    // The Alt flag is already false when Alt itself comes up, but the message still arrives as a
    // system key.
    win::injectKeyUp(*first, win::kVkMenu, false);
    win::Message message;
    while (win::peekMessage(message, first.get())) win::dispatchMessage(message);
    // Two messages were queued and five arrive. F4 with Alt makes the default procedure send the
    // close command, and that command sends the close. Releasing Alt makes it send the menu
    // command. The close does not stop the key message still waiting.
    EXPECT_EQ(receivedIds(), (std::vector<std::uint32_t>{win::kWmSysKeyDown, win::kWmSysCommand, win::kWmClose,
                                                         win::kWmSysKeyUp, win::kWmSysCommand}));
    EXPECT_EQ(gReceived[1].wParam, win::kScClose);
    EXPECT_EQ(gReceived[4].wParam, win::kScKeyMenu);
}

TEST_F(WindowLayer, KeyMessagesCarryTheirFlags) {
    win::injectKeyDown(*first, 'K');
    // The last argument marks a repeat, which sets the bit for a key that was already down. It is
    // still an ordinary key message.
    win::injectKeyDown(*first, 'K', false, true);
    win::injectKeyUp(*first, 'K');
    win::injectKeyDown(*first, 'K', true);
    win::Message message;
    std::vector<win::Message> got;
    while (win::peekMessage(message, first.get())) got.push_back(message);
    // The messages are collected without dispatching, so no default handling adds to the four.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].id, win::kWmKeyDown);
    EXPECT_EQ(got[0].lParam & win::kKeyWasDownBit, 0u);
    EXPECT_EQ(got[1].id, win::kWmKeyDown);
    EXPECT_NE(got[1].lParam & win::kKeyWasDownBit, 0u);
    EXPECT_EQ(got[2].id, win::kWmKeyUp);
    EXPECT_EQ(got[3].id, win::kWmSysKeyDown);
    // Alt changes the id and sets its own bit, while the key code stays the same.
    EXPECT_NE(got[3].lParam & win::kKeyAltDownBit, 0u);
    for (const win::Message& m : got) EXPECT_EQ(m.wParam, static_cast<std::uint32_t>('K'));
}

TEST_F(WindowLayer, MinimiseAndRestoreArriveAsSizeMessagesAndReachTheListener) {
    // Static, because the listener is passed as a plain function pointer and its lambda can
    // capture nothing. It keeps its content between runs, hence the clear.
    static std::vector<bool> heard;
    heard.clear();
    first->setSizeListener([](void*, bool minimized) { heard.push_back(minimized); }, nullptr);
    win::injectMinimize(*first);
    win::injectRestore(*first);
    win::injectRestore(*first);  // a restore without a minimise before it tells nothing
    win::Message message;
    while (win::peekMessage(message, first.get())) win::dispatchMessage(message);
    // The window gets all three size messages, but the listener hears only the two real changes.
    ASSERT_EQ(gReceived.size(), 3u);
    EXPECT_EQ(gReceived[0].id, win::kWmSize);
    EXPECT_EQ(gReceived[0].wParam, win::kSizeMinimized);
    EXPECT_EQ(gReceived[1].wParam, win::kSizeRestored);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(WindowLayer, TheMouseAsksForTheCursor) {
    win::injectMouseMotion(*first, 3, 4);
    win::Message message;
    while (win::peekMessage(message, first.get())) win::dispatchMessage(message);
    ASSERT_GE(gReceived.size(), 2u);
    // The movement first asks which part of the window is under the mouse; the cursor message then
    // carries the answer.
    EXPECT_EQ(gReceived[0].id, win::kWmNcHitTest);
    EXPECT_EQ(gReceived[1].id, win::kWmSetCursor);
    // The low 16 bits hold the hit test's answer, here the client area.
    EXPECT_EQ(gReceived[1].lParam & 0xFFFF, static_cast<std::uint32_t>(win::kHtClient));
    EXPECT_TRUE(win::cursorVisible());  // the default procedure shows the arrow
}

TEST(LoadingBox, ShowsTheIconAndTheText) {
    ASSERT_TRUE(win::startVideo(true));
    std::unique_ptr<win::LoadingBox> box(win::LoadingBox::open());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(win::kLoadingText), "LOADING  .  .  .");
    // A pixel near the corner, away from icon and text, gives the background colour to compare
    // with.
    const std::uint32_t background = box->pixel(2, 2);
    // The icon's disc, left of the text, is blue.
    const std::uint32_t icon = box->pixel(16 + 8, (box->height() - win::kIconSize) / 2 + 20);
    EXPECT_GT(icon & 0xFF, (icon >> 16) & 0xFF);
    // Ink where the text is, background around it.
    int ink = 0;
    for (int y = 0; y < box->height(); ++y)
        for (int x = 64; x < box->width(); ++x) ink += (box->pixel(x, y) & 0xFFFFFF) == 0;
    // Counts pure black pixels right of x 64, ignoring alpha; more than 100 means real letters and
    // not a few stray dots.
    EXPECT_GT(ink, 100);
    EXPECT_EQ(box->pixel(box->width() - 2, box->height() - 2), background);
}

TEST(ProgramIcon, ADiscOnATransparentSquare) {
    const std::uint32_t* pixels = win::programIconPixels();
    // The pixels lie row by row, so row r and column c are at r * kIconSize + c, with alpha in the
    // top byte.
    EXPECT_EQ(pixels[0] >> 24, 0u);  // corner outside the disc
    EXPECT_EQ(pixels[31 * win::kIconSize + 16] >> 24, 0u);  // below the disc
    const std::uint32_t disc = pixels[16 * win::kIconSize + 5];
    EXPECT_EQ(disc >> 24, 0xFFu);
    EXPECT_GT(disc & 0xFF, (disc >> 16) & 0xFF);  // blue
    // The same row as the disc's pixel but seven columns further right, where the stroke's strong
    // red sets it apart from the blue.
    const std::uint32_t stroke = pixels[16 * win::kIconSize + 12];
    EXPECT_GT((stroke >> 16) & 0xFF, 0xC0u);  // the light V
}
