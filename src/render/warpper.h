// Warpper: the application object. It owns the show's one window and the
// graphics device, and gives the script's frame loop its primitives: presenting
// a frame (flip) while processing the window's messages, surviving a lost
// device, the keyboard, the render state the scenes and the script set, the
// texture table and the mesh list.
//
// The class is split by concept over several files:
//   warpper.cpp            construction, create/initialize, createDevice/resetDevice/closeDevice, shutdown
//   warpper_frame.cpp      flip, pumpMessages, capture and the frame limit
//   warpper_window_proc.cpp the window procedure's table, keyPressed, pause
//   warpper_resources.cpp  release and rebuild of the device resources, createMesh
//   warpper_font.cpp       createFont, deleteFont and the font's part of a reset
//   render_state.cpp       defaults, clear, viewports, blend, fill, culling, material, textures
//   camera_transforms.cpp  setViewFromCamera, setWorld, boxOutsideView, viewDepth
//   lights.cpp             lightsOn, setLight, disableLights
//   device_selection.cpp   the adapter, device and mode choice
// The script members, text, 2D drawing and music join as files of their own.
//
// Everything that draws, sets device state or makes device resources needs the
// device: it is used between create() and the window's closing only.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "anim/matrix4.h"
#include "anim/vec4.h"
#include "base/grow_array.h"
#include "platform/gfx/gfx_types.h"
#include "render/device_selection.h"
#include "render/drawable_area.h"
#include "render/render_settings.h"
#include "render/text_renderer.h"
#include "render/texture_table.h"
#include "render/warpper_mesh.h"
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

class Warpper : public script::ScriptObject {
public:
    // Opens nothing. The settings say how the platform
    // stands in for a full-screen window (--windowed, --headless, --size) and
    // what flip does besides presenting (--capture, --frames).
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
    bool soundReady() const { return music && music->soundReady(); }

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
    bool keyPressed(int code);

    void releaseDeviceResources();
    void rebuildDeviceResources();
    void createFont();
    void deleteFont();

    // --- render state ------------------------------------------------------

    void setRenderDefaults();
    void clear(bool target, bool depth);
    void setViewport(float x, float y, float width, float height);
    // The device viewport setViewport asks for.
    platform::gfx::Viewport viewportFor(float x, float y, float width, float height) const;
    void setDefaultViewport();
    void setViewAspect(float aspect);
    void setViewFromCamera(const anim::Matrix4& cameraWorld, float nearPlane, float farPlane, float fov);
    void setWorld(const anim::Matrix4& matrix);
    bool boxOutsideView(const anim::Vec4& boxMax, const anim::Vec4& boxMin) const;
    float viewDepth(const anim::Matrix4& matrix) const;
    void lightsOn(bool on);
    void setLight(int type, const anim::Vec4& color, const anim::Vec4& position, const anim::Vec4& direction,
                  float multiplier, float hotspot, float falloff);
    void disableLights();
    void forceWire(bool on);
    bool setWireframe(bool on);
    void setTwoSided(bool on);
    void setMaterial(const anim::Vec4& diffuse, const anim::Vec4& ambient, const anim::Vec4& specular, float power);
    void setBlendMode(int mode);
    void setTexture(int id);
    void setReflectionTexture(int id);

    // The texture table.
    void addTexture(const char* name);
    int findTexture(const char* name) const;
    bool textureHasAlpha(int id) const;
    TextureTable& textureTable() { return textures; }
    const TextureTable& textureTable() const { return textures; }

    // --- vertex and index buffers ------------------------------------------

    // A new mesh entered in the mesh list; the caller owns it, and its
    // destructor takes it out of the list again.
    std::unique_ptr<WarpperMesh> createMesh();
    void forgetMesh(const WarpperMesh* mesh);  // called by ~WarpperMesh
    std::int32_t meshCount() const { return meshCount_; }
    WarpperMesh* meshAt(std::int32_t index) { return meshes.at(index); }

    platform::gfx::Device* gfxDevice() const { return device.get(); }
    platform::window::Window* showWindow() const { return window.get(); }
    std::int64_t presentedFrames() const { return presentedFrames_; }
    const DrawableArea& drawableArea() const { return area_; }

    // --- fields ------------------------------------------------------------

    std::string title = "Vkplayer";
    std::int32_t modeWidth = 400;
    std::int32_t modeHeight = 300;
    float aspect = 1.3333334f;
    bool wantMultisample = false;
    std::int32_t bitsPerPixel = 32;
    bool useDepthBuffer = true;
    std::int32_t minDepthBits = 16;
    std::int32_t minStencilBits = 0;
    std::unique_ptr<platform::window::Window> window;  // null once destroyed
    platform::window::Window* focusWindow = nullptr;   // equal to window
    platform::gfx::Rect windowRect, clientRect;        // right after creation
    std::unique_ptr<platform::gfx::GraphicsSystem> d3d;
    std::unique_ptr<platform::gfx::Device> device;
    platform::gfx::PresentParams presentParams;        // kept for resets
    platform::gfx::DeviceCaps caps;                    // read after creation
    std::uint32_t behaviorFlags = 0;
    platform::gfx::SurfaceDesc backBufferDesc;         // of the back buffer, after creation and reset
    bool active = false;   // neither minimised nor hidden
    bool ready = false;    // the device and its resources may be used; cleared when the window closes
    bool inScene = false;  // a scene has been begun and not yet ended
    float keyState[256] = {};  // by virtual-key code: 1 from key-down until key-up or keyPressed

    anim::Matrix4 world, view, projection;  // the last transforms set here
    std::int32_t lightCount = 0;            // lights installed since the last disableLights or reset
    bool wireCurrent = true;                // fill mode last set: wireframe or solid
    bool forceWireFlag = false;             // wireframe forced by the script
    bool twoSidedCurrent = false;           // culling last set: none (true) or clockwise
    bool lightsEnabled = false;             // lighting last set by lightsOn

    std::int32_t pauseCount = 0;  // menu-loop pauses not yet ended

    DeviceChoice choice;  // adapters, devices and modes, and the one chosen

    std::unique_ptr<FontTexture> font;  // made with the device, deleted when it goes (warpper_font.cpp)
    std::unique_ptr<sound::MusicPlayer> music;  // made by the first music member, on the silent output for --mute

protected:
    TextureTable textures;
    base::GrowArray<WarpperMesh*> meshes;  // null where a mesh has gone away
    std::int32_t meshCount_ = 0;

private:
    void openWindow();
    void showLoadingBox();
    void dispatchPending();
    void present();
    void countPresentedFrame();
    void rasterizeFromFirstFrame();
    void prepareFontImage();
    void releaseFontResources();
    void rebuildFontResources();
    // Device state calls.
    void renderState(platform::gfx::RenderState state, std::uint32_t value);
    void stageState(std::uint32_t stage, platform::gfx::StageState state, std::uint32_t value);

    RenderSettings settings_;
    DrawableArea area_;
    std::unique_ptr<platform::window::LoadingBox> loadingBox_;
    std::int64_t presentedFrames_ = 0;  // frames the script presented (the start-up frames excluded)
    bool countFrames_ = false;          // false while create presents its three frames
    std::future<std::optional<FontTextureImage>> fontImage_;  // the font's picture, drawn while the device is made
    FrameOutput* frameOutput_ = nullptr;
};

// The mode word the player creates its show with: 32 bits per pixel, multisampling wanted.
inline constexpr int kPlayerModeWord = 0x40 | 32;

}  // namespace render
