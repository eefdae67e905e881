// The box filter: mip chains and resizing copies. Each target pixel averages the
// part of the source it covers, so halving averages 2 x 2 blocks exactly, and odd
// or non-power-of-two sizes still weigh every source pixel by its share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/image/image.h"

namespace platform::image {
namespace {

struct Tap {
    std::uint32_t source;
    double weight;  // share of the target pixel this source pixel covers; a pixel's taps sum to 1
};

// For each of `targetSize` pixels, the source pixels it covers and their shares.
std::vector<std::vector<Tap>> coverage(std::uint32_t sourceSize, std::uint32_t targetSize) {
    std::vector<std::vector<Tap>> taps(targetSize);
    const double scale = double(sourceSize) / double(targetSize);
    for (std::uint32_t t = 0; t < targetSize; ++t) {
        double begin = t * scale;
        double end = (t + 1) * scale;
        auto first = std::uint32_t(std::floor(begin));
        auto last = std::min(sourceSize, std::uint32_t(std::ceil(end)));
        for (std::uint32_t s = first; s < last; ++s) {
            double covered = std::min(end, double(s + 1)) - std::max(begin, double(s));
            if (covered > 1e-12) {
                taps[t].push_back(Tap{s, covered / scale});
            }
        }
    }
    return taps;
}

std::uint32_t channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; }

// Halving both sides, every target pixel covers one 2 x 2 block with a quarter
// each: the weighted sum is the block's sum over 4 exactly, and rounding it to
// nearest is (sum + 2) / 4 in integers. Mip chains take this road; it gives the
// general filter's values without its per-tap work.
void halve(const Image& source, Image& target) {
    for (std::uint32_t ty = 0; ty < target.height; ++ty) {
        const std::uint32_t* top = source.pixels.data() + std::size_t(2 * ty) * source.width;
        const std::uint32_t* bottom = top + source.width;
        std::uint32_t* out = target.pixels.data() + std::size_t(ty) * target.width;
        for (std::uint32_t tx = 0; tx < target.width; ++tx) {
            const std::uint32_t p[4] = {top[2 * tx], top[2 * tx + 1], bottom[2 * tx], bottom[2 * tx + 1]};
            std::uint32_t pixel = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t sum = channel(p[0], shift) + channel(p[1], shift) + channel(p[2], shift) +
                                          channel(p[3], shift);
                pixel |= ((sum + 2) / 4) << shift;
            }
            out[tx] = pixel;
        }
    }
}

}  // namespace

std::uint32_t mipLevelCount(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side /= 2) {
        ++levels;
    }
    return levels;
}

void boxFilterCopy(const Image& source, Image& target) {
    target.pixels.assign(std::size_t(target.width) * target.height, 0);
    if (source.width == 0 || source.height == 0 || target.pixels.empty()) {
        return;
    }
    if (source.width == 2 * target.width && source.height == 2 * target.height) {
        halve(source, target);
        return;
    }
    const auto columns = coverage(source.width, target.width);
    const auto rows = coverage(source.height, target.height);
    // Per target row: each covered source row is filtered across, then weighted
    // into the row's four channel sums.
    std::vector<double> sums(std::size_t(target.width) * 4);
    for (std::uint32_t ty = 0; ty < target.height; ++ty) {
        std::fill(sums.begin(), sums.end(), 0.0);
        for (const Tap& rowTap : rows[ty]) {
            const std::uint32_t* line = source.pixels.data() + std::size_t(rowTap.source) * source.width;
            for (std::uint32_t tx = 0; tx < target.width; ++tx) {
                double a = 0, r = 0, g = 0, b = 0;
                for (const Tap& columnTap : columns[tx]) {
                    std::uint32_t p = line[columnTap.source];
                    a += columnTap.weight * channel(p, 24);
                    r += columnTap.weight * channel(p, 16);
                    g += columnTap.weight * channel(p, 8);
                    b += columnTap.weight * channel(p, 0);
                }
                double* sum = sums.data() + std::size_t(tx) * 4;
                sum[0] += rowTap.weight * a;
                sum[1] += rowTap.weight * r;
                sum[2] += rowTap.weight * g;
                sum[3] += rowTap.weight * b;
            }
        }
        for (std::uint32_t tx = 0; tx < target.width; ++tx) {
            const double* sum = sums.data() + std::size_t(tx) * 4;
            auto round = [](double v) { return std::uint32_t(std::clamp(v + 0.5, 0.0, 255.0)); };
            target.pixels[std::size_t(ty) * target.width + tx] =
                (round(sum[0]) << 24) | (round(sum[1]) << 16) | (round(sum[2]) << 8) | round(sum[3]);
        }
    }
}

std::vector<Image> buildMipChain(const Image& top) {
    std::vector<Image> levels;
    const std::uint32_t count = mipLevelCount(top.width, top.height);
    levels.reserve(count);
    levels.push_back(top);
    for (std::uint32_t i = 1; i < count; ++i) {
        const Image& above = levels.back();
        Image level;
        level.width = std::max(1u, above.width / 2);
        level.height = std::max(1u, above.height / 2);
        boxFilterCopy(above, level);
        levels.push_back(std::move(level));
    }
    return levels;
}

}  // namespace platform::image
