// The page's loading box: the status line shows the box's text while the
// device is chosen and created (a second window cannot exist on a canvas).
#include "platform/window/loading_box.h"

#include "platform/web/page.h"

namespace platform::window {

LoadingBox* LoadingBox::open() {
    web::showStatus(kLoadingText);
    return new LoadingBox(nullptr, 0, 0);
}

LoadingBox::LoadingBox(SDL_Window* window, int width, int height) : window_(window), width_(width), height_(height) {}

LoadingBox::~LoadingBox() { web::showStatus(""); }

void LoadingBox::draw() {}

std::uint32_t LoadingBox::pixel(int, int) const { return 0; }

}  // namespace platform::window
