// The window procedure's table and the menu-loop pause.
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"
#include "render/frame_hook.h"
#include "render/frame_loop.h"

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

std::intptr_t FrameLoop::windowProcedure(const win::Message& message) {
    switch (message.id) {
    case win::kWmSize:
        active_ = !(message.wParam == win::kSizeMinimized || message.wParam == win::kSizeMaxHide);
        break;
    case win::kWmClose:
        closeDevice();
        window_.reset();  // destroys the window and drops its waiting messages
        win::postQuitMessage(0);
        return 0;
    case win::kWmSetCursor:
        if (active_ && ready_) {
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
        if (hook_ != nullptr && hook_->takeKeyDown(message.wParam)) return 0;
        keys_.keyDown(message.wParam);
        if (message.wParam == win::kVkEscape) {
            win::sendMessage(message.window, win::kWmClose);
            return 0;  // the window is gone: nothing is left for the default procedure
        }
        break;
    case win::kWmKeyUp:
        if (hook_ != nullptr) hook_->keyUp(message.wParam);
        keys_.keyUp(message.wParam);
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

void FrameLoop::pause(bool flag) {
    pauseCount_ += flag ? 1 : -1;
    ready_ = pauseCount_ == 0;
}

}  // namespace render
