// The loading box: a small undecorated window with the program's icon and the
// text "LOADING  .  .  .", on the screen while the device is chosen and created.
// It takes no messages of its own: its events are dropped by the queue.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform::window {

inline constexpr const char* kLoadingText = "LOADING  .  .  .";

class LoadingBox {
public:
    // Null when the box cannot be made (no box is not an error).
    static LoadingBox* open();
    ~LoadingBox();
    LoadingBox(const LoadingBox&) = delete;
    LoadingBox& operator=(const LoadingBox&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The box's pixel at (x, y), 0xAARRGGBB, as last drawn.
    std::uint32_t pixel(int x, int y) const;

private:
    LoadingBox(SDL_Window* window, int width, int height);
    void draw();

    SDL_Window* window_;
    int width_, height_;
};

}  // namespace platform::window
