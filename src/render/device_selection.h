// Device choice: lists what the machine's adapters can do and picks the adapter,
// device type, display mode, depth format, vertex-processing flags and
// multisample type the device is created with. No dialog: the choice is
// automatic and always the same for the same machine. The reference device is
// listed as a fallback but never used: when it would be the choice, the show
// ends with a message saying why the hardware did not qualify.
//
// The algorithm asks its questions through AdapterQueries, so it runs unchanged
// on the graphics system and, in tests, on hand-built adapter descriptions.
#pragma once

#include <cstdint>

#include "platform/gfx/gfx_types.h"
#include "base/grow_array.h"

namespace platform::gfx {
class GraphicsSystem;
}

namespace render {

namespace gfx = platform::gfx;

// The questions device choice asks of the graphics system, with its answers.
class AdapterQueries {
public:
    virtual ~AdapterQueries() = default;
    virtual std::uint32_t adapterCount() const = 0;
    virtual gfx::Result adapterDisplayMode(std::uint32_t adapter, gfx::DisplayMode& mode) const = 0;
    virtual std::uint32_t adapterModeCount(std::uint32_t adapter) const = 0;
    virtual gfx::Result enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, gfx::DisplayMode& out) const = 0;
    virtual gfx::Result deviceCaps(std::uint32_t adapter, gfx::DeviceType type, gfx::DeviceCaps& caps) const = 0;
    virtual gfx::Result checkDeviceType(std::uint32_t adapter, gfx::DeviceType type, gfx::Format displayFormat,
                                        gfx::Format backBufferFormat, bool windowed) const = 0;
    virtual gfx::Result checkDeviceFormat(std::uint32_t adapter, gfx::DeviceType type, gfx::Format adapterFormat,
                                          std::uint32_t usage, gfx::ResourceType resourceType,
                                          gfx::Format checkFormat) const = 0;
    virtual gfx::Result checkDepthStencilMatch(std::uint32_t adapter, gfx::DeviceType type,
                                               gfx::Format adapterFormat, gfx::Format renderTargetFormat,
                                               gfx::Format depthStencilFormat) const = 0;
    virtual gfx::Result checkDeviceMultiSampleType(std::uint32_t adapter, gfx::DeviceType type,
                                                   gfx::Format surfaceFormat, bool windowed,
                                                   gfx::MultisampleType samples) const = 0;
};

// The graphics system's own answers.
class SystemAdapterQueries final : public AdapterQueries {
public:
    explicit SystemAdapterQueries(const gfx::GraphicsSystem& system) : system_(system) {}
    std::uint32_t adapterCount() const override;
    gfx::Result adapterDisplayMode(std::uint32_t adapter, gfx::DisplayMode& mode) const override;
    std::uint32_t adapterModeCount(std::uint32_t adapter) const override;
    gfx::Result enumAdapterModes(std::uint32_t adapter, std::uint32_t mode, gfx::DisplayMode& out) const override;
    gfx::Result deviceCaps(std::uint32_t adapter, gfx::DeviceType type, gfx::DeviceCaps& caps) const override;
    gfx::Result checkDeviceType(std::uint32_t adapter, gfx::DeviceType type, gfx::Format displayFormat,
                                gfx::Format backBufferFormat, bool windowed) const override;
    gfx::Result checkDeviceFormat(std::uint32_t adapter, gfx::DeviceType type, gfx::Format adapterFormat,
                                  std::uint32_t usage, gfx::ResourceType resourceType,
                                  gfx::Format checkFormat) const override;
    gfx::Result checkDepthStencilMatch(std::uint32_t adapter, gfx::DeviceType type, gfx::Format adapterFormat,
                                       gfx::Format renderTargetFormat, gfx::Format depthStencilFormat) const override;
    gfx::Result checkDeviceMultiSampleType(std::uint32_t adapter, gfx::DeviceType type, gfx::Format surfaceFormat,
                                           bool windowed, gfx::MultisampleType samples) const override;

private:
    const gfx::GraphicsSystem& system_;
};

struct ModeRecord {
    std::uint32_t width = 0, height = 0;
    gfx::Format format = gfx::Format::Unknown;
    std::uint32_t behaviorFlags = 0;  // vertex processing for device creation
    gfx::Format depthFormat = gfx::Format::Unknown;
};

struct DeviceRecord {
    gfx::DeviceType deviceType = gfx::DeviceType::Hardware;
    gfx::DeviceCaps caps;  // its adapterOrdinal is the adapter number every call for this record uses
    std::int32_t modeCount = 0;
    base::GrowArray<ModeRecord> modes;
    std::int32_t currentMode = 0;
    gfx::MultisampleType multisampleType = 0;  // 0 none, else the samples found
};

struct AdapterRecord {
    gfx::DisplayMode desktopMode;
    std::int32_t deviceCount = 0;
    base::GrowArray<DeviceRecord> devices;
    std::int32_t currentDevice = 0;
};

// What the choice needs to know of the request.
struct ChoiceRequest {
    std::int32_t modeWidth = 640, modeHeight = 480;
    std::int32_t bitsPerPixel = 32;  // 16 or 32
    bool wantMultisample = false;
    bool useDepthBuffer = true;
    std::int32_t minDepthBits = 16, minStencilBits = 0;
    gfx::MultisampleType maxSamples = 8;  // the search for a multisample type starts here (--samples)
};

struct DeviceChoice {
    static constexpr int kMaxAdapters = 10;
    static constexpr int kMaxDistinctModes = 100;  // per adapter; further ones are ignored
    static constexpr int kMaxFormats = 20;         // per adapter; further ones are ignored

    AdapterRecord adapters[kMaxAdapters];  // adapters with at least one usable device, in number order
    std::int32_t adapterCount = 0;
    std::int32_t currentAdapter = 0;

    const AdapterRecord& chosenAdapter() const { return adapters[currentAdapter]; }
    const DeviceRecord& chosenDevice() const { return chosenAdapter().devices.at(chosenAdapter().currentDevice); }
    const ModeRecord& chosenMode() const { return chosenDevice().modes.at(chosenDevice().currentMode); }
    std::uint32_t chosenAdapterNumber() const { return chosenDevice().caps.adapterOrdinal; }
};

// Fills the tables and makes the choice. False when no adapter has a device with
// a confirmed mode; raises one of the five device messages when the choice would
// be the reference device.
bool enumerateDevices(const AdapterQueries& queries, const ChoiceRequest& request, DeviceChoice& choice);

// The first depth format the requirements allow that the device takes with `format`.
bool findDepthFormat(const AdapterQueries& queries, const ChoiceRequest& request, std::uint32_t adapter,
                     gfx::DeviceType type, gfx::Format format, gfx::Format& depthFormat);

}  // namespace render
