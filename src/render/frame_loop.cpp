// The frame loop's primitives: flip presents a frame after processing the
// window's messages, surviving a lost device on the way; clear and the
// viewports it leaves.
#include "base/error.h"
#include "base/show_clock.h"
#include "platform/gfx/device.h"
#include "platform/window/window.h"
#include "render/frame_hook.h"
#include "render/frame_output.h"
#include "render/render_messages.h"
#include "render/frame_loop.h"

namespace render {

namespace gfx = platform::gfx;
namespace win = platform::window;

// Between two flips a scene is always open, so drawing may be issued at any time after create.
void FrameLoop::flip() {
    pumpMessages();
    if (!ready_) base::raiseError(kQuietEndMessage);
    if (hook_ != nullptr) hook_->beforePresent();
    if (inScene_) device_->endScene();
    inScene_ = false;
    present();
    device_->beginScene();
    inScene_ = true;
    // --frames N: the show ends quietly right after the script's N-th frame.
    if (countFrames_ && settings_.frameLimit > 0 && presentedFrames_ >= settings_.frameLimit)
        base::raiseError(kQuietEndMessage);
}

// The frame the script presents is captured as the device shows it, then counted on the show clock.
void FrameLoop::present() {
    if (countFrames_ && frameOutput_ && device_->rasterizing())
        frameOutput_->frame(*device_, presentParams_.backBufferWidth, presentParams_.backBufferHeight,
                            presentedFrames_ + 1);
    if (hook_ != nullptr && device_->rasterizing()) hook_->drawOverlay();
    device_->present();  // its result is not looked at
    if (countFrames_) countPresentedFrame();
}

void FrameLoop::countPresentedFrame() {
    ++presentedFrames_;
    if (showClock_ != nullptr) showClock_->countPresentedFrame();
    if (frameOutput_) frameOutput_->countPresented(presentedFrames_);
    rasterizeFromFirstFrame();
    if (hook_ != nullptr) hook_->frameCounted();
}

// --from-frame A: the script's frames before A run with every value they compute,
// but draw nothing, so a range of a show costs little more than its own frames.
void FrameLoop::rasterizeFromFirstFrame() {
    device_->setRasterizing(presentedFrames_ + 1 >= settings_.firstFrame);
}

void FrameLoop::rasterizeFrom(long frame) {
    settings_.firstFrame = frame;
    if (device_) rasterizeFromFirstFrame();
}

// Drains the window's messages without waiting while the show is active and the
// device usable; while minimised or lost it sleeps in the blocking wait until a
// message comes, and a device that asks to be reset is reset here.
void FrameLoop::pumpMessages() {
    gfx::Result status = gfx::result::Ok;
    for (;;) {
        if (!window_) base::raiseError(kWindowGoneMessage);
        win::Message message;
        if (status != gfx::result::DeviceLost && active_) {
            // The filter is read again before each call: the procedure may destroy the window.
            while (win::peekMessage(message, window_.get())) {
                win::translateMessage(message);
                win::dispatchMessage(message);
            }
        } else {
            if (!win::getMessage(message, window_.get())) base::raiseError(kQuitMessage);
            win::translateMessage(message);
            win::dispatchMessage(message);
        }
        if (!ready_) return;
        status = device_->testCooperativeLevel();
        if (status == gfx::result::Ok) return;
        if (status == gfx::result::DeviceNotReset) resetDevice();  // a failure is tried again next pass
    }
}

// Clears the whole drawable area, then leaves the default (letterboxed) viewport.
void FrameLoop::clear(bool target, bool depth) {
    if (!inScene_) {
        device_->beginScene();
        inScene_ = true;
    }
    setViewport(0, 0, 1, 1);
    const std::uint32_t flags = (target ? gfx::clearflag::Target : 0) | (depth ? gfx::clearflag::ZBuffer : 0);
    if (gfx::failed(device_->clear(0, nullptr, flags, 0x00000000, 1.0f, 0))) base::raiseError(kClearMessage);
    setDefaultViewport();
}

void FrameLoop::setViewport(float x, float y, float width, float height) {
    viewports_.set(*device_, x, y, width, height);
}

void FrameLoop::setDefaultViewport() { viewports_.setDefault(*device_); }

void FrameLoop::setViewAspect(float aspect) {
    viewports_.setAspect(aspect);
    setDefaultViewport();
}

}  // namespace render
