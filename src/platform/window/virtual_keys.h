// Virtual-key codes: the key numbers the script's keyPressed asks about (0 to 255).
#pragma once

#include <cstdint>

namespace platform::window {

// The values are those of the Windows VK_ codes. They are numbers that scripts ask for, so
// changing one changes which key a script sees.
inline constexpr std::uint32_t kVkBack = 8;
inline constexpr std::uint32_t kVkTab = 9;
inline constexpr std::uint32_t kVkReturn = 13;
inline constexpr std::uint32_t kVkShift = 16;
inline constexpr std::uint32_t kVkControl = 17;
inline constexpr std::uint32_t kVkMenu = 18;  // Alt
inline constexpr std::uint32_t kVkPause = 19;
inline constexpr std::uint32_t kVkCapital = 20;
inline constexpr std::uint32_t kVkEscape = 27;
inline constexpr std::uint32_t kVkSpace = 32;
inline constexpr std::uint32_t kVkPrior = 33;
inline constexpr std::uint32_t kVkNext = 34;
inline constexpr std::uint32_t kVkEnd = 35;
inline constexpr std::uint32_t kVkHome = 36;
inline constexpr std::uint32_t kVkLeft = 37;
inline constexpr std::uint32_t kVkUp = 38;
inline constexpr std::uint32_t kVkRight = 39;
inline constexpr std::uint32_t kVkDown = 40;
inline constexpr std::uint32_t kVkInsert = 45;
inline constexpr std::uint32_t kVkDelete = 46;
// Digits equal their ASCII codes, so the key 7 is 48 + 7 = 55, the same as '7'.
inline constexpr std::uint32_t kVk0 = 48;   // digits 48-57
// Letters equal their upper-case ASCII codes whatever the Shift state: C is 65 + 2 = 67.
inline constexpr std::uint32_t kVkA = 65;   // letters 65-90
// The keypad digits have their own range, apart from the top row: keypad 5 is 96 + 5 = 101, not
// 53.
inline constexpr std::uint32_t kVkNumpad0 = 96;  // 96-105
inline constexpr std::uint32_t kVkMultiply = 106;
inline constexpr std::uint32_t kVkAdd = 107;
inline constexpr std::uint32_t kVkSubtract = 109;
inline constexpr std::uint32_t kVkDecimal = 110;
inline constexpr std::uint32_t kVkDivide = 111;
// Function key n is 112 + n - 1, which gives 115 for F4 and 121 for F10 below.
inline constexpr std::uint32_t kVkF1 = 112;  // F1-F12 112-123
// Named for the Alt+F4 test in defaultProcedure.
inline constexpr std::uint32_t kVkF4 = 115;
// Named because F10 counts as a system key even without Alt.
inline constexpr std::uint32_t kVkF10 = 121;
inline constexpr std::uint32_t kVkNumLock = 144;
inline constexpr std::uint32_t kVkScroll = 145;
// The kVkOem codes stand for punctuation keys; the characters noted beside them are those of the
// US layout.
inline constexpr std::uint32_t kVkOem1 = 186;       // ;:
inline constexpr std::uint32_t kVkOemPlus = 187;
inline constexpr std::uint32_t kVkOemComma = 188;
inline constexpr std::uint32_t kVkOemMinus = 189;
inline constexpr std::uint32_t kVkOemPeriod = 190;
inline constexpr std::uint32_t kVkOem2 = 191;       // /?
inline constexpr std::uint32_t kVkOem3 = 192;       // `~
inline constexpr std::uint32_t kVkOem4 = 219;       // [{
inline constexpr std::uint32_t kVkOem5 = 220;       // backslash
inline constexpr std::uint32_t kVkOem6 = 221;       // ]}
inline constexpr std::uint32_t kVkOem7 = 222;       // '"

// Zero is free to mean "none" because no key above uses it; translateKey drops such keys.
inline constexpr std::uint32_t kVkNone = 0;  // a key without a code: not reported

}  // namespace platform::window
