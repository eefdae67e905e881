// LastFrame: a copy of the show's last good frame, taken from the back buffer
// before the show is run again, and drawn back over the whole back buffer
// while an error stands on the screen.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::gfx {
class Device;
class Texture;
}  // namespace platform::gfx

namespace live {

class LastFrame {
public:
    LastFrame();
    ~LastFrame();
    LastFrame(const LastFrame&) = delete;
    LastFrame& operator=(const LastFrame&) = delete;

    // Copies the back buffer as it is now (width × height of the back buffer).
    void take(platform::gfx::Device& device, std::uint32_t width, std::uint32_t height);
    bool taken() const { return width_ > 0; }
    // The copy, RGBA rows top first; empty before take.
    const std::vector<std::uint8_t>& pixels() const { return rgba_; }

    // Fills the back buffer with the copy (black when none was taken). Sets
    // the device's states for it: a show drawing afterwards renews them.
    void draw(platform::gfx::Device& device);
    // The texture goes before its device.
    void releaseTexture();

private:
    std::vector<std::uint8_t> rgba_;
    std::vector<std::uint8_t> bgra_;
    std::uint32_t width_ = 0, height_ = 0;
    std::unique_ptr<platform::gfx::Texture> texture_;
    bool uploaded_ = false;
};

}  // namespace live
