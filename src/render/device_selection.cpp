/*
 * Walks the adapters in number order and fills a DeviceChoice with the devices and modes that pass
 * the graphics system's checks. For each adapter the mode list is built and sorted first; each
 * device type then tests the list's formats once, keeps the modes whose format passed and picks a
 * current mode. Facts about hardware devices are gathered across the adapters on the way and read
 * only if the choice falls on the reference device. The choice is the first listed adapter and its
 * first device, so the order of adding records decides it.
 */
#include "render/device_selection.h"

#include <algorithm>

#include "base/error.h"
#include "platform/gfx/graphics_system.h"
#include "render/render_messages.h"

namespace render {

// --- the graphics system's answers ---------------------------------------------

std::uint32_t SystemAdapterQueries::adapterCount() const { return system_.adapterCount(); }
gfx::Result SystemAdapterQueries::adapterDisplayMode(std::uint32_t adapter, gfx::DisplayMode& mode) const {
    return system_.adapterDisplayMode(adapter, mode);
}
std::uint32_t SystemAdapterQueries::adapterModeCount(std::uint32_t adapter) const {
    return system_.adapterModeCount(adapter);
}
gfx::Result SystemAdapterQueries::enumAdapterModes(std::uint32_t adapter, std::uint32_t mode,
                                                   gfx::DisplayMode& out) const {
    return system_.enumAdapterModes(adapter, mode, out);
}
gfx::Result SystemAdapterQueries::deviceCaps(std::uint32_t adapter, gfx::DeviceType type,
                                             gfx::DeviceCaps& caps) const {
    return system_.deviceCaps(adapter, type, caps);
}
gfx::Result SystemAdapterQueries::checkDeviceType(std::uint32_t adapter, gfx::DeviceType type,
                                                  gfx::Format displayFormat, gfx::Format backBufferFormat,
                                                  bool windowed) const {
    return system_.checkDeviceType(adapter, type, displayFormat, backBufferFormat, windowed);
}
gfx::Result SystemAdapterQueries::checkDeviceFormat(std::uint32_t adapter, gfx::DeviceType type,
                                                    gfx::Format adapterFormat, std::uint32_t usage,
                                                    gfx::ResourceType resourceType, gfx::Format checkFormat) const {
    return system_.checkDeviceFormat(adapter, type, adapterFormat, usage, resourceType, checkFormat);
}
gfx::Result SystemAdapterQueries::checkDepthStencilMatch(std::uint32_t adapter, gfx::DeviceType type,
                                                         gfx::Format adapterFormat, gfx::Format renderTargetFormat,
                                                         gfx::Format depthStencilFormat) const {
    return system_.checkDepthStencilMatch(adapter, type, adapterFormat, renderTargetFormat, depthStencilFormat);
}
gfx::Result SystemAdapterQueries::checkDeviceMultiSampleType(std::uint32_t adapter, gfx::DeviceType type,
                                                             gfx::Format surfaceFormat, bool windowed,
                                                             gfx::MultisampleType samples) const {
    return system_.checkDeviceMultiSampleType(adapter, type, surfaceFormat, windowed, samples);
}

namespace {

using gfx::Format;

struct DistinctMode {
    std::uint32_t width, height;
    Format format;
};

// The adapter's modes without refresh-rate duplicates, and its formats, the desktop's first.
struct AdapterModes {
    DistinctMode modes[DeviceChoice::kMaxDistinctModes];
    int modeCount = 0;
    Format formats[DeviceChoice::kMaxFormats];
    int formatCount = 0;
};

// What the hardware device showed on any adapter; says why it did not qualify.
struct HardwareFindings {
    // Set as soon as a hardware device accepts a format, before the depth check, so it can be true
    // while hasMode stays false.
    bool found = false;
    bool hasMode = false;
    bool canWindow = false;
    bool takesDesktopFormat = false;
};

// A format the device confirmed, with what it is created with.
struct FormatSupport {
    bool confirmed = false;
    std::uint32_t behaviorFlags = 0;
    Format depthFormat = Format::Unknown;
};

// The table is in order of preference: findDepthFormat takes the first row that meets both
// minimums and passes the device checks. With minimums of 16 and 0 every row qualifies and D16 is
// tried first; with 24 and 8 only D24S8 is left.
struct DepthCandidate {
    Format format;
    int maxDepthBits;   // tried when minDepthBits is at most this
    int maxStencilBits;  // and minStencilBits at most this
};
constexpr DepthCandidate kDepthCandidates[] = {
    {Format::D16, 16, 0}, {Format::D15S1, 15, 1},  {Format::D24X8, 24, 0},
    {Format::D24S8, 24, 8}, {Format::D24X4S4, 24, 4}, {Format::D32, 32, 0},
};

bool addFormat(AdapterModes& list, Format format) {
    for (int i = 0; i < list.formatCount; ++i)
        if (list.formats[i] == format) return false;
    if (list.formatCount < DeviceChoice::kMaxFormats) list.formats[list.formatCount++] = format;
    return true;
}

// The refresh rate is not compared, so 1024x768 at 60 Hz and at 75 Hz in one format become one
// entry. A mode that finds the table full does not add its format either.
void addMode(AdapterModes& list, const gfx::DisplayMode& mode) {
    for (int i = 0; i < list.modeCount; ++i) {
        const DistinctMode& known = list.modes[i];
        if (known.width == mode.width && known.height == mode.height && known.format == mode.format) return;
    }
    if (list.modeCount >= DeviceChoice::kMaxDistinctModes) return;
    list.modes[list.modeCount++] = {mode.width, mode.height, mode.format};
    addFormat(list, mode.format);
}

// Greater format value first, then the smaller width, then the smaller height.
bool modeOrder(const DistinctMode& a, const DistinctMode& b) {
    if (a.format != b.format) return static_cast<std::uint32_t>(a.format) > static_cast<std::uint32_t>(b.format);
    if (a.width != b.width) return a.width < b.width;
    return a.height < b.height;
}

// The desktop format goes in before the modes are read, so it holds index 0 of the formats;
// describeDevice relies on that to recognise it.
void listModes(const AdapterQueries& queries, std::uint32_t adapter, const gfx::DisplayMode& desktop,
               AdapterModes& list) {
    addFormat(list, desktop.format);
    const std::uint32_t count = queries.adapterModeCount(adapter);
    for (std::uint32_t i = 0; i < count; ++i) {
        gfx::DisplayMode mode;
        if (gfx::failed(queries.enumAdapterModes(adapter, i, mode))) continue;
        addMode(list, mode);
    }
    // Only the modes are sorted, so the desktop format keeps its index. The order matters beyond
    // looks: entry 0 of a device's modes is its fallback when no mode matches the request.
    std::sort(list.modes, list.modes + list.modeCount, modeOrder);
}

// The pure-device flag is considered only after hardware transform and lighting is known to be
// present, because a pure device needs hardware vertex processing.
std::uint32_t behaviorFlagsOf(const gfx::DeviceCaps& caps) {
    if ((caps.devCaps & gfx::devcaps::HwTransformAndLight) == 0) return gfx::behavior::SoftwareVertexProcessing;
    if ((caps.devCaps & gfx::devcaps::PureDevice) != 0)
        return gfx::behavior::HardwareVertexProcessing | gfx::behavior::PureDevice;
    return gfx::behavior::HardwareVertexProcessing;
}

// Tests one format as both display and back buffer format, full screen. The device's caps must
// already be filled in, since the windowed finding and the vertex-processing flags come from them.
FormatSupport confirmFormat(const AdapterQueries& queries, const ChoiceRequest& request, std::uint32_t adapter,
                            const DeviceRecord& device, Format format, bool isDesktopFormat,
                            HardwareFindings& hardware) {
    FormatSupport support;
    if (gfx::failed(queries.checkDeviceType(adapter, device.deviceType, format, format, false))) return support;
    if (device.deviceType == gfx::DeviceType::Hardware) {
        hardware.found = true;
        if ((device.caps.caps2 & gfx::caps2::CanRenderWindowed) != 0) {
            hardware.canWindow = true;
            if (isDesktopFormat) hardware.takesDesktopFormat = true;
        }
    }
    support.behaviorFlags = behaviorFlagsOf(device.caps);
    support.confirmed = true;
    // A format without a fitting depth format is turned down, although the hardware findings above
    // keep what they recorded. When no depth buffer is wanted the format stays confirmed and its
    // depth format stays Unknown.
    if (request.useDepthBuffer &&
        !findDepthFormat(queries, request, adapter, device.deviceType, format, support.depthFormat))
        support.confirmed = false;
    return support;
}

bool sixteenBitFormat(Format f) { return f == Format::R5G6B5 || f == Format::X1R5G5B5 || f == Format::A1R5G5B5; }
bool thirtyTwoBitFormat(Format f) { return f == Format::R8G8B8 || f == Format::X8R8G8B8 || f == Format::A8R8G8B8; }

// The size must match exactly. A depth other than 16 or 32 matches nothing, which leaves the
// device on its first mode.
bool matchesRequest(const ModeRecord& mode, const ChoiceRequest& request) {
    if (mode.width != static_cast<std::uint32_t>(request.modeWidth) ||
        mode.height != static_cast<std::uint32_t>(request.modeHeight))
        return false;
    if (request.bitsPerPixel == 16) return sixteenBitFormat(mode.format);
    if (request.bitsPerPixel == 32) return thirtyTwoBitFormat(mode.format);
    return false;
}

// The mode of the requested size and depth, else the first of the sorted list;
// multisampling is looked for only with the requested mode.
void chooseMode(const AdapterQueries& queries, const ChoiceRequest& request, std::uint32_t adapter,
                DeviceRecord& device) {
    // With no match, currentMode keeps its initial 0 and multisampleType its 0. When several
    // formats of the requested depth share the size, the first in sorted order wins and the others
    // are not tried, even if it offers no multisampling.
    for (std::int32_t i = 0; i < device.modeCount; ++i) {
        const ModeRecord& mode = device.modes.at(i);
        if (!matchesRequest(mode, request)) continue;
        device.currentMode = i;
        if (!request.wantMultisample) return;
        // Counts down so that the highest supported number wins: from 8, if 8 to 5 are refused and
        // 4 is accepted, the type is 4. A maximum below 2 skips the search.
        for (gfx::MultisampleType samples = request.maxSamples; samples >= 2; --samples)
            if (!gfx::failed(queries.checkDeviceMultiSampleType(adapter, device.deviceType, mode.format, true,
                                                               samples))) {
                device.multisampleType = samples;
                return;
            }
        return;
    }
}

DeviceRecord describeDevice(const AdapterQueries& queries, const ChoiceRequest& request, std::uint32_t adapter,
                            gfx::DeviceType type, const AdapterModes& list, HardwareFindings& hardware) {
    DeviceRecord device;
    device.deviceType = type;
    queries.deviceCaps(adapter, type, device.caps);
    // Set after the caps query so that the query cannot overwrite it. Adapters without a usable
    // device leave no record, so a position in the table can differ from the adapter number: if
    // adapter 0 is left out, adapter 1 sits at position 0 but keeps ordinal 1 here.
    device.caps.adapterOrdinal = adapter;
    FormatSupport support[DeviceChoice::kMaxFormats];
    // Each format is tested once here, and the result is shared by all modes that use it.
    for (int f = 0; f < list.formatCount; ++f)
        support[f] = confirmFormat(queries, request, adapter, device, list.formats[f], f == 0, hardware);
    for (int m = 0; m < list.modeCount; ++m) {
        const DistinctMode& mode = list.modes[m];
        // Formats in the list are unique, so a mode is added at most once. The outer loop runs
        // over the sorted modes, which keeps their order in the record.
        for (int f = 0; f < list.formatCount; ++f) {
            if (!support[f].confirmed || list.formats[f] != mode.format) continue;
            device.modes[device.modeCount++] =
                ModeRecord{mode.width, mode.height, mode.format, support[f].behaviorFlags, support[f].depthFormat};
            if (type == gfx::DeviceType::Hardware) hardware.hasMode = true;
        }
    }
    chooseMode(queries, request, adapter, device);
    return device;
}

// The record is cleared first, because the caller's DeviceChoice may still hold an earlier
// enumeration.
void describeAdapter(const AdapterQueries& queries, const ChoiceRequest& request, std::uint32_t adapter,
                     AdapterRecord& record, HardwareFindings& hardware) {
    record.deviceCount = 0;
    record.currentDevice = 0;
    record.devices.reset();
    queries.adapterDisplayMode(adapter, record.desktopMode);
    AdapterModes list;
    listModes(queries, adapter, record.desktopMode, list);
    // Hardware comes first, so the reference device can be at index 0 only when the hardware
    // device has no confirmed mode on this adapter.
    for (gfx::DeviceType type : {gfx::DeviceType::Hardware, gfx::DeviceType::Reference}) {
        DeviceRecord device = describeDevice(queries, request, adapter, type, list, hardware);
        if (device.modeCount > 0) record.devices[record.deviceCount++] = device;
    }
}

// The checks run from the most basic finding to the most specific, so the message names the first
// one missing. The findings cover all adapters examined, so the last message is reached when
// hardware met every condition, possibly on an adapter other than the chosen one.
[[noreturn]] void raiseWhyNotHardware(const HardwareFindings& hardware) {
    if (!hardware.found) base::raiseError(kNoHardwareMessage);
    if (!hardware.hasMode) base::raiseError(kNoCompatibleHardwareMessage);
    if (!hardware.canWindow) base::raiseError(kNoWindowedDeviceMessage);
    if (!hardware.takesDesktopFormat) base::raiseError(kSwitchingToRefMessage);
    base::raiseError(kModeUnsupportedMessage);
}

}  // namespace

// On false, depthFormat is left as the caller had it.
bool findDepthFormat(const AdapterQueries& queries, const ChoiceRequest& request, std::uint32_t adapter,
                     gfx::DeviceType type, gfx::Format format, gfx::Format& depthFormat) {
    for (const DepthCandidate& candidate : kDepthCandidates) {
        if (request.minDepthBits > candidate.maxDepthBits || request.minStencilBits > candidate.maxStencilBits)
            continue;
        // Two separate questions: whether the format can serve as a depth surface on this adapter
        // at all, then whether it works together with a render target of the same format as the
        // display.
        if (gfx::failed(queries.checkDeviceFormat(adapter, type, format, gfx::usage::DepthStencil,
                                                  gfx::ResourceType::Surface, candidate.format)))
            continue;
        if (gfx::failed(queries.checkDepthStencilMatch(adapter, type, format, format, candidate.format))) continue;
        depthFormat = candidate.format;
        return true;
    }
    return false;
}

bool enumerateDevices(const AdapterQueries& queries, const ChoiceRequest& request, DeviceChoice& choice) {
    HardwareFindings hardware;
    choice.adapterCount = 0;
    const std::uint32_t adapters = queries.adapterCount();
    // The limit counts adapters that were kept, not those examined.
    for (std::uint32_t adapter = 0; adapter < adapters && choice.adapterCount < DeviceChoice::kMaxAdapters;
         ++adapter) {
        AdapterRecord& record = choice.adapters[choice.adapterCount];
        describeAdapter(queries, request, adapter, record, hardware);
        // The count moves on only for an adapter with a device; otherwise the next adapter is
        // written into the same record.
        if (record.deviceCount > 0) ++choice.adapterCount;
    }
    if (choice.adapterCount == 0) return false;
    choice.currentAdapter = 0;
    choice.adapters[0].currentDevice = 0;
    // Reading the chosen device is valid only after the empty case has returned, since a counted
    // adapter has at least one device. Hardware on a later adapter does not change the choice: a
    // reference device in first place still ends in an error.
    if (choice.chosenDevice().deviceType == gfx::DeviceType::Reference) raiseWhyNotHardware(hardware);
    return true;
}

}  // namespace render
