/*
 * Copies the X server's root window into a plain picture, so that tests can look at the screen
 * without touching Xlib.
 */
#include "root_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>

namespace rendertest {

ScreenPicture readRootWindow() {
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    ScreenPicture picture;
    if (!display) return picture;
    XSync(display.get(), False);
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes{};
    XGetWindowAttributes(display.get(), root, &attributes);
    XImage* image = XGetImage(display.get(), root, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    // The size is set after this check, so a failed read returns a 0 × 0 picture. Its at() must
    // not be called.
    if (image == nullptr) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.reserve(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
    // The image is freed by hand, while the display closes itself on each return.
    XDestroyImage(image);
    return picture;
}

}  // namespace rendertest
