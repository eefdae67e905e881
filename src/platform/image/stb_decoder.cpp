// stb_image for the BMP and TGA files it reads. stb reads zero bytes past the end
// of its input instead of failing, so it is fed through callbacks that notice
// when it asks for data the file does not have: such a file is truncated, and
// its picture would be partly made up.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstring>

#include "platform/image/image_decoders.h"

namespace platform::image {
namespace {

struct StbSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    bool readPastEnd;
};

int readBytes(void* user, char* out, int count) {
    auto* source = static_cast<StbSource*>(user);
    std::size_t left = source->size - source->offset;
    if (left == 0) {
        source->readPastEnd = true;
        return 0;
    }
    std::size_t n = std::min<std::size_t>(left, std::size_t(count));
    std::memcpy(out, source->data + source->offset, n);
    source->offset += n;
    return int(n);
}

void skipBytes(void* user, int count) {
    auto* source = static_cast<StbSource*>(user);
    // A negative count is stb stepping back within what it has read.
    std::size_t left = source->size - source->offset;
    if (count < 0) {
        source->offset -= std::min<std::size_t>(source->offset, std::size_t(-std::int64_t(count)));
    } else {
        source->offset += std::min<std::size_t>(left, std::size_t(count));
    }
}

int atEnd(void* user) {
    auto* source = static_cast<StbSource*>(user);
    return source->offset >= source->size ? 1 : 0;
}

}  // namespace

std::optional<StbPixels> decodeWithStb(const std::uint8_t* data, std::size_t size) {
    StbSource source{data, size, 0, false};
    stbi_io_callbacks callbacks{readBytes, skipBytes, atEnd};
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_callbacks(&callbacks, &source, &width, &height, &channels, 4);
    if (pixels == nullptr) {
        return std::nullopt;
    }
    if (source.readPastEnd || !imageSizeAcceptable(std::uint64_t(width), std::uint64_t(height))) {
        stbi_image_free(pixels);
        return std::nullopt;
    }
    StbPixels result;
    result.fileChannels = channels;
    result.image.width = std::uint32_t(width);
    result.image.height = std::uint32_t(height);
    result.image.pixels.resize(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < result.image.pixels.size(); ++i) {
        const stbi_uc* p = pixels + i * 4;
        result.image.pixels[i] = packArgb(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(pixels);
    return result;
}

}  // namespace platform::image
