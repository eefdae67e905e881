/*
 * Starts SDL video, measures what OpenGL can do through a small hidden window, and answers device
 * selection from the results. create() runs probe() once, which fills the adapter list, the usable
 * depth formats and the sample and texture limits; the query and check methods then read those
 * tables without touching SDL or GL. createDevice checks its parameters against the same tables,
 * then sets up a Device on the caller's window. The probe's GL context is kept and passes to the
 * first device that gets as far as being set up.
 */
#include "platform/gfx/graphics_system.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"
#include "platform/gfx/gl_api.h"

namespace platform::gfx {

namespace {

// Sizes listed on every adapter: the back buffer is scaled into the window, so
// any of them can be shown whatever the display offers.
constexpr std::uint32_t kCommonSizes[][2] = {
    {640, 480},   {800, 600},   {1024, 768},  {1152, 864},  {1280, 720},  {1280, 800},  {1280, 960},
    {1280, 1024}, {1366, 768},  {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050}, {1920, 1080},
    {1920, 1200}, {2560, 1440}, {2560, 1600}, {3840, 2160},
};
constexpr Format kModeFormats[] = {Format::X8R8G8B8, Format::R5G6B5};
constexpr Format kDepthCandidates[] = {Format::D16, Format::D24X8, Format::D24S8, Format::D32};

// The 0 for other formats is no valid storage format, so GL would refuse it and depthRenders would
// answer false. D32 maps to a floating-point depth buffer, and D24S8 is the one candidate with
// stencil bits.
GLenum depthInternal(Format f) {
    switch (f) {
    case Format::D16: return GL_DEPTH_COMPONENT16;
    case Format::D24X8: return GL_DEPTH_COMPONENT24;
    case Format::D24S8: return GL_DEPTH24_STENCIL8;
    case Format::D32: return GL_DEPTH_COMPONENT32F;
    default: return 0;
    }
}

// Needs SDL video running and must come before the window is created, because SDL chooses the
// window's pixel format from these values. They stay set, so the window later made for the device
// gets them too.
void setContextAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kWebGl ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kWebGl ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Depth and multisampling live in the device's own framebuffer, not the window's.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
}

Format formatOfPixels(std::uint32_t sdlFormat) {
    return SDL_BITSPERPIXEL(sdlFormat) == 16 ? Format::R5G6B5 : Format::X8R8G8B8;
}

// Tries the format for real: a 16 × 16 framebuffer with a colour and a depth renderbuffer, which
// GL must accept without error and call complete. The calls skip VK_GL because a refusal here is
// an ordinary answer and must not raise glErrorCount. A context must be current.
bool depthRenders(Format f) {
    GLuint fbo = 0, rb[2] = {};
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(2, rb);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 16, 16);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, depthInternal(f), 16, 16);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, f == Format::D24S8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, rb[1]);
    const bool complete = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(2, rb);
    glDeleteFramebuffers(1, &fbo);
    return complete;
}

}  // namespace

std::unique_ptr<GraphicsSystem> GraphicsSystem::create(const SystemOptions& options) {
    std::unique_ptr<GraphicsSystem> system(new GraphicsSystem());
    if (!system->probe(options)) return nullptr;
    return system;
}

// Releases in reverse order of acquiring: the context needs the GL library, and the library needs
// SDL video. spareContext_ is null once createDevice has passed it on.
GraphicsSystem::~GraphicsSystem() {
    if (spareContext_) SDL_GL_DeleteContext(spareContext_);
    if (holdsGlLibrary_) SDL_GL_UnloadLibrary();
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GraphicsSystem::probe(const SystemOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video cannot start: %s\n", SDL_GetError());
        return false;
    }
    // Set at once so that a failed return further down still gives SDL video back. SDL counts
    // these starts, so the matching quit leaves video up for other users.
    ownsVideo_ = true;
    // SDL unloads GL with the last GL window; without this hold the probe's window
    // would take the driver with it and the show's window would load it again.
    holdsGlLibrary_ = SDL_GL_LoadLibrary(nullptr) == 0;
    setContextAttributes();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) {
        std::fprintf(stderr, "No window for OpenGL: %s\n", SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // SDL makes the new context current, so its version can be read here, after the check for
    // null. Versions are major times ten plus minor: 3.3 gives 33 and passes, 3.2 gives 32 and
    // fails.
    if (!context || glContextVersion() < 33) {
        std::fprintf(stderr, "No OpenGL 3.3 core context: %s\n", context ? "the version is lower" : SDL_GetError());
        if (context) SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        return false;
    }
    GLint value = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &value);
    // A negative value cast to unsigned would become a huge limit, -1 turning into 4294967295, so
    // it is raised to 0 first.
    maxSamples_ = static_cast<std::uint32_t>(std::max(value, 0));
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    maxTextureSize_ = static_cast<std::uint32_t>(std::max(value, 0));
    for (Format f : kDepthCandidates)
        if (depthRenders(f)) depthFormats_.push_back(f);
    // The context outlives its window: a context serves any window of the same
    // attributes, and making one costs the driver's threads and caches again.
    SDL_GL_MakeCurrent(window, nullptr);
    spareContext_ = context;
    SDL_DestroyWindow(window);

    // SDL answers with a negative number on error; that counts as no displays, and probe() still
    // succeeds with an empty adapter list.
    const int displays = std::max(SDL_GetNumVideoDisplays(), 0);
    for (int i = 0; i < displays; ++i) {
        Adapter adapter;
        SDL_DisplayMode desktop{};
        if (SDL_GetDesktopDisplayMode(i, &desktop) == 0)
            adapter.desktop = DisplayMode{std::uint32_t(std::max(desktop.w, 0)), std::uint32_t(std::max(desktop.h, 0)),
                                          std::uint32_t(std::max(desktop.refresh_rate, 0)), formatOfPixels(desktop.format)};
        else
            adapter.desktop = DisplayMode{640, 480, 0, Format::X8R8G8B8};
        if (adapter.desktop.format != Format::R5G6B5) adapter.desktop.format = Format::X8R8G8B8;
        // The whole list repeats for each format, X8R8G8B8 first. A display with 10 usable modes
        // of its own and an extra size gets (10 + 18 + 1) × 2 = 58 entries. Duplicate sizes are
        // kept.
        for (Format f : kModeFormats) {
            const int count = SDL_GetNumDisplayModes(i);
            for (int m = 0; m < count; ++m) {
                SDL_DisplayMode mode{};
                if (SDL_GetDisplayMode(i, m, &mode) != 0 || mode.w <= 0 || mode.h <= 0) continue;
                adapter.modes.push_back({std::uint32_t(mode.w), std::uint32_t(mode.h), std::uint32_t(std::max(mode.refresh_rate, 0)), f});
            }
            for (const auto& size : kCommonSizes) adapter.modes.push_back({size[0], size[1], 60, f});
            if (options.extraModeWidth > 0 && options.extraModeHeight > 0)
                adapter.modes.push_back({options.extraModeWidth, options.extraModeHeight, 60, f});
        }
        adapters_.push_back(std::move(adapter));
    }
    return true;
}

std::uint32_t GraphicsSystem::adapterCount() const { return static_cast<std::uint32_t>(adapters_.size()); }

Result GraphicsSystem::adapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) const {
    if (adapter >= adapters_.size()) return result::InvalidCall;
    mode = adapters_[adapter].desktop;
    return result::Ok;
}

std::uint32_t GraphicsSystem::adapterModeCount(std::uint32_t adapter) const {
    return adapter < adapters_.size() ? static_cast<std::uint32_t>(adapters_[adapter].modes.size()) : 0;
}

Result GraphicsSystem::enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode& out) const {
    if (adapter >= adapters_.size() || mode >= adapters_[adapter].modes.size()) return result::InvalidCall;
    out = adapters_[adapter].modes[mode];
    return result::Ok;
}

// Reference gets an answer here, though hardware() makes the check methods refuse it and
// createDevice turns it down.
Result GraphicsSystem::deviceCaps(std::uint32_t adapter, DeviceType type, DeviceCaps& caps) const {
    if (adapter >= adapters_.size() || (type != DeviceType::Hardware && type != DeviceType::Reference))
        return result::InvalidCall;
    caps = DeviceCaps{};
    caps.deviceType = type;
    caps.adapterOrdinal = adapter;
    caps.caps2 = caps2::CanRenderWindowed;
    caps.devCaps = devcaps::HwTransformAndLight;
    caps.maxTextureWidth = caps.maxTextureHeight = maxTextureSize_;
    return result::Ok;
}

bool GraphicsSystem::hardware(std::uint32_t adapter, DeviceType type) const {
    return adapter < adapters_.size() && type == DeviceType::Hardware;
}

bool GraphicsSystem::isDisplayFormat(Format f) { return f == Format::X8R8G8B8 || f == Format::R5G6B5; }

// Device selection asks with the display format as the back buffer's.
Result GraphicsSystem::checkDeviceType(std::uint32_t adapter, DeviceType type, Format displayFormat,
                                       Format backBufferFormat, bool /*windowed*/) const {
    // No format conversion is offered: an X8R8G8B8 display with an R5G6B5 back buffer is
    // NotAvailable.
    if (!hardware(adapter, type) || !isDisplayFormat(displayFormat)) return result::NotAvailable;
    return backBufferFormat == displayFormat ? result::Ok : result::NotAvailable;
}

Result GraphicsSystem::checkDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                         std::uint32_t usage, ResourceType resourceType, Format checkFormat) const {
    if (!hardware(adapter, type) || !isDisplayFormat(adapterFormat)) return result::NotAvailable;
    if ((usage & usage::DepthStencil) == 0 || resourceType != ResourceType::Surface) return result::NotAvailable;
    const bool known = std::find(depthFormats_.begin(), depthFormats_.end(), checkFormat) != depthFormats_.end();
    return known ? result::Ok : result::NotAvailable;
}

Result GraphicsSystem::checkDepthStencilMatch(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                              Format renderTargetFormat, Format depthStencilFormat) const {
    if (!hardware(adapter, type) || !isDisplayFormat(adapterFormat) || !isDisplayFormat(renderTargetFormat))
        return result::NotAvailable;
    // Beyond having to be display formats, the colour formats do not affect the result, so a
    // probed depth format matches both of them.
    const bool known =
        std::find(depthFormats_.begin(), depthFormats_.end(), depthStencilFormat) != depthFormats_.end();
    return known ? result::Ok : result::NotAvailable;
}

Result GraphicsSystem::checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                                  bool /*windowed*/, MultisampleType samples) const {
    if (!hardware(adapter, type) || !isDisplayFormat(surfaceFormat)) return result::NotAvailable;
    // Type 0 means no multisampling, and 1 is refused below. With maxSamples_ at 8, types 2 to 8
    // pass and 16 fails; with 32, the cap of 16 applies.
    if (samples == 0) return result::Ok;
    return samples >= 2 && samples <= 16 && samples <= maxSamples_ ? result::Ok : result::NotAvailable;
}

Result GraphicsSystem::createDevice(std::uint32_t adapter, DeviceType type, SDL_Window* window,
                                    std::uint32_t behaviorFlags, const PresentParams& params,
                                    std::unique_ptr<Device>& out) {
    // Destroys a device the caller still holds in out before anything else, so each failure below
    // leaves it null.
    out.reset();
    if (adapter >= adapters_.size()) return result::InvalidCall;
    if (type != DeviceType::Hardware) return result::NotAvailable;
    if (!window) return result::InvalidCall;
    const PresentParams& p = params;
    if (p.backBufferWidth == 0 || p.backBufferHeight == 0) return result::InvalidCall;
    if (!isDisplayFormat(p.backBufferFormat)) return result::InvalidCall;
    if (p.backBufferWidth > maxTextureSize_ || p.backBufferHeight > maxTextureSize_) return result::InvalidCall;
    // The depth format matters just when the device is asked to make its own depth buffer;
    // otherwise it is not looked at.
    if (p.enableAutoDepthStencil &&
        std::find(depthFormats_.begin(), depthFormats_.end(), p.autoDepthStencilFormat) == depthFormats_.end())
        return result::InvalidCall;
    if (p.multiSampleType == 1 || p.multiSampleType > maxSamples_) return result::InvalidCall;

    std::unique_ptr<Device> device(new Device());
    DeviceImpl& d = device->impl();
    // The result can be ignored, since adapter and type were checked above.
    deviceCaps(adapter, type, d.caps);
    d.behavior = behaviorFlags;
    SDL_GLContext context = spareContext_;
    // Cleared before init, so the destructor cannot delete a context that has been handed over. It
    // is spent even when init fails, and later calls pass null.
    spareContext_ = nullptr;
    if (!d.init(window, p, context)) return result::NotAvailable;
    out = std::move(device);
    return result::Ok;
}

}  // namespace platform::gfx
