// The show's window and the thread's message queue, standing in for the
// window system's popup window and its message pump. SDL events are turned
// into Messages (window_message.h) as the queue is read, so the owner's window
// procedure sees key-downs with virtual-key codes, key-ups, repeats, close
// requests, minimise and restore, and the cursor requests.
//
// Full screen is SDL's desktop full screen (the graphics device scales its back
// buffer into it); windowed opens a window of the back-buffer size; headless
// runs on SDL's offscreen driver, where nothing is shown and tests inject
// events (inject*, below) that go through the same translation.
#pragma once

#include <cstdint>

#include "platform/window/window_message.h"

struct SDL_Window;

namespace platform::window {

// The window procedure: every message dispatched or sent to a window goes here,
// with the context the window was made with (the object the procedure serves).
// Its result counts only for the messages that say so (WM_SETCURSOR, WM_NCHITTEST).
using Procedure = std::intptr_t (*)(void* context, const Message& message);

// Told by the default procedure when the window is minimised and when it comes
// back from that: what a full-screen device hears as losing and regaining the screen.
using SizeListener = void (*)(void* context, bool minimized);

// Starts SDL's video once for the process: the offscreen driver when headless,
// else the system's. False when no video driver can start.
bool startVideo(bool headless);
bool videoHeadless();
void stopVideo();

struct WindowSettings {
    const char* title = "";
    int width = 640;  // the back buffer's size: the windowed and headless window's size
    int height = 480;
    bool windowed = false;  // else desktop full screen
    bool glCapable = true;  // the graphics device draws into it
};

struct ScreenRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What WM_GETMINMAXINFO asks the procedure to fill.
struct MinMaxInfo {
    std::int32_t minTrackWidth = 0, minTrackHeight = 0;
};

class Window {
public:
    // Null when the window cannot be made. The icon is the program's own. The
    // context is handed to every call of the procedure; it is not owned.
    static Window* create(const WindowSettings& settings, Procedure procedure, void* context);
    // Destroys the window; its queued messages go with it.
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void show();
    void bringToForeground();
    void setTopmost();
    void setKeyboardFocus();
    void setPopupStyle();  // no frame, no caption
    void setSizeListener(SizeListener listener, void* context);
    ScreenRect windowRect() const;
    ScreenRect clientRect() const;  // 0, 0 and the drawable size
    bool windowed() const { return windowed_; }

    SDL_Window* sdlWindow() const { return window_; }  // for the graphics device
    std::uint32_t sdlId() const { return id_; }
    // Runs the window procedure on the message.
    std::intptr_t callProcedure(const Message& message) const { return procedure_(procedureContext_, message); }
    // The default procedure's part of WM_SIZE.
    void sizeChanged(std::uint32_t sizeType);

private:
    Window(SDL_Window* window, Procedure handler, void* context, bool windowed);
    SDL_Window* window_;
    std::uint32_t id_;
    Procedure procedure_;
    void* procedureContext_;
    bool windowed_;
    SizeListener sizeListener_ = nullptr;
    void* sizeContext_ = nullptr;
    bool minimized_ = false;
};

// --- the message queue ------------------------------------------------------

// Takes the next message for `filter` (any message of the thread when null),
// without waiting. False when none is waiting.
bool peekMessage(Message& out, Window* filter);
// Waits for the next message for `filter`; false when it is the quit message.
bool getMessage(Message& out, Window* filter);
// Nothing to translate: the player reads key messages, not characters.
inline void translateMessage(const Message&) {}
// Runs the message's window procedure. Messages of a window that has gone away are dropped.
std::intptr_t dispatchMessage(const Message& message);
// Runs the window procedure at once (a message sent to the same thread).
std::intptr_t sendMessage(Window* window, std::uint32_t id, std::uint32_t wParam = 0, std::uint32_t lParam = 0);
// Queues a message for the window.
void postMessage(Window* window, std::uint32_t id, std::uint32_t wParam = 0, std::uint32_t lParam = 0);
// Queues the thread's quit message.
void postQuitMessage(int exitCode);
// What the window system does with a message the procedure leaves to it:
// Alt+F4 becomes SC_CLOSE, SC_CLOSE becomes WM_CLOSE, Alt alone, F10 and
// Alt+Space ask for the window menu (SC_KEYMENU), WM_SETCURSOR shows the arrow,
// WM_SIZE tells the size listener about minimising and restoring.
std::intptr_t defaultProcedure(const Message& message);

// --- the cursor -------------------------------------------------------------

// Shows or hides the mouse cursor over the show's windows.
void setCursorVisible(bool visible);
bool cursorVisible();

// --- events for tests -------------------------------------------------------
// Each pushes the SDL event a real keyboard or window manager would send.

void injectKeyDown(const Window& window, std::uint32_t virtualKey, bool altHeld = false, bool repeat = false);
void injectKeyUp(const Window& window, std::uint32_t virtualKey, bool altHeld = false);
void injectMinimize(const Window& window);
void injectRestore(const Window& window);
void injectCloseRequest(const Window& window);
void injectMouseMotion(const Window& window, int x, int y);

}  // namespace platform::window
