// A mipmapped 2D texture of the device. Every level keeps a copy in memory (as a
// managed texture does), so it can be locked, read and written; unlocking a level
// sends it to the GPU. Level 0 is the largest; each next level halves both sides
// (never below 1).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_types.h"
#include "platform/gfx/gpu_resource.h"

namespace platform::gfx {

class Device;

class Texture : public GpuResource {
public:
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::uint32_t levelCount() const { return static_cast<std::uint32_t>(levels_.size()); }
    Format format() const { return format_; }
    std::uint32_t width(std::uint32_t level = 0) const;
    std::uint32_t height(std::uint32_t level = 0) const;

    // The level's pixels in the texture's format, rows top first at `pitch`
    // (width × bytes per pixel). The rectangle is always the whole level.
    Result lockRect(std::uint32_t level, LockedRect& locked, std::uint32_t flags = 0);
    Result unlockRect(std::uint32_t level);

    // Copies a whole level from `pixels` (rows top first, `pitch` bytes apart) and uploads it.
    Result uploadLevel(std::uint32_t level, const void* pixels, std::uint32_t pitch);

    unsigned glName() const { return name_; }  // for the device

private:
    friend class Device;
    friend struct DeviceImpl;
    struct Level {
        std::uint32_t width, height;
        std::vector<std::uint8_t> pixels;
    };
    Texture(Device& device, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
            Format format, Pool pool);
    bool createGl();
    void uploadToGl(std::uint32_t level);
    const void* glTexels(const Level& level);
    void releaseGl() override;

    Format format_;
    std::vector<Level> levels_;
    std::int32_t lockedLevel_ = -1;
    bool readOnlyLock_ = false;
    unsigned name_ = 0;
    std::vector<std::uint8_t> glTexels_;  // converted texels, where GL cannot take the format as it is
};

}  // namespace platform::gfx
