// The frame loop of the show: its one window and the graphics device, made by
// create; flip presents a frame while processing the window's messages and
// survives a lost device on the way; the keyboard; clear and the viewports it
// leaves. What lives with the device (its resources, transforms, lights and
// render states) is one DeviceParts, made with the device and ended before it.
//
// Its files:
//   frame_loop_creation.cpp  create/initialize, createDevice/resetDevice/closeDevice, shutdown
//   frame_loop.cpp           flip, pumpMessages, present, clear, the viewports and the frame limit
//   window_procedure.cpp     what each window message does, and the menu-loop pause
//   device_selection.cpp     the adapter, device and mode choice
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/gfx_types.h"
#include "render/device_parts.h"
#include "render/device_selection.h"
#include "render/drawable_area.h"
#include "render/font_texture.h"
#include "render/key_table.h"
#include "render/render_settings.h"
#include "render/viewports.h"

namespace base {
class ShowClock;
}

namespace io {
class Archive;
}

namespace platform::gfx {
class GraphicsSystem;
class Device;
}  // namespace platform::gfx

namespace platform::window {
class Window;
class LoadingBox;
struct Message;
}  // namespace platform::window

namespace render {

class FrameOutput;
class FontTexture;
class FrameHook;

class FrameLoop {
public:
    // Opens nothing. The settings say how the platform stands in for a
    // full-screen window (--windowed, --headless, --size) and what flip does
    // besides presenting (--capture, --frames).
    explicit FrameLoop(const RenderSettings& settings);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    const RenderSettings& settings() const { return settings_; }
    // Where presented frames go besides the screen (--capture, --record); null
    // for nowhere. Not owned.
    void setFrameOutput(FrameOutput* output) { frameOutput_ = output; }
    FrameOutput* frameOutput() const { return frameOutput_; }
    // The show's archive, where the files loaded onto the device are looked up
    // when they are not on disk; null for the disk only. Not owned. Given
    // before create: the device's parts made there take it.
    void setArchive(io::Archive* archive) { archive_ = archive; }
    // The show clock the presented frames are counted into; null for none. Not owned.
    void setShowClock(base::ShowClock* clock) { showClock_ = clock; }
    base::ShowClock* showClock() const { return showClock_; }
    io::Archive* archive() const { return archive_; }
    // What a layer above adds to each flip (frame_hook.h); null for nothing. Not owned.
    void setFrameHook(FrameHook* hook) { hook_ = hook; }

    // The mode word: bits 0-5 bits per pixel, bit 6 multisampling wanted. Opens
    // the window and the device, then clears and presents three frames.
    void create(const char* windowTitle, int width, int height, float aspect, int modeWord);
    // Window, loading box, device choice and device creation.
    void initialize();
    void pause(bool flag);
    void applyWindowStyle();

    bool createDevice();  // true on success; raises "Error modo ref. forzado" for the hardware device
    bool resetDevice();   // true on success
    void closeDevice();
    // The device, then the window. Safe to call again.
    void shutdown();
    // For a show run again from its start on the same window and device: the
    // device's parts made anew (a new font too) on a device reset to its
    // defaults, the view aspect create was given, an empty keyboard, no frame
    // presented yet, and nothing rasterised before firstFrame.
    void renewShow(long firstFrame);
    // From now on the script's frames before `frame` run but are not rasterised.
    void rasterizeFrom(long frame);

    // Processes the window's messages, then presents the frame and begins the
    // next scene. Raises "ok" once the window has been closed.
    void flip();
    void pumpMessages();
    // The window procedure: what each message does to the loop.
    std::intptr_t windowProcedure(const platform::window::Message& message);
    // Whether the key went down since it was last asked for; clears it.
    bool keyPressed(int code) { return keys_.takePressed(code); }

    // Clears the whole drawable area (beginning a scene when none is open),
    // then sets the default viewport.
    void clear(bool target, bool depth);
    void setViewport(float x, float y, float width, float height);
    void setDefaultViewport();
    void setViewAspect(float aspect);

    // What lives with the device; only between createDevice and closeDevice.
    DeviceParts& parts() { return *parts_; }
    const DeviceParts& parts() const { return *parts_; }
    // The device; only between createDevice and closeDevice.
    platform::gfx::Device& device() const { return *device_; }
    const Viewports& viewports() const { return viewports_; }
    const DrawableArea& drawableArea() const { return viewports_.area(); }
    const KeyTable& keys() const { return keys_; }
    // The one font; null while there is no device or it could not be made.
    FontTexture* font() const { return parts_ ? parts_->resources().font() : nullptr; }

    // --- where the loop stands ----------------------------------------------

    platform::gfx::Device* gfxDevice() const { return device_.get(); }
    platform::window::Window* showWindow() const { return window_.get(); }
    platform::gfx::GraphicsSystem* graphicsSystem() const { return d3d_.get(); }
    std::int64_t presentedFrames() const { return presentedFrames_; }
    bool active() const { return active_; }  // neither minimised nor hidden
    bool ready() const { return ready_; }    // the device and its resources may be used; cleared when the window closes
    bool inScene() const { return inScene_; }  // a scene has been begun and not yet ended
    std::int32_t pauseCount() const { return pauseCount_; }  // menu-loop pauses not yet ended
    // The mode word as create read it.
    bool multisampleWanted() const { return wantMultisample_; }
    std::int32_t bitsPerPixel() const { return bitsPerPixel_; }
    const DeviceChoice& choice() const { return choice_; }  // adapters, devices and modes, and the one chosen
    const platform::gfx::PresentParams& presentParams() const { return presentParams_; }
    const platform::gfx::SurfaceDesc& backBufferDesc() const { return backBufferDesc_; }

private:
    void openWindow();
    void showLoadingBox();
    void dispatchPending();
    void present();
    void countPresentedFrame();
    void rasterizeFromFirstFrame();
    void prepareFontImage();
    void makeDeviceParts();
    void endDeviceParts();
    void setRenderDefaults();

    RenderSettings settings_;
    std::string title_ = "Vkplayer";
    std::int32_t modeWidth_ = 400;
    std::int32_t modeHeight_ = 300;
    float createdAspect_ = 1.0f;
    bool wantMultisample_ = false;
    std::int32_t bitsPerPixel_ = 32;
    bool useDepthBuffer_ = true;
    std::int32_t minDepthBits_ = 16;
    std::int32_t minStencilBits_ = 0;
    std::unique_ptr<platform::window::LoadingBox> loadingBox_;
    std::unique_ptr<platform::window::Window> window_;  // null once destroyed
    std::unique_ptr<platform::gfx::GraphicsSystem> d3d_;
    std::unique_ptr<platform::gfx::Device> device_;
    platform::gfx::PresentParams presentParams_;  // kept for resets
    platform::gfx::SurfaceDesc backBufferDesc_;   // of the back buffer, after creation and reset
    DeviceChoice choice_;
    Viewports viewports_;
    std::unique_ptr<DeviceParts> parts_;  // with the device
    KeyTable keys_;
    bool active_ = false;
    bool ready_ = false;
    bool inScene_ = false;
    std::int32_t pauseCount_ = 0;
    std::int64_t presentedFrames_ = 0;  // frames the script presented (the start-up frames excluded)
    bool countFrames_ = false;          // false while create presents its three frames
    std::future<std::optional<FontTextureImage>> fontImage_;  // the font's picture, drawn while the device is made
    FrameOutput* frameOutput_ = nullptr;
    io::Archive* archive_ = nullptr;
    base::ShowClock* showClock_ = nullptr;
    FrameHook* hook_ = nullptr;
};

}  // namespace render
