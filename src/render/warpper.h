// Warpper: the application object the script sees as warpper. It owns the
// show's one window and the graphics device and runs the frame loop: presenting
// a frame (flip) while processing the window's messages, surviving a lost
// device, the keyboard. What lives with the device (its resources, transforms,
// lights and render states) is a part of its own, DeviceParts, made with the
// device and ended before it; scenes, text and 2D drawing are handed that part
// or the pieces of it they use, never the whole object.
//
// The class is split by concept over several files:
//   warpper.cpp             construction, create/initialize, createDevice/resetDevice/closeDevice, shutdown
//   warpper_frame.cpp       flip, pumpMessages, clear, the viewports and the frame limit
//   warpper_window_proc.cpp the window procedure's table and the menu-loop pause
//   warpper_sound.cpp       the music
//   warpper_members.cpp     the members the script calls on warpper
//   device_selection.cpp    the adapter, device and mode choice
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
#include "render/fps_display.h"
#include "render/key_table.h"
#include "render/render_settings.h"
#include "render/viewports.h"
#include "script/script_object.h"
#include "sound/music_stream.h"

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

class Warpper : public script::ScriptObject {
public:
    // Opens nothing. The settings say how the platform stands in for a
    // full-screen window (--windowed, --headless, --size) and what flip does
    // besides presenting (--capture, --frames).
    explicit Warpper(const RenderSettings& settings = RenderSettings{});
    virtual ~Warpper();
    Warpper(const Warpper&) = delete;
    Warpper& operator=(const Warpper&) = delete;

    const RenderSettings& settings() const { return settings_; }
    // Where presented frames and the music calls go besides the screen
    // (--capture, --record); null for nowhere. Not owned.
    void setFrameOutput(FrameOutput* output) { frameOutput_ = output; }

    // --- the script object (warpper_members.cpp) ---------------------------

    // A new default-made object, without window or device.
    script::ScriptObject* createInstance() override;
    // The members the script calls on warpper, with their checks and messages.
    script::ScriptValue& callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                    script::ScriptValue* arguments, std::int32_t line) override;
    const char* className() const override { return "Warpper"; }
    std::size_t instanceBytes() const override { return sizeof(Warpper); }

    // --- music (warpper_sound.cpp) -----------------------------------------

    void initSound();
    void createStream(const char* name);
    void playStream();
    void freeSound();  // part of shutdown; harmless when the sound system never started
    bool soundReady() const { return music_ && music_->soundReady(); }
    // Null until the first music member.
    const sound::MusicPlayer* music() const { return music_.get(); }

    // --- window, device and frame loop -------------------------------------

    // The mode word: bits 0-5 bits per pixel, bit 6 multisampling wanted. Opens
    // the window and the device, then clears and presents three frames.
    void create(const char* windowTitle, int width, int height, float aspect, int modeWord);
    // Window, loading box, device choice and device creation.
    virtual void initialize();
    virtual void pause(bool flag);
    virtual void applyWindowStyle();

    bool createDevice();  // true on success; raises "Error modo ref. forzado" for the hardware device
    bool resetDevice();   // true on success
    void closeDevice();
    void shutdown();

    // Processes the window's messages, then presents the frame and begins the
    // next scene. Raises "ok" once the window has been closed.
    void flip();
    void pumpMessages();
    // The window procedure: what each message does to this object.
    std::intptr_t windowProcedure(const platform::window::Message& message);
    // Whether the key went down since it was last asked for; clears it.
    bool keyPressed(int code) { return keys_.takePressed(code); }

    // Clears the whole drawable area (beginning a scene when none is open),
    // then sets the default viewport.
    void clear(bool target, bool depth);
    void setViewport(float x, float y, float width, float height);
    void setDefaultViewport();
    void setViewAspect(float aspect);

    // --- the parts ---------------------------------------------------------

    // What lives with the device; only between createDevice and closeDevice.
    DeviceParts& parts() { return *parts_; }
    const DeviceParts& parts() const { return *parts_; }
    // The device; only between createDevice and closeDevice.
    platform::gfx::Device& device() const { return *device_; }
    const Viewports& viewports() const { return viewports_; }
    const DrawableArea& drawableArea() const { return viewports_.area(); }
    const KeyTable& keys() const { return keys_; }
    // The calls of presentFPS so far.
    FrameRateCounter& frameRate() { return frameRate_; }
    // The one font; null while there is no device or it could not be made.
    FontTexture* font() const { return parts_ ? parts_->resources().font() : nullptr; }

    // --- what the frame loop stands at --------------------------------------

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
    FrameRateCounter frameRate_;
    bool active_ = false;
    bool ready_ = false;
    bool inScene_ = false;
    std::int32_t pauseCount_ = 0;
    std::int64_t presentedFrames_ = 0;  // frames the script presented (the start-up frames excluded)
    bool countFrames_ = false;          // false while create presents its three frames
    std::future<std::optional<FontTextureImage>> fontImage_;  // the font's picture, drawn while the device is made
    std::unique_ptr<sound::MusicPlayer> music_;  // made by the first music member, on the silent output for --mute
    FrameOutput* frameOutput_ = nullptr;
};

// The mode word the player creates its show with: 32 bits per pixel, multisampling wanted.
inline constexpr int kPlayerModeWord = 0x40 | 32;

}  // namespace render
