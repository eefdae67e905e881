// Choosing the decoder by the file's first bytes, and turning a decoded image
// into a texture: its format, whether that format has alpha, and its mip chain.
#include "platform/image/image_decoders.h"

namespace platform::image {

std::optional<DecodedImage> decodeImage(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size == 0) {
        return std::nullopt;
    }
    std::optional<DecodedImage> decoded;
    if (looksLikePng(data, size)) {
        decoded = decodePng(data, size);
    } else if (looksLikeJpeg(data, size)) {
        decoded = decodeJpeg(data, size);
    } else if (looksLikeBmp(data, size)) {
        decoded = decodeBmp(data, size);
    } else if (looksLikeTga(data, size)) {
        decoded = decodeTga(data, size);
    }
    if (decoded && (decoded->image.pixels.size() != std::size_t(decoded->image.width) * decoded->image.height ||
                    decoded->image.pixels.empty())) {
        return std::nullopt;
    }
    return decoded;
}

std::optional<DecodedTexture> decodeTexture(const std::uint8_t* data, std::size_t size) {
    auto decoded = decodeImage(data, size);
    if (!decoded) {
        return std::nullopt;
    }
    DecodedTexture texture;
    texture.format = decoded->format;
    texture.hasAlpha = formatHasAlpha(decoded->format);
    texture.levels = buildMipChain(decoded->image);
    return texture;
}

}  // namespace platform::image
