// The program's icon, drawn by code so the project carries no image of anyone
// else's: a blue disc with a light "V" stroke. The window and the loading box show it.
#pragma once

#include <cstdint>

namespace platform::window {

inline constexpr int kIconSize = 32;

// kIconSize × kIconSize pixels, 0xAARRGGBB, rows top first; built on the first call.
const std::uint32_t* programIconPixels();

}  // namespace platform::window
