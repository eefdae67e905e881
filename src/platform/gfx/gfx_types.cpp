/*
 * Multiplies 4x4 row-major matrices and gives the texel sizes of texture formats.
 */
#include "platform/gfx/gfx_types.h"

namespace platform::gfx {

Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            // In row-vector order, a translation by 3 followed by a scale of 2 puts 3 * 2 = 6 in
            // element 12.
            for (int k = 0; k < 4; ++k) sum += a.m[row * 4 + k] * b.m[k * 4 + col];
            r.m[row * 4 + col] = sum;
        }
    }
    return r;
}

std::uint32_t bytesPerPixel(Format format) {
    switch (format) {
    case Format::A8R8G8B8:
    case Format::X8R8G8B8: return 4;
    case Format::X1R5G5B5:
    case Format::A1R5G5B5:
    case Format::A4R4G4B4:
    case Format::A8L8: return 2;
    case Format::L8: return 1;
    default: return 0;
    }
}

}  // namespace platform::gfx
