#include "render/frame_loop.h"

#include <algorithm>
#include <future>
#include <system_error>

#include "base/error.h"
#include "platform/gfx/device.h"
#include "platform/gfx/graphics_system.h"
#include "platform/window/loading_box.h"
#include "platform/window/window.h"
#include "platform/worker_threads.h"
#include "render/render_messages.h"

namespace render {

namespace gfx = platform::gfx;
namespace win = platform::window;

namespace {

// The window procedure of the show's window; its context is the frame loop.
std::intptr_t showWindowProcedure(void* context, const win::Message& message) {
    return static_cast<FrameLoop*>(context)->windowProcedure(message);
}

// Minimising loses the device; the restore after it leaves the device to be
// reset. The window is there before the device is made and after it has gone.
void windowSizeChanged(void* context, bool minimized) {
    gfx::Device* device = static_cast<FrameLoop*>(context)->gfxDevice();
    if (device == nullptr) return;
    if (minimized) device->markLost();
    else device->markRestored();
}

}  // namespace

FrameLoop::FrameLoop(const RenderSettings& settings) : settings_(settings) {}

FrameLoop::~FrameLoop() { shutdown(); }

// --- creation -------------------------------------------------------------------

void FrameLoop::create(const char* windowTitle, int width, int height, float aspectRatio, int modeWord) {
    title_ = windowTitle;
    modeWidth_ = width;
    modeHeight_ = height;
    viewports_.setArea({0, 0, width, height});
    viewports_.setAspect(aspectRatio);
    createdAspect_ = aspectRatio;
    wantMultisample_ = (modeWord & 0x40) != 0;
    bitsPerPixel_ = modeWord & 0x3F;
    initialize();
    // Every buffer of the swap chain starts black. These frames are the player's, not the script's.
    for (int i = 0; i < 3; ++i) {
        clear(true, true);
        flip();
    }
    countFrames_ = true;
    rasterizeFromFirstFrame();
}

void FrameLoop::initialize() {
    if (!win::startVideo(settings_.headless)) base::raiseError(kNoDirect3DMessage);
    prepareFontImage();
    gfx::SystemOptions systemOptions;
    systemOptions.extraModeWidth = static_cast<std::uint32_t>(modeWidth_);
    systemOptions.extraModeHeight = static_cast<std::uint32_t>(modeHeight_);
    d3d_ = gfx::GraphicsSystem::create(systemOptions);
    if (!d3d_) base::raiseError(kNoDirect3DMessage);
    if (!window_) openWindow();
    showLoadingBox();

    const ChoiceRequest request{modeWidth_, modeHeight_, bitsPerPixel_, wantMultisample_,
                                useDepthBuffer_, minDepthBits_, minStencilBits_,
                                static_cast<gfx::MultisampleType>(std::max(settings_.samples, 0))};
    if (!enumerateDevices(SystemAdapterQueries(*d3d_), request, choice_)) {
        d3d_.reset();
        base::raiseError(kDeviceListMessage);
    }
    loadingBox_.reset();
    window_->show();
    if (!createDevice()) {
        d3d_.reset();
        base::raiseError(kCreateEnvironmentMessage);
    }
    window_->setKeyboardFocus();
    window_->show();
    ready_ = true;
}

// The glyph picture needs no device: it is drawn on a worker thread while the
// device is chosen and created, and the font only uploads it. Without a thread
// the font draws it itself (where threads cannot start at all, std::async
// would wait for ever rather than fail).
void FrameLoop::prepareFontImage() {
    if constexpr (!platform::kWorkerThreads) {
        fontImage_ = {};
        return;
    }
    try {
        fontImage_ = std::async(std::launch::async,
                                [] { return buildFontTextureImage(kShowFontFace, kShowFontHeight, 0, 0); });
    } catch (const std::system_error&) {
        fontImage_ = {};
    }
}

void FrameLoop::openWindow() {
    win::WindowSettings settings;
    settings.title = title_.c_str();
    settings.width = modeWidth_;
    settings.height = modeHeight_;
    settings.windowed = settings_.windowed;
    window_.reset(win::Window::create(settings, showWindowProcedure, this));
    if (!window_) base::raiseError(kCreateWindowMessage, title_.c_str());
    window_->setSizeListener(windowSizeChanged, this);
    window_->setTopmost();
    window_->bringToForeground();
    dispatchPending();
}

// Headless nobody would see the box.
void FrameLoop::showLoadingBox() {
    if (settings_.headless) return;
    loadingBox_.reset(win::LoadingBox::open());
    dispatchPending();
}

// Takes the window's waiting messages and dispatches each, without waiting.
void FrameLoop::dispatchPending() {
    win::Message message;
    while (window_ && win::peekMessage(message, window_.get())) {
        win::translateMessage(message);
        win::dispatchMessage(message);
    }
}

void FrameLoop::applyWindowStyle() {
    if (window_) window_->setPopupStyle();
}

bool FrameLoop::createDevice() {
    const DeviceRecord& deviceRecord = choice_.chosenDevice();
    const ModeRecord& mode = choice_.chosenMode();
    applyWindowStyle();
    presentParams_ = gfx::PresentParams{};
    presentParams_.backBufferWidth = mode.width;
    presentParams_.backBufferHeight = mode.height;
    presentParams_.backBufferFormat = mode.format;
    presentParams_.backBufferCount = 2;
    presentParams_.multiSampleType = deviceRecord.multisampleType;
    presentParams_.swapEffect = gfx::SwapEffect::Discard;
    presentParams_.windowed = false;
    presentParams_.enableAutoDepthStencil = useDepthBuffer_;
    presentParams_.autoDepthStencilFormat = mode.depthFormat;
    viewports_.setArea({0, 0, static_cast<std::int32_t>(mode.width), static_cast<std::int32_t>(mode.height)});

    const gfx::Result result = d3d_->createDevice(choice_.chosenAdapterNumber(), deviceRecord.deviceType,
                                                  window_->sdlWindow(), mode.behaviorFlags, presentParams_, device_);
    if (gfx::failed(result) || !device_) {
        if (deviceRecord.deviceType == gfx::DeviceType::Hardware) base::raiseError(kForcedRefMessage);
        return false;
    }
    device_->backBufferDesc(backBufferDesc_);
    makeDeviceParts();
    active_ = true;
    setRenderDefaults();
    return true;
}

// A texture or font that cannot be made is not reported: text then draws nothing.
void FrameLoop::makeDeviceParts() {
    parts_ = std::make_unique<DeviceParts>(*device_, viewports_, archive_);
    std::optional<FontTextureImage> prepared;
    if (fontImage_.valid()) prepared = fontImage_.get();
    parts_->resources().createFont(std::move(prepared));
    parts_->resources().rebuildAll();
}

// The parts release what they made on the device before it goes.
void FrameLoop::endDeviceParts() {
    parts_.reset();
    device_.reset();
    d3d_.reset();
    inScene_ = false;
}

void FrameLoop::setRenderDefaults() {
    parts_->states().applyDefaults();
    setDefaultViewport();
    parts_->states().resetFillAndCulling();
    parts_->lights().forgetInstalled();
}

// The back buffer starts black, as after create; the window keeps showing
// the last frame until the renewed show presents one.
void FrameLoop::renewShow(long firstFrame) {
    if (!device_) return;
    if (inScene_) device_->endScene();
    inScene_ = false;
    parts_.reset();
    if (gfx::failed(device_->reset(presentParams_))) base::raiseError(kCreateEnvironmentMessage);
    device_->backBufferDesc(backBufferDesc_);
    prepareFontImage();
    makeDeviceParts();
    viewports_.setAspect(createdAspect_);
    setRenderDefaults();
    keys_ = KeyTable{};
    presentedFrames_ = 0;
    settings_.firstFrame = firstFrame;
    device_->beginScene();
    inScene_ = true;
    device_->setRasterizing(true);
    clear(true, true);
    rasterizeFromFirstFrame();
}

bool FrameLoop::resetDevice() {
    parts_->resources().releaseAll();
    if (gfx::failed(device_->reset(presentParams_))) return false;
    device_->backBufferDesc(backBufferDesc_);
    inScene_ = device_->inScene();
    parts_->resources().rebuildAll();
    viewports_.setArea({0, 0, static_cast<std::int32_t>(presentParams_.backBufferWidth),
                        static_cast<std::int32_t>(presentParams_.backBufferHeight)});
    setRenderDefaults();
    return true;
}

void FrameLoop::closeDevice() {
    active_ = ready_ = false;
    if (!device_) return;
    endDeviceParts();
}

// Safe to call again: the second call finds nothing left but the cursor to show.
void FrameLoop::shutdown() {
    // The device goes before its window, so the GL context never outlives the window it draws on.
    if (device_) endDeviceParts();
    win::setCursorVisible(true);
    loadingBox_.reset();
    window_.reset();
}

}  // namespace render
