// The graphics system: what stands in for the graphics interface's root object.
// It lists adapters (one per SDL display), their display modes, device types and
// capabilities, answers the format checks device selection makes, and creates
// the device on a window.
//
// Device types: Hardware is the OpenGL 3.3 core context; Reference is listed but
// never usable (every check for it fails). Display modes: the display's own modes
// and the common sizes from 640 × 480 up, each in X8R8G8B8 and R5G6B5. Depth
// formats: D16, D24X8, D24S8, D32 (when GL can render with them). Multisample
// types: 2 up to GL_MAX_SAMPLES.
//
// Order of use: create() (after SDL video may be used; it initialises the SDL
// video subsystem itself when nobody has), then create the window WITH
// SDL_WINDOW_OPENGL (create() has set the GL attributes the window needs), then
// createDevice on that window.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/gfx_types.h"

struct SDL_Window;

namespace platform::gfx {

class Device;

struct SystemOptions {
    // A mode size listed in addition to the common ones (for instance the size
    // asked for on the command line); 0 × 0 for none.
    std::uint32_t extraModeWidth = 0, extraModeHeight = 0;
};

class GraphicsSystem {
public:
    // Probes OpenGL with a small hidden window; null when no OpenGL 3.3 core
    // context can be made (the reason goes to standard error).
    static std::unique_ptr<GraphicsSystem> create(const SystemOptions& options = {});
    ~GraphicsSystem();
    GraphicsSystem(const GraphicsSystem&) = delete;
    GraphicsSystem& operator=(const GraphicsSystem&) = delete;

    std::uint32_t adapterCount() const;
    Result adapterDisplayMode(std::uint32_t adapter, DisplayMode& mode) const;
    std::uint32_t adapterModeCount(std::uint32_t adapter) const;
    Result enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, DisplayMode& out) const;
    Result deviceCaps(std::uint32_t adapter, DeviceType type, DeviceCaps& caps) const;

    Result checkDeviceType(std::uint32_t adapter, DeviceType type, Format displayFormat,
                           Format backBufferFormat, bool windowed) const;
    // Answers for depth-stencil surfaces only: the one check device selection makes.
    Result checkDeviceFormat(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                             std::uint32_t usage, ResourceType resourceType, Format checkFormat) const;
    Result checkDepthStencilMatch(std::uint32_t adapter, DeviceType type, Format adapterFormat,
                                  Format renderTargetFormat, Format depthStencilFormat) const;
    Result checkDeviceMultiSampleType(std::uint32_t adapter, DeviceType type, Format surfaceFormat,
                                      bool windowed, MultisampleType samples) const;

    // Makes the GL context for `window` (the first device takes over the probe's)
    // and the back buffer the parameters ask for. `behaviorFlags` are kept and reported, nothing more. On failure `out`
    // stays null and the result says why (NotAvailable, InvalidCall, Fail).
    Result createDevice(std::uint32_t adapter, DeviceType type, SDL_Window* window,
                        std::uint32_t behaviorFlags, const PresentParams& params,
                        std::unique_ptr<Device>& out);

    // What the probe found (for tests and the device).
    std::uint32_t maxSamples() const { return maxSamples_; }

private:
    GraphicsSystem() = default;
    bool probe(const SystemOptions& options);
    bool hardware(std::uint32_t adapter, DeviceType type) const;
    static bool isDisplayFormat(Format format);

    struct Adapter {
        DisplayMode desktop;
        std::vector<DisplayMode> modes;
    };
    std::vector<Adapter> adapters_;
    std::vector<Format> depthFormats_;  // the depth formats GL renders with
    std::uint32_t maxSamples_ = 0;
    std::uint32_t maxTextureSize_ = 0;
    bool ownsVideo_ = false;
    bool holdsGlLibrary_ = false;  // keeps GL loaded from the probe's window to the device's
    void* spareContext_ = nullptr;  // the probe's GL context, handed to the first device made
};

}  // namespace platform::gfx
