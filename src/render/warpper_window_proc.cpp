// The window procedure's table, the key table and the menu-loop pause.
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "render/warpper.h"

namespace render {

namespace win = platform::window;

namespace {

constexpr std::int32_t kMinTrackSize = 100;

// System commands that do nothing: no sizing, moving or maximising, no window
// menu by Alt, no monitor power-down.
bool ignoredSystemCommand(std::uint32_t command) {
    switch (command & 0xFFF0) {
    case win::kScSize:
    case win::kScMove:
    case win::kScMaximize:
    case win::kScKeyMenu:
    case win::kScMonitorPower: return true;
    default: return false;
    }
}

}  // namespace

std::intptr_t Warpper::windowProcedure(const win::Message& message) {
    switch (message.id) {
    case win::kWmSize:
        active = !(message.wParam == win::kSizeMinimized || message.wParam == win::kSizeMaxHide);
        break;
    case win::kWmClose:
        closeDevice();
        window.reset();  // destroys the window and drops its waiting messages
        focusWindow = nullptr;
        win::postQuitMessage(0);
        return 0;
    case win::kWmSetCursor:
        if (active && ready) {
            win::setCursorVisible(false);
            return 1;
        }
        break;
    case win::kWmGetMinMaxInfo:
        if (message.minMax != nullptr) {
            message.minMax->minTrackWidth = kMinTrackSize;
            message.minMax->minTrackHeight = kMinTrackSize;
        }
        break;
    case win::kWmNcHitTest: return win::kHtClient;  // no frame to drag or size
    case win::kWmKeyDown:
        if (message.wParam < 256) keyState[message.wParam] = 1.0f;
        if (message.wParam == win::kVkEscape) {
            win::sendMessage(message.window, win::kWmClose);
            return 0;  // the window is gone: nothing is left for the default procedure
        }
        break;
    case win::kWmKeyUp:
        if (message.wParam < 256) keyState[message.wParam] = 0.0f;
        break;
    case win::kWmSysCommand:
        if (ignoredSystemCommand(message.wParam)) return 1;
        break;
    case win::kWmEnterMenuLoop: pause(true); break;
    case win::kWmExitMenuLoop: pause(false); break;
    case win::kWmPowerBroadcast:
        if (message.wParam == win::kPbtQuerySuspend || message.wParam == win::kPbtResumeSuspend) return 1;
        break;
    default: break;
    }
    return win::defaultProcedure(message);
}

// Asking clears the entry, so each key-down is reported once.
bool Warpper::keyPressed(int code) {
    if (code < 0 || code >= 256) return false;
    const bool down = keyState[code] != 0.0f;
    keyState[code] = 0.0f;
    return down;
}

void Warpper::pause(bool flag) {
    pauseCount += flag ? 1 : -1;
    ready = pauseCount == 0;
}

}  // namespace render
