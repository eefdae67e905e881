// The window's messages: what the pump hands to the window procedure. SDL events
// are turned into these, with the numbers of the window system the player was
// written for, so the window procedure's table is the code that handles them.
#pragma once

#include <cstdint>

namespace platform::window {

class Window;
struct MinMaxInfo;

struct Message {
    Window* window = nullptr;  // the window it is for; null for the thread's quit message
    std::uint32_t id = 0;
    std::uint32_t wParam = 0;  // key code, size type, system command, ...
    std::uint32_t lParam = 0;  // key messages: repeat count in bits 0-15, bit 29 Alt held, bit 30 was down
    MinMaxInfo* minMax = nullptr;  // WM_GETMINMAXINFO: what the procedure fills
};

// Message numbers.
inline constexpr std::uint32_t kWmDestroy = 0x0002;
inline constexpr std::uint32_t kWmSize = 0x0005;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmQuit = 0x0012;
inline constexpr std::uint32_t kWmSetCursor = 0x0020;
inline constexpr std::uint32_t kWmGetMinMaxInfo = 0x0024;
inline constexpr std::uint32_t kWmNcHitTest = 0x0084;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmKeyUp = 0x0101;
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysKeyUp = 0x0105;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kWmEnterMenuLoop = 0x0211;
inline constexpr std::uint32_t kWmExitMenuLoop = 0x0212;
inline constexpr std::uint32_t kWmPowerBroadcast = 0x0218;

// WM_SIZE size types.
inline constexpr std::uint32_t kSizeRestored = 0;
inline constexpr std::uint32_t kSizeMinimized = 1;
inline constexpr std::uint32_t kSizeMaximized = 2;
inline constexpr std::uint32_t kSizeMaxShow = 3;
inline constexpr std::uint32_t kSizeMaxHide = 4;

// WM_SYSCOMMAND commands.
inline constexpr std::uint32_t kScSize = 0xF000;
inline constexpr std::uint32_t kScMove = 0xF010;
inline constexpr std::uint32_t kScMinimize = 0xF020;
inline constexpr std::uint32_t kScMaximize = 0xF030;
inline constexpr std::uint32_t kScClose = 0xF060;
inline constexpr std::uint32_t kScKeyMenu = 0xF100;
inline constexpr std::uint32_t kScRestore = 0xF120;
inline constexpr std::uint32_t kScMonitorPower = 0xF170;

// WM_POWERBROADCAST events.
inline constexpr std::uint32_t kPbtQuerySuspend = 0;
inline constexpr std::uint32_t kPbtResumeSuspend = 7;

// Key-message lParam bits.
inline constexpr std::uint32_t kKeyAltDownBit = 1u << 29;
inline constexpr std::uint32_t kKeyWasDownBit = 1u << 30;

// What a window procedure hands back for the few messages whose result counts.
inline constexpr std::int32_t kHtClient = 1;

}  // namespace platform::window
