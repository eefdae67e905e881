// State blocks: render states, stage states and textures recorded once and
// applied as a group, or refreshed from the device's current values (capture). Recording and deleting
// allocate; applying and capturing do not, so they may run every frame.
#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"

namespace platform::gfx {

namespace {

// Handles are slot numbers plus one, which keeps 0 free to mean no block: handle 3 is slot 2. The
// result is also null for a slot whose block was deleted.
StateBlock* findBlock(DeviceImpl& d, StateBlockHandle handle) {
    if (handle == 0 || handle > d.blocks.size()) return nullptr;
    return d.blocks[handle - 1].get();
}

}  // namespace

Result Device::beginStateBlock() {
    DeviceImpl& d = *impl_;
    if (d.recording) return result::InvalidCall;
    d.recordingBlock = std::make_unique<StateBlock>();
    d.recording = true;
    return result::Ok;
}

// Stores the recorded block in the first empty slot, or in a new one at the end. If handle 2 of
// three was deleted, the next block gets handle 2 again, so a handle kept after deletion may name
// a different block.
Result Device::endStateBlock(StateBlockHandle& handle) {
    DeviceImpl& d = *impl_;
    handle = 0;
    if (!d.recording) return result::InvalidCall;
    d.recording = false;
    for (std::size_t i = 0; i < d.blocks.size(); ++i) {
        if (!d.blocks[i]) {
            d.blocks[i] = std::move(d.recordingBlock);
            handle = static_cast<StateBlockHandle>(i + 1);
            return result::Ok;
        }
    }
    d.blocks.push_back(std::move(d.recordingBlock));
    handle = static_cast<StateBlockHandle>(d.blocks.size());
    return result::Ok;
}

// Goes through the device's ordinary setters, for the states marked in the block's masks alone;
// everything else on the device stays as it is.
Result Device::applyStateBlock(StateBlockHandle handle) {
    DeviceImpl& d = *impl_;
    StateBlock* b = findBlock(d, handle);
    if (!b || d.recording) return result::InvalidCall;
    for (std::uint32_t i = 0; i < kRenderStateSlots; ++i)
        if (b->renderMask.test(i)) setRenderState(static_cast<RenderState>(i), b->renderStates[i]);
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        for (std::uint32_t i = 0; i < kStageStateSlots; ++i)
            if (b->stageMask[stage] & (1u << i)) setTextureStageState(stage, static_cast<StageState>(i), b->stageStates[stage][i]);
        if (b->textureMask & (1u << stage)) setTexture(stage, b->textures[stage]);
    }
    return result::Ok;
}

// The masks do not change: capturing refreshes the values of states recorded earlier and never
// adds new ones.
Result Device::captureStateBlock(StateBlockHandle handle) {
    DeviceImpl& d = *impl_;
    StateBlock* b = findBlock(d, handle);
    if (!b || d.recording) return result::InvalidCall;
    const DeviceState& s = d.state;
    for (std::uint32_t i = 0; i < kRenderStateSlots; ++i)
        if (b->renderMask.test(i)) b->renderStates[i] = s.renderStates[i];
    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        for (std::uint32_t i = 0; i < kStageStateSlots; ++i)
            if (b->stageMask[stage] & (1u << i)) b->stageStates[stage][i] = s.stageStates[stage][i];
        if (b->textureMask & (1u << stage)) b->textures[stage] = s.textures[stage];
    }
    return result::Ok;
}

// Empties the slot but does not remove it, because erasing it would shift the later blocks and
// make their handles wrong.
Result Device::deleteStateBlock(StateBlockHandle handle) {
    DeviceImpl& d = *impl_;
    if (!findBlock(d, handle)) return result::InvalidCall;
    d.blocks[handle - 1].reset();
    return result::Ok;
}

}  // namespace platform::gfx
