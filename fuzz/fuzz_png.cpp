// PNG files through their decoder.
#include "fuzz_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz::decodeOne(platform::image::decodePng, data, size);
}
