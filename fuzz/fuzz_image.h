// One image decoder fed any bytes: it decodes or declines, and a decoded image
// holds exactly width × height pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/image/image_decoders.h"

namespace fuzz {

using Decoder = std::optional<platform::image::DecodedImage> (*)(const std::uint8_t*, std::size_t);

inline int decodeOne(Decoder decoder, const std::uint8_t* data, std::size_t size) {
    const auto decoded = decoder(data, size);
    if (decoded && decoded->image.pixels.size() != std::size_t{decoded->image.width} * decoded->image.height)
        std::abort();
    return 0;
}

}  // namespace fuzz
