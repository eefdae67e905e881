// The device's states: their defaults, the set and get calls, and which derived
// GL state or uniforms each change makes stale. A state set to the value it
// already has changes nothing.
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"
#include "platform/gfx/texture.h"

namespace platform::gfx {

namespace {

// Turns a transform type into its index in `DeviceState::transforms`. Types the device does not
// keep give -1, so callers must test for a negative slot before indexing.
int transformSlot(TransformType type) {
    switch (type) {
    case TransformType::World: return 0;
    case TransformType::View: return 1;
    case TransformType::Projection: return 2;
    default: return -1;
    }
}

}  // namespace

// Writes the state directly instead of going through the setters, so nothing is compared, recorded
// or marked one by one. `params` must already be filled in, because the depth default and the
// viewport are taken from it.
void DeviceImpl::setDefaultState() {
    DeviceState& s = state;
    auto rs = [&s](RenderState which, std::uint32_t value) { s.renderStates[static_cast<std::uint32_t>(which)] = value; };
    // Clearing first means that every render state not named below starts at 0.
    std::memset(s.renderStates, 0, sizeof s.renderStates);
    rs(RenderState::ZEnable, params.enableAutoDepthStencil ? zbuffer::True : zbuffer::False);
    rs(RenderState::FillMode, fill::Solid);
    rs(RenderState::ShadeMode, shade::Gouraud);
    rs(RenderState::ZWriteEnable, 1);
    rs(RenderState::SrcBlend, blend::One);
    rs(RenderState::DestBlend, blend::Zero);
    rs(RenderState::CullMode, cull::CounterClockwise);
    rs(RenderState::ZFunc, cmp::LessEqual);
    rs(RenderState::Clipping, 1);
    rs(RenderState::Lighting, 1);

    for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
        std::uint32_t* t = s.stageStates[stage];
        std::memset(t, 0, sizeof s.stageStates[stage]);
        auto tss = [t](StageState which, std::uint32_t value) { t[static_cast<std::uint32_t>(which)] = value; };
        // Only stage 0 starts enabled; the later stages start with both colour and alpha
        // operations disabled.
        tss(StageState::ColorOp, stage == 0 ? top::Modulate : top::Disable);
        tss(StageState::ColorArg1, ta::Texture);
        tss(StageState::ColorArg2, ta::Current);
        tss(StageState::AlphaOp, stage == 0 ? top::SelectArg1 : top::Disable);
        tss(StageState::AlphaArg1, ta::Texture);
        tss(StageState::AlphaArg2, ta::Current);
        // Each stage starts with the coordinate set of its own number, so stage 1 gets 1. This
        // value differs per stage, so zeroing could not supply it.
        tss(StageState::TexCoordIndex, stage);
        tss(StageState::MagFilter, texf::Point);
        tss(StageState::MinFilter, texf::Point);
        tss(StageState::MipFilter, texf::None);
        tss(StageState::MaxAnisotropy, 1);
        s.textures[stage] = nullptr;
    }
    for (auto& m : s.transforms) m = Matrix::identity();
    for (std::uint32_t i = 0; i < kLightSlots; ++i) {
        s.lights[i] = Light{};
        // With `lightSet` false, `light` and `lightEnable` refuse the index until `setLight` has
        // filled it.
        s.lightSet[i] = s.lightOn[i] = false;
    }
    s.material = gfx::Material{};
    s.viewport = gfx::Viewport{0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    s.fvf = 0;
    s.stream = nullptr;
    s.stride = 0;
    s.indexBuffer = nullptr;
    s.baseVertex = 0;
    // The writes above bypassed the per-state marking, so everything derived has to be rebuilt at
    // the next draw.
    dirtyBits = dirty::All;
}

Result Device::setRenderState(RenderState s, std::uint32_t value) {
    DeviceImpl& d = *impl_;
    const std::uint32_t index = static_cast<std::uint32_t>(s);
    if (index >= kRenderStateSlots) return result::InvalidCall;
    // While recording, the value goes only into the block: the device state and dirty bits stay as
    // they are, and `renderState` still answers with the old value. This comes before the equality
    // test so that a value equal to the current one is recorded too.
    if (d.recording) {
        d.recordingBlock->renderMask.set(index);
        d.recordingBlock->renderStates[index] = value;
        return result::Ok;
    }
    if (d.state.renderStates[index] == value) return result::Ok;
    d.state.renderStates[index] = value;
    d.markRenderState(s);
    return result::Ok;
}

// An index out of range reads as 0, which a caller cannot tell from a state that holds 0.
std::uint32_t Device::renderState(RenderState s) const {
    const std::uint32_t index = static_cast<std::uint32_t>(s);
    return index < kRenderStateSlots ? impl_->state.renderStates[index] : 0;
}

Result Device::setTextureStageState(std::uint32_t stage, StageState s, std::uint32_t value) {
    DeviceImpl& d = *impl_;
    const std::uint32_t index = static_cast<std::uint32_t>(s);
    if (stage >= kStageCount || index >= kStageStateSlots) return result::InvalidCall;
    if (d.recording) {
        // One bit per stage state, so index 5 sets 0x20. The mask has 32 bits, so
        // `kStageStateSlots` must not grow past 32.
        d.recordingBlock->stageMask[stage] |= 1u << index;
        d.recordingBlock->stageStates[stage][index] = value;
        return result::Ok;
    }
    if (d.state.stageStates[stage][index] == value) return result::Ok;
    d.state.stageStates[stage][index] = value;
    d.markStageState(stage, s);
    return result::Ok;
}

std::uint32_t Device::textureStageState(std::uint32_t stage, StageState s) const {
    const std::uint32_t index = static_cast<std::uint32_t>(s);
    if (stage >= kStageCount || index >= kStageStateSlots) return 0;
    return impl_->state.stageStates[stage][index];
}

// Transforms have no place in a `StateBlock`, so this takes effect at once even while recording.
// The same holds for lights, material, viewport, vertex format and buffers.
Result Device::setTransform(TransformType type, const Matrix& matrix) {
    DeviceImpl& d = *impl_;
    const int slot = transformSlot(type);
    if (slot < 0) return result::InvalidCall;
    if (d.state.transforms[slot] == matrix) return result::Ok;
    d.state.transforms[slot] = matrix;
    d.dirtyBits |= dirty::Transform;
    if (type == TransformType::View) d.dirtyBits |= dirty::Lights;  // lights live in view space
    return result::Ok;
}

Matrix Device::transform(TransformType type) const {
    const int slot = transformSlot(type);
    return slot < 0 ? Matrix::identity() : impl_->state.transforms[slot];
}

Result Device::setLight(std::uint32_t index, const Light& light) {
    DeviceImpl& d = *impl_;
    if (index >= kLightSlots) return result::InvalidCall;
    // The `lightSet` test matters for a first call whose light equals the default one: without it
    // the call would return early and the index would stay unset.
    if (d.state.lightSet[index] && d.state.lights[index] == light) return result::Ok;
    d.state.lights[index] = light;
    d.state.lightSet[index] = true;
    // A light that is off needs no upload now; `lightEnable` marks the lights when it is switched
    // on.
    if (d.state.lightOn[index]) d.dirtyBits |= dirty::Lights;
    return result::Ok;
}

// On failure `out` is left untouched.
Result Device::light(std::uint32_t index, Light& out) const {
    if (index >= kLightSlots || !impl_->state.lightSet[index]) return result::InvalidCall;
    out = impl_->state.lights[index];
    return result::Ok;
}

Result Device::lightEnable(std::uint32_t index, bool enable) {
    DeviceImpl& d = *impl_;
    if (index >= kLightSlots || !d.state.lightSet[index]) return result::InvalidCall;
    if (d.state.lightOn[index] == enable) return result::Ok;
    d.state.lightOn[index] = enable;
    d.dirtyBits |= dirty::Lights;
    return result::Ok;
}

bool Device::lightEnabled(std::uint32_t index) const { return index < kLightSlots && impl_->state.lightOn[index]; }

Result Device::setMaterial(const Material& material) {
    DeviceImpl& d = *impl_;
    if (d.state.material == material) return result::Ok;
    d.state.material = material;
    d.dirtyBits |= dirty::Material;
    return result::Ok;
}

const Material& Device::material() const { return impl_->state.material; }

Result Device::setViewport(const Viewport& viewport) {
    DeviceImpl& d = *impl_;
    // Summed in 64 bits so that huge values cannot wrap: x 4294967295 plus width 2 would become 1
    // in 32 bits and pass the bounds test.
    const std::uint64_t right = std::uint64_t(viewport.x) + viewport.width;
    const std::uint64_t bottom = std::uint64_t(viewport.y) + viewport.height;
    // Touching the edge is allowed: with a back buffer 640 wide, x 320 and width 320 pass, while
    // width 321 is refused.
    if (viewport.width == 0 || viewport.height == 0 || right > d.params.backBufferWidth ||
        bottom > d.params.backBufferHeight)
        return result::InvalidCall;
    if (d.state.viewport == viewport) return result::Ok;
    d.state.viewport = viewport;
    d.dirtyBits |= dirty::Viewport;
    return result::Ok;
}

const Viewport& Device::viewport() const { return impl_->state.viewport; }

Result Device::setTexture(std::uint32_t stage, Texture* texture) {
    DeviceImpl& d = *impl_;
    if (stage >= kStageCount) return result::InvalidCall;
    // Null passes this test and unbinds the stage.
    if (texture && texture->device() != this) return result::InvalidCall;
    if (d.recording) {
        d.recordingBlock->textureMask |= 1u << stage;
        d.recordingBlock->textures[stage] = texture;
        return result::Ok;
    }
    if (d.state.textures[stage] == texture) return result::Ok;
    d.state.textures[stage] = texture;
    d.dirtyBits |= dirty::Stages;
    return result::Ok;
}

Texture* Device::texture(std::uint32_t stage) const {
    return stage < kStageCount ? impl_->state.textures[stage] : nullptr;
}

Result Device::setVertexShader(std::uint32_t fvfCode) {
    DeviceImpl& d = *impl_;
    // A format without position bits is refused, so the default of 0 cannot be set again through
    // this call.
    if ((fvfCode & fvf::PositionMask) == 0) return result::InvalidCall;
    if (d.state.fvf == fvfCode) return result::Ok;
    d.state.fvf = fvfCode;
    d.dirtyBits |= dirty::VertexMode;
    return result::Ok;
}

std::uint32_t Device::vertexShader() const { return impl_->state.fvf; }

// Only stream 0 exists. No dirty bit is needed, since `bindVertices` checks the layout and index
// buffer against the buffer's last draw.
Result Device::setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride) {
    DeviceImpl& d = *impl_;
    if (stream != 0) return result::InvalidCall;
    d.state.stream = buffer;
    d.state.stride = stride;
    return result::Ok;
}

VertexBuffer* Device::streamSource(std::uint32_t stream, std::uint32_t& stride) const {
    stride = stream == 0 ? impl_->state.stride : 0;
    return stream == 0 ? impl_->state.stream : nullptr;
}

Result Device::setIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex) {
    DeviceImpl& d = *impl_;
    d.state.indexBuffer = buffer;
    d.state.baseVertex = baseVertexIndex;
    return result::Ok;
}

}  // namespace platform::gfx
