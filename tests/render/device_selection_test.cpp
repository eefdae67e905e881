// Device choice on hand-built adapters: the mode sort, the 16/32-bit choice, the
// depth candidates, multisampling, an adapter without devices, and the five
// messages that say why the hardware did not qualify.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "render/device_selection.h"
#include "render/render_messages.h"
#include "support/raised_text.h"

using namespace render;
using platform::gfx::DeviceCaps;
using platform::gfx::DeviceType;
using platform::gfx::DisplayMode;
using platform::gfx::Format;
using platform::gfx::MultisampleType;
using platform::gfx::ResourceType;
using platform::gfx::Result;
namespace result = platform::gfx::result;

namespace {

// One device type of a described adapter: the formats it takes as display and
// back buffer, the depth formats it takes, the highest sample count.
struct DescribedDevice {
    DeviceCaps caps;
    // Left empty, this makes checkDeviceType refuse every format, which is how the tests describe
    // a device that is not there.
    std::vector<Format> formats;
    // The order here carries no preference; the queries just look for membership. Emptying the
    // list leaves the display formats accepted but without a depth buffer to go with them.
    std::vector<Format> depthFormats{Format::D16, Format::D24X8};
    std::vector<Format> formatsWithoutDepth;  // display formats no depth format goes with
    // Counts up to and including this one are accepted, so the default 0 allows no multisampling.
    MultisampleType maxSamples = 0;
};

// One adapter as the tests set it up. The desktop stays 32-bit in all of them, which the case of
// hardware refusing the desktop format relies on. A device left at its defaults has no formats and
// so does not qualify.
struct DescribedAdapter {
    DisplayMode desktop{1024, 768, 60, Format::X8R8G8B8};
    std::vector<DisplayMode> modes;
    DescribedDevice hardware, reference;
};

// Adapters described in the test, answering as the graphics system does.
class DescribedAdapters final : public AdapterQueries {
public:
    // The position in this vector is the adapter number the queries receive. Lookups go through
    // at(), so a number or mode index out of range throws instead of reading past the end.
    std::vector<DescribedAdapter> adapters;

    std::uint32_t adapterCount() const override { return static_cast<std::uint32_t>(adapters.size()); }
    Result adapterDisplayMode(std::uint32_t a, DisplayMode& mode) const override {
        mode = adapters.at(a).desktop;
        return result::Ok;
    }
    std::uint32_t adapterModeCount(std::uint32_t a) const override {
        return static_cast<std::uint32_t>(adapters.at(a).modes.size());
    }
    Result enumAdapterModes(std::uint32_t a, std::uint32_t m, DisplayMode& out) const override {
        out = adapters.at(a).modes.at(m);
        return result::Ok;
    }
    Result deviceCaps(std::uint32_t a, DeviceType type, DeviceCaps& caps) const override {
        // The described caps are copied first and the type and ordinal written over them
        // afterwards. In the other order the copy would wipe out both, and tests would have to
        // fill them in by hand.
        caps = device(a, type).caps;
        caps.deviceType = type;
        caps.adapterOrdinal = a;
        return result::Ok;
    }
    Result checkDeviceType(std::uint32_t a, DeviceType type, Format display, Format back, bool) const override {
        // Display and back buffer must have the same format, so a 16-bit back buffer on a 32-bit
        // display is refused even if the device lists both. The windowed flag plays no part.
        return display == back && takes(device(a, type).formats, display) ? result::Ok : result::NotAvailable;
    }
    // Answers for depth formats alone: usage and resource type are ignored, and a format missing
    // from depthFormats is refused whatever it is asked for.
    Result checkDeviceFormat(std::uint32_t a, DeviceType type, Format display, std::uint32_t, ResourceType,
                             Format check) const override {
        const DescribedDevice& d = device(a, type);
        return takes(d.depthFormats, check) && !takes(d.formatsWithoutDepth, display) ? result::Ok
                                                                                      : result::NotAvailable;
    }
    // Gives the same answer as checkDeviceFormat for the same display and depth formats, so the
    // two checks cannot disagree. The back buffer format is ignored, since checkDeviceType already
    // ties it to the display format.
    Result checkDepthStencilMatch(std::uint32_t a, DeviceType type, Format display, Format,
                                  Format depth) const override {
        const DescribedDevice& d = device(a, type);
        return takes(d.depthFormats, depth) && !takes(d.formatsWithoutDepth, display) ? result::Ok
                                                                                      : result::NotAvailable;
    }
    Result checkDeviceMultiSampleType(std::uint32_t a, DeviceType type, Format, bool,
                                      MultisampleType samples) const override {
        return samples <= device(a, type).maxSamples ? result::Ok : result::NotAvailable;
    }

private:
    const DescribedDevice& device(std::uint32_t a, DeviceType type) const {
        // Any type other than Hardware is answered from the reference device.
        return type == DeviceType::Hardware ? adapters.at(a).hardware : adapters.at(a).reference;
    }
    static bool takes(const std::vector<Format>& list, Format f) {
        return std::find(list.begin(), list.end(), f) != list.end();
    }
};

constexpr std::uint32_t kWindowedCaps = platform::gfx::caps2::CanRenderWindowed;

// Hardware that meets the requirements: it draws in a window, transforms vertices itself and takes
// a 32-bit and a 16-bit format. Tests start from it and take away the one ability they are about.
DescribedDevice goodHardware() {
    DescribedDevice device;
    device.caps.caps2 = kWindowedCaps;
    device.caps.devCaps = platform::gfx::devcaps::HwTransformAndLight;
    device.formats = {Format::X8R8G8B8, Format::R5G6B5};
    device.maxSamples = 4;
    return device;
}

// Takes the same formats as the good hardware, so it can stand in when that is missing, but keeps
// the default of no multisampling.
DescribedDevice workingReference() {
    DescribedDevice device;
    device.formats = {Format::X8R8G8B8, Format::R5G6B5};
    return device;
}

DescribedAdapter usualAdapter() {
    DescribedAdapter adapter;
    // Six modes in an order that is deliberately not the sorted one: the 32-bit format comes first
    // and 800 precedes 640. An ordered result therefore has to come from the code under test. The
    // first pair names its type so that the braced ones after it can convert to it.
    for (Format f : {Format::X8R8G8B8, Format::R5G6B5})
        for (auto [w, h] : {std::pair{800u, 600u}, {640u, 480u}, {1024u, 768u}})
            adapter.modes.push_back({w, h, 60, f});
    adapter.hardware = goodHardware();
    adapter.reference = workingReference();
    return adapter;
}

using test_support::raisedText;

}  // namespace

TEST(DeviceChoice, PicksTheRequestedSizeInTheRequestedDepth) {
    DescribedAdapters machine;
    machine.adapters = {usualAdapter()};
    for (auto [bits, format] : {std::pair{32, Format::X8R8G8B8}, {16, Format::R5G6B5}}) {
        ChoiceRequest request;
        request.bitsPerPixel = bits;
        DeviceChoice choice;
        ASSERT_TRUE(enumerateDevices(machine, request, choice));
        const ModeRecord& mode = choice.chosenMode();
        // The request sets no size, so 640 x 480 is its default. It is neither the first mode of
        // its format nor the desktop size, so it must have been searched for.
        EXPECT_EQ(mode.width, 640u) << bits;
        EXPECT_EQ(mode.height, 480u) << bits;
        EXPECT_EQ(mode.format, format) << bits;
        // The hardware takes D16 and D24X8, and D16 is the earlier candidate.
        EXPECT_EQ(mode.depthFormat, Format::D16) << bits;
        EXPECT_EQ(choice.chosenDevice().deviceType, DeviceType::Hardware);
    }
}

TEST(DeviceChoice, ModesSortByGreaterFormatThenSmallerWidthThenHeight) {
    DescribedAdapters machine;
    DescribedAdapter adapter = usualAdapter();
    // Shares its width with 800 x 600, so the height alone decides between them. It is added last
    // yet must sort ahead of the taller mode.
    adapter.modes.push_back({800, 500, 60, Format::X8R8G8B8});
    machine.adapters = {adapter};
    DeviceChoice choice;
    ASSERT_TRUE(enumerateDevices(machine, ChoiceRequest{}, choice));
    const DeviceRecord& device = choice.chosenDevice();
    const std::vector<std::tuple<std::uint32_t, std::uint32_t, Format>> expected = {
        {640, 480, Format::R5G6B5},   {800, 600, Format::R5G6B5},   {1024, 768, Format::R5G6B5},
        {640, 480, Format::X8R8G8B8}, {800, 500, Format::X8R8G8B8}, {800, 600, Format::X8R8G8B8},
        {1024, 768, Format::X8R8G8B8}};
    // The count is asserted because the loop reads one mode for each expected entry.
    ASSERT_EQ(device.modeCount, static_cast<std::int32_t>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const ModeRecord& mode = device.modes.at(static_cast<std::int64_t>(i));
        EXPECT_EQ(std::tuple(mode.width, mode.height, mode.format), expected[i]) << i;
    }
    // Size alone would match index 0, the 16-bit 640 x 480. The default request asks for 32 bits,
    // which leads to index 3.
    EXPECT_EQ(device.currentMode, 3);
}

TEST(DeviceChoice, WithoutTheRequestedSizeTheFirstSortedModeIsUsedWithoutMultisampling) {
    DescribedAdapters machine;
    DescribedAdapter adapter = usualAdapter();
    // Removes the 640-wide mode of both formats, leaving four modes, none with the requested size.
    std::erase_if(adapter.modes, [](const DisplayMode& m) { return m.width == 640; });
    machine.adapters = {adapter};
    ChoiceRequest request;
    // The hardware takes 4 samples, so the 0 expected below comes from falling back to the first
    // mode and not from a lack of support.
    request.wantMultisample = true;
    DeviceChoice choice;
    ASSERT_TRUE(enumerateDevices(machine, request, choice));
    EXPECT_EQ(choice.chosenDevice().currentMode, 0);
    EXPECT_EQ(choice.chosenMode().width, 800u);
    EXPECT_EQ(choice.chosenMode().format, Format::R5G6B5);  // 23 before 22
    EXPECT_EQ(choice.chosenDevice().multisampleType, 0u);
}

TEST(DeviceChoice, RefreshRatesDoNotMakeModesOfTheirOwn) {
    DescribedAdapters machine;
    DescribedAdapter adapter;
    adapter.hardware = goodHardware();
    // Three modes that differ in refresh rate alone must end up as a single record.
    for (std::uint32_t rate : {60u, 75u, 85u}) adapter.modes.push_back({640, 480, rate, Format::X8R8G8B8});
    machine.adapters = {adapter};
    DeviceChoice choice;
    ASSERT_TRUE(enumerateDevices(machine, ChoiceRequest{}, choice));
    EXPECT_EQ(choice.chosenDevice().modeCount, 1);
}

TEST(DeviceChoice, MultisamplingTakesTheMostSamplesFromEightDown) {
    for (MultisampleType most : {0u, 2u, 4u, 8u, 16u}) {
        DescribedAdapters machine;
        machine.adapters = {usualAdapter()};
        machine.adapters[0].hardware.maxSamples = most;
        for (bool want : {false, true}) {
            ChoiceRequest request;
            request.wantMultisample = want;
            DeviceChoice choice;
            ASSERT_TRUE(enumerateDevices(machine, request, choice));
            // Support for 4 gives 4 and support for 16 is held to 8. Below 2 samples, or when none
            // were requested, the result is 0.
            const MultisampleType expected = !want || most < 2 ? 0 : std::min(most, 8u);
            EXPECT_EQ(choice.chosenDevice().multisampleType, expected) << most << " " << want;
        }
    }
}

// --samples N starts the search at N: the device's most samples up to N, none for 0.
TEST(DeviceChoice, MultisamplingSearchesFromTheSampleCountAskedFor) {
    struct Case {
        MultisampleType most, asked, chosen;
    };
    // In {4, 8, 4} the device refuses 8 and the search goes down to 4. In {16, 8, 8} the request
    // is the limit, and in {8, 0, 0} a count of 0 turns multisampling off although it was wanted.
    const Case cases[] = {{8, 8, 8}, {8, 4, 4}, {8, 2, 2}, {8, 0, 0}, {4, 8, 4}, {4, 2, 2}, {0, 8, 0}, {16, 8, 8}};
    for (const Case& c : cases) {
        DescribedAdapters machine;
        machine.adapters = {usualAdapter()};
        machine.adapters[0].hardware.maxSamples = c.most;
        ChoiceRequest request;
        request.wantMultisample = true;
        request.maxSamples = c.asked;
        DeviceChoice choice;
        ASSERT_TRUE(enumerateDevices(machine, request, choice));
        EXPECT_EQ(choice.chosenDevice().multisampleType, c.chosen) << c.most << " " << c.asked;
    }
}

TEST(DeviceChoice, BehaviourFlagsFollowTheVertexProcessingCaps) {
    using namespace platform::gfx;
    // The last case matters most: a pure device flag without hardware transform and lighting is
    // dropped, and the result is plain software processing.
    const std::pair<std::uint32_t, std::uint32_t> cases[] = {
        {0, behavior::SoftwareVertexProcessing},
        {devcaps::HwTransformAndLight, behavior::HardwareVertexProcessing},
        {devcaps::HwTransformAndLight | devcaps::PureDevice,
         behavior::HardwareVertexProcessing | behavior::PureDevice},
        {devcaps::PureDevice, behavior::SoftwareVertexProcessing},
    };
    for (auto [devCaps, flags] : cases) {
        DescribedAdapters machine;
        machine.adapters = {usualAdapter()};
        machine.adapters[0].hardware.caps.devCaps = devCaps;
        DeviceChoice choice;
        ASSERT_TRUE(enumerateDevices(machine, ChoiceRequest{}, choice));
        EXPECT_EQ(choice.chosenMode().behaviorFlags, flags) << devCaps;
    }
}

TEST(DeviceChoice, DepthCandidatesInOrderWithinTheRequirements) {
    struct Case {
        int depthBits, stencilBits;
        std::vector<Format> offered;
        Format expected;  // Unknown: none found
    };
    // Many lists put the larger format first to show that the candidates' own order decides, not
    // the order offered. For 24/8, D16 is too shallow, D24X8 has no stencil and D24X4S4 has 4
    // stencil bits, which leaves D24S8. D32 has no stencil, so 32/1 finds nothing.
    const Case cases[] = {
        {16, 0, {Format::D32, Format::D24X8, Format::D16}, Format::D16},
        {16, 0, {Format::D32, Format::D24S8, Format::D24X8}, Format::D24X8},
        {16, 0, {Format::D32, Format::D24X4S4, Format::D24S8}, Format::D24S8},
        {16, 0, {Format::D32, Format::D24X4S4}, Format::D24X4S4},
        {16, 0, {Format::D32}, Format::D32},
        {16, 0, {Format::D15S1}, Format::Unknown},
        {15, 1, {Format::D16, Format::D15S1}, Format::D15S1},
        {15, 0, {Format::D16, Format::D15S1}, Format::D16},
        {24, 8, {Format::D16, Format::D24X8, Format::D24X4S4, Format::D24S8}, Format::D24S8},
        {24, 4, {Format::D24X4S4, Format::D32}, Format::D24X4S4},
        {32, 0, {Format::D16, Format::D24X8, Format::D32}, Format::D32},
        {32, 1, {Format::D32}, Format::Unknown},
    };
    for (const Case& c : cases) {
        DescribedAdapters machine;
        machine.adapters = {usualAdapter()};
        machine.adapters[0].hardware.depthFormats = c.offered;
        ChoiceRequest request;
        request.minDepthBits = c.depthBits;
        request.minStencilBits = c.stencilBits;
        Format found = Format::Unknown;
        const bool ok =
            findDepthFormat(machine, request, 0, DeviceType::Hardware, Format::X8R8G8B8, found);
        EXPECT_EQ(ok, c.expected != Format::Unknown) << c.depthBits << "/" << c.stencilBits;
        // Checked on failure too: the format must still be Unknown when nothing fits.
        EXPECT_EQ(found, c.expected) << c.depthBits << "/" << c.stencilBits;
    }
}

TEST(DeviceChoice, AFormatWithoutADepthBufferContributesNoModes) {
    DescribedAdapters machine;
    machine.adapters = {usualAdapter()};
    machine.adapters[0].hardware.formatsWithoutDepth = {Format::R5G6B5};
    ChoiceRequest sixteen;
    sixteen.bitsPerPixel = 16;
    DeviceChoice choice;
    ASSERT_TRUE(enumerateDevices(machine, sixteen, choice));
    const DeviceRecord& device = choice.chosenDevice();
    // Of the six modes, the three 16-bit ones are dropped.
    EXPECT_EQ(device.modeCount, 3);
    for (std::int32_t i = 0; i < device.modeCount; ++i) EXPECT_EQ(device.modes.at(i).format, Format::X8R8G8B8);
    // No 16-bit mode is left, so the first of the sorted list stands in.
    EXPECT_EQ(device.currentMode, 0);
    // Without a depth buffer the format is fine again.
    sixteen.useDepthBuffer = false;
    // The same choice object is passed again with the first run's records still in it. The second
    // run has to replace them for a 16-bit mode to be found.
    ASSERT_TRUE(enumerateDevices(machine, sixteen, choice));
    EXPECT_EQ(choice.chosenMode().format, Format::R5G6B5);
    // With depth switched off no depth format is recorded for the mode, although the hardware
    // offers some.
    EXPECT_EQ(choice.chosenMode().depthFormat, Format::Unknown);
}

TEST(DeviceChoice, AnAdapterWithoutDevicesTakesNoRecordAndTheNextOneIsUsed) {
    DescribedAdapters machine;
    DescribedAdapter dead = usualAdapter();
    // The adapter keeps its modes, but neither device takes a format, so nothing on it can be
    // used.
    dead.hardware.formats = {};
    dead.reference.formats = {};
    machine.adapters = {dead, usualAdapter()};
    DeviceChoice choice;
    ASSERT_TRUE(enumerateDevices(machine, ChoiceRequest{}, choice));
    EXPECT_EQ(choice.adapterCount, 1);
    // This is an index into the recorded adapters, not the system's adapter number. The skipped
    // adapter leaves no gap, so record 0 stands for adapter 1, and chosenAdapterNumber translates
    // between the two.
    EXPECT_EQ(choice.currentAdapter, 0);
    EXPECT_EQ(choice.chosenAdapterNumber(), 1u);  // the device is created on adapter 1
}

TEST(DeviceChoice, NoAdapterAtAllIsAFailure) {
    DescribedAdapters machine;
    DeviceChoice choice;
    EXPECT_FALSE(enumerateDevices(machine, ChoiceRequest{}, choice));
    machine.adapters = {usualAdapter()};
    machine.adapters[0].hardware.formats = {};
    machine.adapters[0].reference.formats = {};
    // An adapter with neither device fails by return value, just like an empty machine. Messages
    // are raised in the next test, where a reference device does work.
    EXPECT_FALSE(enumerateDevices(machine, ChoiceRequest{}, choice));
}

TEST(DeviceChoice, TheReferenceDeviceIsNeverUsedAndTheMessageSaysWhy) {
    struct Case {
        const char* what;
        // Fills in an empty machine just before the devices are enumerated.
        std::function<void(DescribedAdapters&)> describe;
        const char* message;
    };
    // Adapter 0 has only the reference device; adapter 1's hardware decides the message.
    auto referenceFirst = [](DescribedAdapters& m, DescribedDevice hardware) {
        DescribedAdapter first = usualAdapter();
        first.hardware.formats = {};
        DescribedAdapter second = usualAdapter();
        second.hardware = hardware;
        m.adapters = {first, second};
    };
    const Case cases[] = {
        {"no hardware",
         [](DescribedAdapters& m) {
             m.adapters = {usualAdapter()};
             m.adapters[0].hardware.formats = {};
         },
         kNoHardwareMessage},
        {"hardware without a mode",
         [](DescribedAdapters& m) {
             m.adapters = {usualAdapter()};
             // The display formats are still accepted, but the default request needs a depth
             // buffer, so no mode is left for the hardware.
             m.adapters[0].hardware.depthFormats = {};
         },
         kNoCompatibleHardwareMessage},
        {"hardware that cannot draw in a window",
         [&](DescribedAdapters& m) {
             DescribedDevice hardware = goodHardware();
             // Clears the bit for windowed rendering; formats, depth and vertex processing stay
             // good, so this is the one reason left.
             hardware.caps.caps2 = 0;
             referenceFirst(m, hardware);
         },
         kNoWindowedDeviceMessage},
        {"hardware that refuses the desktop format",
         [&](DescribedAdapters& m) {
             DescribedDevice hardware = goodHardware();
             // The desktop is X8R8G8B8, so the hardware has usable modes but none in the desktop's
             // format.
             hardware.formats = {Format::R5G6B5};
             referenceFirst(m, hardware);
         },
         kSwitchingToRefMessage},
        {"hardware that would do, on another adapter",
         [&](DescribedAdapters& m) { referenceFirst(m, goodHardware()); }, kModeUnsupportedMessage},
    };
    for (const Case& c : cases) {
        DescribedAdapters machine;
        c.describe(machine);
        DeviceChoice choice;
        // The call is expected to raise its message instead of returning, so its result is ignored
        // and the raised text is compared. Machine and choice are new for each case, so nothing
        // carries over.
        EXPECT_EQ(raisedText([&] { enumerateDevices(machine, ChoiceRequest{}, choice); }), c.message) << c.what;
    }
}
