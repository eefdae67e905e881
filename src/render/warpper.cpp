#include "render/warpper.h"

#include <algorithm>

#include "base/error.h"
#include "platform/gfx/device.h"
#include "platform/gfx/graphics_system.h"
#include "platform/window/loading_box.h"
#include "platform/window/window.h"
#include "render/render_messages.h"

namespace render {

namespace gfx = platform::gfx;
namespace win = platform::window;

namespace {

// The window procedure of the show's window; its context is the show.
std::intptr_t showWindowProcedure(void* context, const win::Message& message) {
    return static_cast<Warpper*>(context)->windowProcedure(message);
}

// Minimising loses the device; the restore after it leaves the device to be
// reset. The window may come and go before the device is made.
void windowSizeChanged(void* context, bool minimized) {
    gfx::Device* device = static_cast<Warpper*>(context)->gfxDevice();
    if (device == nullptr) return;
    if (minimized) device->markLost();
    else device->markRestored();
}

gfx::Rect toRect(const win::ScreenRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

Warpper::Warpper(const RenderSettings& settings) : settings_(settings) {}

Warpper::~Warpper() {
    shutdown();
    // Meshes that outlive the object keep their memory lists but no device.
    for (std::int32_t i = 0; i < meshCount_; ++i)
        if (WarpperMesh* mesh = meshes.at(i)) {
            mesh->releaseBuffers();
            mesh->detachFromDevice();
        }
}

// --- creation -------------------------------------------------------------------

void Warpper::create(const char* windowTitle, int width, int height, float aspectRatio, int modeWord) {
    title = windowTitle;
    modeWidth = area_.width = width;
    modeHeight = area_.height = height;
    aspect = aspectRatio;
    wantMultisample = (modeWord & 0x40) != 0;
    bitsPerPixel = modeWord & 0x3F;
    initialize();
    // Every buffer of the swap chain starts black. These frames are the player's, not the script's.
    for (int i = 0; i < 3; ++i) {
        clear(true, true);
        flip();
    }
    countFrames_ = true;
    rasterizeFromFirstFrame();
}

void Warpper::initialize() {
    if (!win::startVideo(settings_.headless)) base::raiseError(kNoDirect3DMessage);
    prepareFontImage();
    gfx::SystemOptions systemOptions;
    systemOptions.extraModeWidth = static_cast<std::uint32_t>(modeWidth);
    systemOptions.extraModeHeight = static_cast<std::uint32_t>(modeHeight);
    d3d = gfx::GraphicsSystem::create(systemOptions);
    if (!d3d) base::raiseError(kNoDirect3DMessage);
    if (!window) openWindow();
    showLoadingBox();
    focusWindow = window.get();
    windowRect = toRect(window->windowRect());
    clientRect = toRect(window->clientRect());

    const ChoiceRequest request{modeWidth, modeHeight, bitsPerPixel, wantMultisample,
                                useDepthBuffer, minDepthBits, minStencilBits,
                                static_cast<gfx::MultisampleType>(std::max(settings_.samples, 0))};
    if (!enumerateDevices(SystemAdapterQueries(*d3d), request, choice)) {
        d3d.reset();
        base::raiseError(kDeviceListMessage);
    }
    loadingBox_.reset();
    window->show();
    if (!createDevice()) {
        d3d.reset();
        base::raiseError(kCreateEnvironmentMessage);
    }
    window->setKeyboardFocus();
    window->show();
    ready = true;
}

void Warpper::openWindow() {
    win::WindowSettings settings;
    settings.title = title.c_str();
    settings.width = modeWidth;
    settings.height = modeHeight;
    settings.windowed = settings_.windowed;
    window.reset(win::Window::create(settings, showWindowProcedure, this));
    if (!window) base::raiseError(kCreateWindowMessage, title.c_str());
    window->setSizeListener(windowSizeChanged, this);
    window->setTopmost();
    window->bringToForeground();
    dispatchPending();
}

// Headless nobody would see the box.
void Warpper::showLoadingBox() {
    if (settings_.headless) return;
    loadingBox_.reset(win::LoadingBox::open());
    dispatchPending();
}

// Takes the window's waiting messages and dispatches each, without waiting.
void Warpper::dispatchPending() {
    win::Message message;
    while (window && win::peekMessage(message, window.get())) {
        win::translateMessage(message);
        win::dispatchMessage(message);
    }
}

void Warpper::applyWindowStyle() {
    if (window) window->setPopupStyle();
}

bool Warpper::createDevice() {
    const DeviceRecord& deviceRecord = choice.chosenDevice();
    const ModeRecord& mode = choice.chosenMode();
    applyWindowStyle();
    presentParams = gfx::PresentParams{};
    presentParams.backBufferWidth = mode.width;
    presentParams.backBufferHeight = mode.height;
    presentParams.backBufferFormat = mode.format;
    presentParams.backBufferCount = 2;
    presentParams.multiSampleType = deviceRecord.multisampleType;
    presentParams.swapEffect = gfx::SwapEffect::Discard;
    presentParams.windowed = false;
    presentParams.enableAutoDepthStencil = useDepthBuffer;
    presentParams.autoDepthStencilFormat = mode.depthFormat;
    area_ = {0, 0, static_cast<std::int32_t>(mode.width), static_cast<std::int32_t>(mode.height)};

    const gfx::Result result = d3d->createDevice(choice.chosenAdapterNumber(), deviceRecord.deviceType,
                                                 focusWindow->sdlWindow(), mode.behaviorFlags, presentParams, device);
    if (gfx::failed(result) || !device) {
        if (deviceRecord.deviceType == gfx::DeviceType::Hardware) base::raiseError(kForcedRefMessage);
        return false;
    }
    caps = device->caps();
    behaviorFlags = device->behaviorFlags();
    device->backBufferDesc(backBufferDesc);
    createFont();
    rebuildDeviceResources();
    active = true;
    setRenderDefaults();
    return true;
}

bool Warpper::resetDevice() {
    releaseDeviceResources();
    if (gfx::failed(device->reset(presentParams))) return false;
    device->backBufferDesc(backBufferDesc);
    inScene = device->inScene();
    rebuildDeviceResources();
    area_ = {0, 0, static_cast<std::int32_t>(presentParams.backBufferWidth),
             static_cast<std::int32_t>(presentParams.backBufferHeight)};
    setRenderDefaults();
    return true;
}

void Warpper::closeDevice() {
    active = ready = false;
    if (!device) return;
    releaseDeviceResources();
    deleteFont();
    device.reset();
    d3d.reset();
    inScene = false;
}

// Safe to call again: the second call finds nothing left but the cursor to show.
void Warpper::shutdown() {
    freeSound();
    textures.releaseAll();
    // The device goes before its window, so the GL context never outlives the window it draws on.
    if (device) {
        releaseDeviceResources();
        deleteFont();
        device.reset();
        d3d.reset();
        inScene = false;
    }
    win::setCursorVisible(true);
    loadingBox_.reset();
    window.reset();
    focusWindow = nullptr;
}

}  // namespace render
