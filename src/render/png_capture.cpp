/*
 * Saves frames as numbered PNG files on several workers. Each worker touches only its own slot and
 * members fixed at construction, so work needs no lock; the queue carries the first failed path
 * back to finish.
 */
#include "render/png_capture.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/image/image.h"

namespace render {

// Two slots a worker, so one frame can wait while another is being encoded.
PngCapture::PngCapture(std::string folder, std::uint32_t width, std::uint32_t height)
    : folder_(std::move(folder)),
      width_(width),
      height_(height),
      queue_(2 * workerCount(), std::size_t{width} * height * 4, workerCount(),
             [this](FrameSlot& slot) { return work(slot); }) {}

unsigned PngCapture::workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    // 4 cores give 3 workers and 32 give 8; one core, or an unknown count reported as 0, gives 2.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 2u, 8u);
}

void PngCapture::submitFrame(FrameSlot* slot, std::int64_t number) {
    slot->number = number;
    queue_.submit(slot);
}

std::string PngCapture::framePath(const std::string& folder, std::int64_t number) {
    char name[32];
    // Six digits is a minimum width: frame 1234567 keeps all seven.
    std::snprintf(name, sizeof name, "/%06lld.png", static_cast<long long>(number));
    return folder + name;
}

std::string PngCapture::work(FrameSlot& slot) const {
    const std::string path = framePath(folder_, slot.number);
    if (platform::image::writePng(path, slot.pixels.data(), width_, height_, std::size_t{width_} * 4,
                                  platform::image::PngChannels::Rgb))
        return {};
    return path;
}

std::string PngCapture::finish() {
    // Closing first lets the last files finish, so their failures count too.
    queue_.close();
    return queue_.failure();
}

}  // namespace render
