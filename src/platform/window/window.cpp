#include "platform/window/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "platform/window/key_translation.h"
#include "platform/window/program_icon.h"
#include "platform/window/screen_cover.h"
#include "platform/window/virtual_keys.h"

namespace platform::window {

namespace {

// --- video ------------------------------------------------------------------

// A page's canvas is the window; full screen is the page's to ask for, on a
// click, as browsers grant it only then.
#ifdef __EMSCRIPTEN__
constexpr bool kInPage = true;
#else
constexpr bool kInPage = false;
#endif

bool gVideoStarted = false;
// Set by the startVideo call that succeeds; stopVideo leaves it as it is.
bool gHeadless = false;

// A Wayland display is found through XDG_RUNTIME_DIR, or named by an absolute WAYLAND_DISPLAY.
bool waylandReachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // A variable set to an empty string counts as unset. A relative display name such as
    // "wayland-0" is not enough alone, since it is looked up inside the runtime directory.
    return (runtime != nullptr && *runtime != 0) || (display != nullptr && display[0] == '/');
}

// SDL probes Wayland even where it cannot be reached, and libwayland then
// complains on standard error about XDG_RUNTIME_DIR. Where it cannot be
// reached, SDL gets its own list of drivers without it (and without the two
// it only starts when they are asked for alone); a driver asked for in
// SDL_VIDEODRIVER is left alone.
void passOverUnreachableWayland() {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((asked != nullptr && *asked != 0) || waylandReachable()) return;
    std::string drivers;
    // Keeps SDL's own order of preference, because SDL tries the drivers of a comma-separated hint
    // from left to right.
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string name = SDL_GetVideoDriver(i);
        if (name == "wayland" || name == "dummy" || name == "evdev") continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

// --- the windows that receive messages --------------------------------------

constexpr int kMaxWindows = 8;
// Open windows, not owned. A null slot is free, and leave() makes it reusable.
Window* gWindows[kMaxWindows] = {};

// Takes the first free slot, so the order of the table is not the order of creation.
void enter(Window* window) {
    for (Window*& slot : gWindows)
        if (slot == nullptr) {
            slot = window;
            return;
        }
}

void leave(Window* window) {
    for (Window*& slot : gWindows)
        if (slot == window) slot = nullptr;
}

// Null for an id that is not in the table, for example an event of the loading box or of a window
// already destroyed; the translators then drop the event.
Window* windowOfId(std::uint32_t id) {
    for (Window* window : gWindows)
        if (window != nullptr && window->sdlId() == id) return window;
    return nullptr;
}

// --- the thread's queue: a fixed ring, so reading it allocates nothing -------

constexpr std::uint32_t kWmMouseMove = 0x0200;
constexpr int kQueueCapacity = 1024;
Message gQueue[kQueueCapacity];
int gQueueCount = 0;

// A full queue drops the newest message, as a full system queue does.
void enqueue(const Message& message) {
    if (gQueueCount < kQueueCapacity) gQueue[gQueueCount++] = message;
}

// Closes the gap and keeps arrival order: removing index 1 from A, B, C leaves A, C. A forward
// copy is right here because the destination lies before the source.
void removeAt(int index) {
    std::copy(gQueue + index + 1, gQueue + gQueueCount, gQueue + index);
    --gQueueCount;
}

// Compacts in place in one pass; kept cannot overtake i, so nothing unread is overwritten. The
// destructor calls it so that no queued message points at a freed window.
void dropMessagesOf(const Window* window) {
    int kept = 0;
    for (int i = 0; i < gQueueCount; ++i)
        if (gQueue[i].window != window) gQueue[kept++] = gQueue[i];
    gQueueCount = kept;
}

// The quit message has no window, so only a null filter takes it.
bool matches(const Message& message, const Window* filter) {
    return filter == nullptr || message.window == filter;
}

// Searches from the oldest message on and leaves those of other windows queued in their order.
bool takeQueued(Message& out, const Window* filter) {
    for (int i = 0; i < gQueueCount; ++i)
        if (matches(gQueue[i], filter)) {
            out = gQueue[i];
            removeAt(i);
            return true;
        }
    return false;
}

// --- SDL events into messages -----------------------------------------------

// Alt itself and F10 arrive as system keys, as does any key while Alt is held.
bool isSystemKey(std::uint32_t virtualKey, Uint16 mod) {
    // Alt is also tested by its own code because its release can arrive with the modifier already
    // cleared.
    return (mod & KMOD_ALT) != 0 || virtualKey == kVkMenu || virtualKey == kVkF10;
}

void translateKey(const SDL_KeyboardEvent& key) {
    Window* window = windowOfId(key.windowID);
    const std::uint32_t virtualKey = virtualKeyOf(key.keysym.sym, key.keysym.scancode);
    if (window == nullptr || virtualKey == kVkNone) return;
    const bool down = key.type == SDL_KEYDOWN;
    const bool system = isSystemKey(virtualKey, key.keysym.mod);
    // The 1 in lParam is the repeat count, held in the low bits as in a Windows key message.
    Message message{window, 0, virtualKey, 1};
    if ((key.keysym.mod & KMOD_ALT) != 0) message.lParam |= kKeyAltDownBit;
    // Only the first press lacks this bit: repeats and releases both mean the key was down before.
    // A procedure can use it to tell a fresh press from auto-repeat.
    if (!down || key.repeat != 0) message.lParam |= kKeyWasDownBit;
    if (down) message.id = system ? kWmSysKeyDown : kWmKeyDown;
    else message.id = system ? kWmSysKeyUp : kWmKeyUp;
    enqueue(message);
}

void translateWindowEvent(const SDL_WindowEvent& event) {
    Window* window = windowOfId(event.windowID);
    if (window == nullptr) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: enqueue({window, kWmClose, 0, 0}); break;
    case SDL_WINDOWEVENT_MINIMIZED: enqueue({window, kWmSize, kSizeMinimized, 0}); break;
    case SDL_WINDOWEVENT_MAXIMIZED: enqueue({window, kWmSize, kSizeMaximized, 0}); break;
    case SDL_WINDOWEVENT_RESTORED: enqueue({window, kWmSize, kSizeRestored, 0}); break;
    // Entering counts as a mouse move, so the cursor is chosen at once, even before any motion
    // event.
    case SDL_WINDOWEVENT_ENTER: enqueue({window, kWmMouseMove, 0, 0}); break;
    default: break;
    }
}

void translate(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event.key); break;
    case SDL_WINDOWEVENT: translateWindowEvent(event.window); break;
    case SDL_MOUSEMOTION:
        // The position is not passed on; lParam stays 0.
        if (Window* window = windowOfId(event.motion.windowID)) enqueue({window, kWmMouseMove, 0, 0});
        break;
    case SDL_QUIT:
        // An interrupt or the session ending: a close request to every window.
        for (Window* window : gWindows)
            if (window != nullptr) enqueue({window, kWmClose, 0, 0});
        break;
    default: break;
    }
}

void pumpEvents() {
    // SDL is polled only while its video runs. Posted messages can still be read without it.
    if (!gVideoStarted) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event);
}

// SDL_PushEvent copies the event into SDL's queue, so it becomes a message at the next pump. It
// reports a change without making one: the real window is not minimised or closed by it.
void pushWindowEvent(const Window& window, Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = window.sdlId();
    event.window.event = kind;
    event.window.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

void pushKey(const Window& window, std::uint32_t virtualKey, bool down, bool altHeld, bool repeat) {
    std::int32_t keycode = 0, scancode = 0;
    // A code without an SDL key pushes nothing.
    if (!sdlKeyOf(virtualKey, keycode, scancode)) return;
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = window.sdlId();
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = keycode;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // Only the modifier is set; no key event for Alt itself is pushed.
    event.key.keysym.mod = altHeld ? KMOD_LALT : KMOD_NONE;
    event.key.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

// A mouse moving over the window asks what is under it and which cursor to show.
std::intptr_t mouseMoved(const Message& message) {
    // The hit test comes first because its answer goes into the cursor request: hit code in the
    // low word, mouse-move id in the high word, so 0x0200 becomes 0x02000000 before the two are
    // joined. The move itself reaches the procedure last.
    const std::intptr_t hit = sendMessage(message.window, kWmNcHitTest);
    sendMessage(message.window, kWmSetCursor, 0, static_cast<std::uint32_t>(hit) | kWmMouseMove << 16);
    return message.window->callProcedure(message);
}

}  // namespace

// --- video ------------------------------------------------------------------

bool startVideo(bool headless) {
    if (gVideoStarted) return true;
    if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    else passOverUnreachableWayland();
    // The show ends by its own messages: no quit on the last window, no minimise on focus loss in tests.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // In a page the frame loop hands control to the browser itself, after the
    // page has seen the frame (platform/web/page.h); SDL's own yield in each
    // swap would let the browser take the picture away first.
    if (kInPage) SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    gVideoStarted = true;
    gHeadless = headless;
    return true;
}

bool videoHeadless() { return gHeadless; }

void stopVideo() {
    if (!gVideoStarted) return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gVideoStarted = false;
    // Drops whatever is still queued, a quit message included, so a later start begins empty.
    gQueueCount = 0;
}

// --- the window -------------------------------------------------------------

Window* Window::create(const WindowSettings& settings, Procedure procedure, void* context) {
    if (!gVideoStarted) return nullptr;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (settings.glCapable) flags |= SDL_WINDOW_OPENGL;
    const bool windowed = settings.windowed || gHeadless || kInPage;
    if (!windowed) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS | SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_Window* sdl = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (sdl == nullptr) return nullptr;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(programIconPixels()), kIconSize,
                                                           kIconSize, 32, kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    if (icon != nullptr) {
        SDL_SetWindowIcon(sdl, icon);
        SDL_FreeSurface(icon);
    }
    Window* window = new Window(sdl, procedure, context, windowed);
    enter(window);
    // The window system asks for the tracking limits while it creates a window.
    MinMaxInfo limits;
    Message ask{window, kWmGetMinMaxInfo, 0, 0};
    ask.minMax = &limits;
    window->callProcedure(ask);
    if (limits.minTrackWidth > 0 && limits.minTrackHeight > 0)
        SDL_SetWindowMinimumSize(sdl, limits.minTrackWidth, limits.minTrackHeight);
    return window;
}

// The SDL id is stored once, as windowOfId compares it for each event.
Window::Window(SDL_Window* window, Procedure handler, void* context, bool windowed)
    : window_(window), id_(SDL_GetWindowID(window)), procedure_(handler), procedureContext_(context), windowed_(windowed) {}

Window::~Window() {
    // Leaving the table first matters for messages already taken out of the queue: dispatchMessage
    // no longer finds the window and drops them.
    leave(this);
    dropMessagesOf(this);
    SDL_DestroyWindow(window_);
}

void Window::show() {
    SDL_ShowWindow(window_);
    // Comes after showing, so that the size checked is that of the window on the screen.
    if (!windowed_ && !gHeadless) coverDisplay(window_);
}
void Window::bringToForeground() { SDL_RaiseWindow(window_); }
void Window::setTopmost() {
    if (!windowed_) SDL_SetWindowAlwaysOnTop(window_, SDL_TRUE);
}
void Window::setSizeListener(SizeListener listener, void* context) {
    sizeListener_ = listener;
    sizeContext_ = context;
}

void Window::sizeChanged(std::uint32_t sizeType) {
    const bool minimized = sizeType == kSizeMinimized || sizeType == kSizeMaxHide;
    // Only a change is reported. Minimise, minimise, restore calls the listener twice, with true
    // and then false; maximising a window that was not minimised calls it not at all.
    if (minimized == minimized_) return;
    minimized_ = minimized;
    if (sizeListener_ != nullptr) sizeListener_(sizeContext_, minimized);
}

void Window::setKeyboardFocus() { SDL_SetWindowInputFocus(window_); }
void Window::setPopupStyle() {
    if (!windowed_) SDL_SetWindowBordered(window_, SDL_FALSE);
}

ScreenRect Window::windowRect() const {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    // Right and bottom lie just past the window: 640 × 480 at (100, 50) gives 100, 50, 740, 530.
    return {x, y, x + w, y + h};
}

ScreenRect Window::clientRect() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {0, 0, w, h};
}

// --- the queue ----------------------------------------------------------------

bool peekMessage(Message& out, Window* filter) {
    // Messages already queued go first; SDL is pumped only when none of them fits the filter.
    if (takeQueued(out, filter)) return true;
    pumpEvents();
    return takeQueued(out, filter);
}

bool getMessage(Message& out, Window* filter) {
    while (!peekMessage(out, filter)) {
        SDL_Event event;
        // The wait takes the event out of SDL's queue, so it must be translated here or it would
        // be lost. Each wait ends after at most 100 ms, and the loop then looks again.
        if (gVideoStarted && SDL_WaitEventTimeout(&event, 100)) translate(event);
    }
    return out.id != kWmQuit;
}

std::intptr_t dispatchMessage(const Message& message) {
    Window* window = message.window;
    if (window == nullptr) return 0;
    // Compares the pointer only, without following it, since the window may already have been
    // deleted.
    if (std::find(std::begin(gWindows), std::end(gWindows), window) == std::end(gWindows)) return 0;
    if (message.id == kWmMouseMove) return mouseMoved(message);
    return window->callProcedure(message);
}

// Returns the procedure's result to the caller. Unlike dispatchMessage it does not look in the
// table, so the window must be null or still alive.
std::intptr_t sendMessage(Window* window, std::uint32_t id, std::uint32_t wParam, std::uint32_t lParam) {
    if (window == nullptr) return 0;
    return window->callProcedure(Message{window, id, wParam, lParam});
}

void postMessage(Window* window, std::uint32_t id, std::uint32_t wParam, std::uint32_t lParam) {
    if (window != nullptr) enqueue({window, id, wParam, lParam});
}

// The exit code travels in wParam as unsigned: -1 becomes 0xFFFFFFFF and has to be cast back by
// the reader.
void postQuitMessage(int exitCode) { enqueue({nullptr, kWmQuit, static_cast<std::uint32_t>(exitCode), 0}); }

// Follow-up messages go through sendMessage and so back to the window's procedure, which can stop
// each step. Alt+F4 first arrives there as a system command with kScClose and, if that is passed
// on here too, as kWmClose.
std::intptr_t defaultProcedure(const Message& message) {
    switch (message.id) {
    case kWmSysKeyDown:
        if ((message.lParam & kKeyAltDownBit) != 0 && message.wParam == kVkF4)
            return sendMessage(message.window, kWmSysCommand, kScClose);
        if ((message.lParam & kKeyAltDownBit) != 0 && message.wParam == kVkSpace)
            return sendMessage(message.window, kWmSysCommand, kScKeyMenu, ' ');
        return 0;
    case kWmSysKeyUp:
        // The menu is asked for on release, not on press, so holding Alt for a combination does
        // not ask for it at once.
        if (message.wParam == kVkMenu || message.wParam == kVkF10)
            return sendMessage(message.window, kWmSysCommand, kScKeyMenu);
        return 0;
    case kWmSysCommand:
        if (message.wParam == kScClose) return sendMessage(message.window, kWmClose);
        if (message.wParam == kScMinimize && message.window != nullptr) SDL_MinimizeWindow(message.window->sdlWindow());
        // The window has no menu: SC_KEYMENU and the rest do nothing.
        return 0;
    case kWmSetCursor:
        setCursorVisible(true);  // the class cursor, the arrow
        return 0;
    case kWmNcHitTest: return kHtClient;
    case kWmSize:
        if (message.window != nullptr) message.window->sizeChanged(message.wParam);
        return 0;
    // WM_CLOSE would destroy the window; the one window procedure always handles it itself.
    default: return 0;
    }
}

// --- the cursor ---------------------------------------------------------------

void setCursorVisible(bool visible) {
    // SDL has one cursor state for the whole program, so this is not per window.
    if (gVideoStarted) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// SDL_QUERY reads the state without changing it. False while video is stopped.
bool cursorVisible() { return gVideoStarted && SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

// --- events for tests -----------------------------------------------------------

void injectKeyDown(const Window& window, std::uint32_t virtualKey, bool altHeld, bool repeat) {
    pushKey(window, virtualKey, true, altHeld, repeat);
}
void injectKeyUp(const Window& window, std::uint32_t virtualKey, bool altHeld) {
    pushKey(window, virtualKey, false, altHeld, false);
}
void injectMinimize(const Window& window) { pushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED); }
void injectRestore(const Window& window) { pushWindowEvent(window, SDL_WINDOWEVENT_RESTORED); }
void injectCloseRequest(const Window& window) { pushWindowEvent(window, SDL_WINDOWEVENT_CLOSE); }
void injectMouseMotion(const Window& window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = window.sdlId();
    // The coordinates go into the SDL event, but translate passes on only that the mouse moved.
    event.motion.x = x;
    event.motion.y = y;
    event.motion.timestamp = SDL_GetTicks();
    SDL_PushEvent(&event);
}

}  // namespace platform::window
