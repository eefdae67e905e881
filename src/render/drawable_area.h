// The drawable area: the part of the back buffer that every viewport and every
// text position is a fraction of. It is the whole back buffer, taken when the
// device is made and again after every reset.
#pragma once

#include <cstdint>

namespace render {

struct DrawableArea {
    std::int32_t x = 0, y = 0;
    std::int32_t width = 0, height = 0;
};

}  // namespace render
