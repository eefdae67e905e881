/*
 * Keeps the pixels of each mip level in memory and mirrors them in one GL texture. The constructor
 * only sizes and zeroes the memory; createGl makes the GL texture and sends every level. Later
 * writes, through lockRect and unlockRect or through uploadLevel, change the memory first, then
 * uploadToGl resends that whole level. One lock covers the whole texture: while a level is locked,
 * lockRect and uploadLevel refuse every level.
 */
#include "platform/gfx/texture.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"
#include "platform/gfx/texture_format.h"

namespace platform::gfx {

namespace {

// Halves the longer side until it reaches 1, rounding down: 5 x 3 goes 5, 2, 1 and gives 3 levels.
std::uint32_t fullChainLength(std::uint32_t width, std::uint32_t height) {
    std::uint32_t levels = 1;
    for (std::uint32_t side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

}  // namespace

Texture::Texture(Device& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                 Format format, Pool pool)
    : GpuResource(device, pool), format_(format) {
    const std::uint32_t full = fullChainLength(width, height);
    // Zero asks for the full chain, and a count beyond it is cut to it.
    const std::uint32_t count = levels == 0 ? full : std::min(levels, full);
    const std::uint32_t bpp = bytesPerPixel(format);
    levels_.resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The shorter side shifts down to 0 before the chain ends, hence the floor of 1: 8 x 2
        // gives 8 x 2, 4 x 1, 2 x 1, 1 x 1.
        levels_[i].width = std::max(1u, width >> i);
        levels_[i].height = std::max(1u, height >> i);
        levels_[i].pixels.assign(std::size_t(levels_[i].width) * levels_[i].height * bpp, 0);
    }
}

Texture::~Texture() { releaseGl(); }

bool Texture::createGl() {
    const GlTextureFormat f = glTextureFormat(format_);
    // Refused before a GL name is generated, so there is nothing to release.
    if (f.internalFormat == 0) return false;
    DeviceImpl& d = device()->impl();
    VK_GL(glGenTextures(1, &name_));
    d.gl.bindTextureToFill(name_);
    VK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0));
    // GL's default maximum level is far higher; with a shortened chain, mipmapped sampling would
    // then find the texture incomplete.
    VK_GL(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels_.size()) - 1));
#if !VK_WEBGL  // WebGL's texels arrive already in order (glTexels)
    VK_GL(glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, f.swizzle));
#endif
    for (std::uint32_t i = 0; i < levels_.size(); ++i) {
        const Level& l = levels_[i];
        VK_GL(glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), f.internalFormat, static_cast<GLsizei>(l.width),
                           static_cast<GLsizei>(l.height), 0, f.format, f.type, glTexels(l)));
    }
    return glGetError() == GL_NO_ERROR;
}

void Texture::uploadToGl(std::uint32_t level) {
    Device* dev = device();
    // Without a GL texture the change stays in memory, and createGl sends it with the other
    // levels.
    if (!dev || !name_) return;
    const GlTextureFormat f = glTextureFormat(format_);
    const Level& l = levels_[level];
    dev->impl().gl.bindTextureToFill(name_);
    VK_GL(glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, static_cast<GLsizei>(l.width),
                          static_cast<GLsizei>(l.height), f.format, f.type, glTexels(l)));
}

// The level's texels as GL takes them: as they are, or converted to R, G, B, A
// bytes where GL cannot read the format (WebGL), in a buffer kept for the next upload.
const void* Texture::glTexels(const Level& level) {
    if constexpr (!kWebGl) return level.pixels.data();
    const std::size_t count = std::size_t(level.width) * level.height;
    // Only grows, so smaller levels reuse the space. The next call overwrites the texels, so the
    // result must go to GL before then.
    if (glTexels_.size() < count * 4) glTexels_.resize(count * 4);
    toRgba8(format_, level.pixels.data(), count, glTexels_.data());
    return glTexels_.data();
}

void Texture::releaseGl() {
    if (!name_) return;
    if (Device* dev = device()) {
        // GL can hand a deleted name out again, so the state cache must drop it first.
        dev->impl().gl.forgetTexture(name_);
        glDeleteTextures(1, &name_);
    }
    name_ = 0;
}

std::uint32_t Texture::width(std::uint32_t level) const { return level < levels_.size() ? levels_[level].width : 0; }

std::uint32_t Texture::height(std::uint32_t level) const {
    return level < levels_.size() ? levels_[level].height : 0;
}

Result Texture::lockRect(std::uint32_t level, LockedRect& locked, std::uint32_t flags) {
    if (level >= levels_.size() || lockedLevel_ >= 0) return result::InvalidCall;
    lockedLevel_ = static_cast<std::int32_t>(level);
    readOnlyLock_ = (flags & lockflag::ReadOnly) != 0;
    // Rows have no padding: 64 pixels of A4R4G4B4 give a pitch of 128 bytes.
    locked.pitch = static_cast<std::int32_t>(levels_[level].width * bytesPerPixel(format_));
    locked.bits = levels_[level].pixels.data();
    return result::Ok;
}

Result Texture::unlockRect(std::uint32_t level) {
    if (lockedLevel_ != static_cast<std::int32_t>(level)) return result::InvalidCall;
    lockedLevel_ = -1;
    // Bytes changed under a read-only lock stay in memory until something else uploads the level.
    if (!readOnlyLock_) uploadToGl(level);
    return result::Ok;
}

Result Texture::uploadLevel(std::uint32_t level, const void* pixels, std::uint32_t pitch) {
    if (level >= levels_.size() || !pixels || lockedLevel_ >= 0) return result::InvalidCall;
    Level& l = levels_[level];
    const std::uint32_t row = l.width * bytesPerPixel(format_);
    // A larger pitch is fine, as the copy skips the padding: with rows of 12 bytes and a pitch of
    // 16, 4 bytes are passed over after each row.
    if (pitch < row) return result::InvalidCall;
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    for (std::uint32_t y = 0; y < l.height; ++y) std::memcpy(l.pixels.data() + std::size_t(y) * row, src + std::size_t(y) * pitch, row);
    uploadToGl(level);
    return result::Ok;
}

}  // namespace platform::gfx
