// Drawing: bringing GL and the uniforms of the fixed-function program up to date
// with the states that changed since the last draw, binding the vertices, and
// the draw calls themselves. Nothing here allocates.
#include <array>
#include <cmath>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/device_impl.h"
#include "platform/gfx/index_buffer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/vertex_buffer.h"

namespace platform::gfx {

namespace {

// The factors the render layer blends with, and the device's default ones.
GLenum blendFactor(std::uint32_t b) {
    // Any value without a case of its own blends as GL_ONE.
    switch (b) {
    case blend::Zero: return GL_ZERO;
    case blend::SrcAlpha: return GL_SRC_ALPHA;
    case blend::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case blend::InvSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    default: return GL_ONE;
    }
}

// Turns a primitive count into GL's mode and vertex count: 4 triangles are 12 vertices as a list
// but 6 as a fan, whose triangles after the first add one vertex each. Returns false for an
// unsupported type, leaving both outputs unwritten, and for a count of zero, so the callers read
// the outputs only after a true answer.
bool primitiveMode(PrimitiveType type, std::uint32_t primitives, GLenum& mode, GLsizei& vertices) {
    switch (type) {
    case PrimitiveType::TriangleList: mode = GL_TRIANGLES; vertices = static_cast<GLsizei>(primitives * 3); break;
    case PrimitiveType::TriangleFan: mode = GL_TRIANGLE_FAN; vertices = static_cast<GLsizei>(primitives + 2); break;
    default: return false;
    }
    return primitives > 0;
}

// Unpacks an A8R8G8B8 word into r, g, b, a floats from 0 to 1. The alpha sits in the top byte but
// goes out last: 0x80FF0000 gives 1, 0, 0, 0.502.
void colorOf(std::uint32_t argb, float* out) {
    auto channel = [argb](int shift) { return static_cast<float>((argb >> shift) & 0xFF) / 255.0f; };
    out[0] = channel(16);
    out[1] = channel(8);
    out[2] = channel(0);
    out[3] = channel(24);
}

void put(float* out, const ColorValue& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// Which arguments an operation reads: bit 0 the first, bit 1 the second.
unsigned argumentsRead(std::uint32_t op) {
    if (op == top::SelectArg1) return 1;
    if (op == top::SelectArg2) return 2;
    // Every other operation counts as reading both arguments. That includes Disable, which
    // applyStages has sorted out before it asks.
    return 3;
}

// Tells whether a stage's colour operation takes the texture as an argument it really uses. With
// SelectArg2, a Texture left in ColorArg1 does not count, so such a stage stays alive without a
// texture. The alpha arguments are not looked at.
bool readsTexture(const std::uint32_t* tss) {
    const std::uint32_t op = tss[static_cast<int>(StageState::ColorOp)];
    const unsigned read = argumentsRead(op);
    if ((read & 1) && tss[static_cast<int>(StageState::ColorArg1)] == ta::Texture) return true;
    return (read & 2) && tss[static_cast<int>(StageState::ColorArg2)] == ta::Texture;
}

// Which uploads a changed state makes due: the tables that tie the states to
// the groups uploaded below. A state not listed is kept and answered, not emulated.
template <typename State>
struct StateGroup {
    State state;
    // Bits of dirty:: that are or-ed into dirtyBits when the state is set; prepareDraw runs one
    // upload for each of them.
    std::uint32_t groups;
};
constexpr StateGroup<RenderState> kRenderStateGroups[] = {
    {RenderState::ZEnable, dirty::Raster},
    {RenderState::ZWriteEnable, dirty::Raster},
    {RenderState::SrcBlend, dirty::Raster},
    {RenderState::DestBlend, dirty::Raster},
    {RenderState::AlphaBlendEnable, dirty::Raster},
    {RenderState::CullMode, dirty::Raster},
    {RenderState::FillMode, dirty::Raster},
    {RenderState::Lighting, dirty::VertexMode},
    {RenderState::Ambient, dirty::Material},
};

// The sampler states name dirty::Sampler0; a stage's own sampler group is
// Sampler0 shifted by the stage.
constexpr StateGroup<StageState> kStageStateGroups[] = {
    {StageState::ColorOp, dirty::Stages},
    {StageState::ColorArg1, dirty::Stages},
    {StageState::ColorArg2, dirty::Stages},
    {StageState::AlphaOp, dirty::Stages},
    {StageState::AlphaArg1, dirty::Stages},
    {StageState::AlphaArg2, dirty::Stages},
    {StageState::TexCoordIndex, dirty::TexSource},
    {StageState::MagFilter, dirty::Sampler0},
    {StageState::MinFilter, dirty::Sampler0},
    {StageState::MipFilter, dirty::Sampler0},
    {StageState::MipmapLodBias, dirty::Sampler0},
    {StageState::MaxMipLevel, dirty::Sampler0},
};
// markStageState reaches a stage's sampler bit by shifting Sampler0, which works only while the
// two bits are neighbours.
static_assert(dirty::Sampler1 == dirty::Sampler0 << 1);

// The tables above by state number, so marking a state is one look-up.
template <std::size_t Slots, typename State, std::size_t N>
constexpr std::array<std::uint32_t, Slots> groupsBySlot(const StateGroup<State> (&entries)[N]) {
    // Slots of unlisted states stay 0, so marking them makes nothing due. The results are
    // constexpr, so a state number beyond Slots stops the build instead of writing past the array.
    // A state listed twice would keep just the groups of its last entry; several groups for one
    // state have to be or-ed in a single entry.
    std::array<std::uint32_t, Slots> groups{};
    for (const StateGroup<State>& entry : entries) groups[static_cast<std::uint32_t>(entry.state)] = entry.groups;
    return groups;
}
constexpr auto kRenderGroupsBySlot = groupsBySlot<kRenderStateSlots>(kRenderStateGroups);
constexpr auto kStageGroupsBySlot = groupsBySlot<kStageStateSlots>(kStageStateGroups);

}  // namespace

void DeviceImpl::markRenderState(RenderState s) {
    dirtyBits |= kRenderGroupsBySlot[static_cast<std::uint32_t>(s)];
}

// Only the sampler bit depends on the stage: MinFilter on stage 1 turns Sampler0 into Sampler1,
// while ColorOp raises the same Stages bit for either stage, because applyStages sends both. The
// stage has to be 0 or 1, as a larger shift would land beyond Sampler1.
void DeviceImpl::markStageState(std::uint32_t stage, StageState s) {
    const std::uint32_t groups = kStageGroupsBySlot[static_cast<std::uint32_t>(s)];
    dirtyBits |= (groups & ~dirty::Sampler0) | ((groups & dirty::Sampler0) << stage);
}

// A position of three floats or four pre-transformed ones, then the optional
// normal and colour, then the texture coordinate sets of two floats each; the
// shader reads the first set.
VertexLayout vertexLayout(std::uint32_t code) {
    VertexLayout l;
    // The offset grows field by field in the order the vertex is laid out in memory, so the steps
    // below cannot be swapped. Pre-transformed with diffuse and one texture set: diffuse at 16,
    // tex0 at 20, size 28. Plain position with normal and two sets: normal at 12, tex0 at 24, size
    // 40.
    std::uint32_t offset = 12;
    if ((code & fvf::PositionMask) == fvf::XyzRhw) {
        l.positionSize = 4;
        l.preTransformed = true;
        offset = 16;
    }
    if (code & fvf::Normal) {
        l.normal = static_cast<int>(offset);
        offset += 12;
    }
    if (code & fvf::Diffuse) {
        l.diffuse = static_cast<int>(offset);
        offset += 4;
    }
    const std::uint32_t sets = (code & fvf::TexCountMask) >> fvf::TexCountShift;
    if (sets > 0) l.tex0 = static_cast<int>(offset);
    // All the sets count towards the size, also those the shader does not read, since this size is
    // the stride of a draw that was given none.
    l.size = offset + 8 * sets;
    return l;
}

// Describes one vertex format to GL. The vertex array to fill and the array buffer to read from
// must both be bound before the call: glVertexAttribPointer records the buffer bound at that
// moment into the current vertex array. firstByte moves all the attributes by the same amount,
// which makes index 0 fetch a later vertex.
void DeviceImpl::specifyAttributes(std::uint32_t code, std::uint32_t stride, std::uint32_t firstByte) {
    const VertexLayout l = vertexLayout(code);
    auto at = [firstByte](int offset) {
        return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) + firstByte);
    };
    const GLsizei s = static_cast<GLsizei>(stride);
    VK_GL(glVertexAttribPointer(attrib::Position, l.positionSize, GL_FLOAT, GL_FALSE, s, at(0)));
    VK_GL(glEnableVertexAttribArray(attrib::Position));
    auto optional = [&](GLuint index, int offset, GLint size, GLenum type, GLboolean normalised) {
        // A negative offset marks a field the format lacks. Its array has to be switched off,
        // because the vertex array may still have it enabled from an earlier format, with a
        // pointer that no longer fits.
        if (offset < 0) {
            VK_GL(glDisableVertexAttribArray(index));
            return;
        }
        VK_GL(glVertexAttribPointer(index, size, type, normalised, s, at(offset)));
        VK_GL(glEnableVertexAttribArray(index));
    };
    optional(attrib::Normal, l.normal, 3, GL_FLOAT, GL_FALSE);
    // Packed colours are A8R8G8B8 words: bytes B, G, R, A in memory.
    // WebGL fetches them as R, G, B, A; its shader swaps them back.
    optional(attrib::Diffuse, l.diffuse, kColourAttributeSize, GL_UNSIGNED_BYTE, GL_TRUE);
    optional(attrib::Tex0, l.tex0, 2, GL_FLOAT, GL_FALSE);
    // Counted as one change for each of the four attributes, not for each GL call.
    stats.glStateChanges += 4;
}

// The depth function and the front faces never change: they are set once with
// the fixed GL state.
void DeviceImpl::applyRaster() {
    const std::uint32_t* rs = state.renderStates;
    auto at = [rs](RenderState s) { return rs[static_cast<std::uint32_t>(s)]; };
    // Without a depth buffer the test stays off whatever ZEnable says.
    const bool depth = hasDepth && at(RenderState::ZEnable) != zbuffer::False;
    gl.enable(GL_DEPTH_TEST, depth);
    // GL writes no depth while the depth test is off, so the mask matters only with the test on.
    // Turning ZEnable on raises dirty::Raster, which brings the mask up to date then. The blend
    // factors below are skipped in the same way while blending is off.
    if (depth) gl.depthMask(at(RenderState::ZWriteEnable) != 0);
    const bool blending = at(RenderState::AlphaBlendEnable) != 0;
    gl.enable(GL_BLEND, blending);
    if (blending) gl.blendFunc(blendFactor(at(RenderState::SrcBlend)), blendFactor(at(RenderState::DestBlend)));
    // Clockwise triangles of the screen reach GL counter-clockwise (the rows are
    // flipped), and GL's front faces are the counter-clockwise ones.
    const std::uint32_t cullMode = at(RenderState::CullMode);
    // The state names the winding to remove, not the one to keep: Clockwise drops the front faces
    // and CounterClockwise the back ones. With any other value culling is off and the face last
    // given to GL does not matter.
    gl.enable(GL_CULL_FACE, cullMode == cull::Clockwise || cullMode == cull::CounterClockwise);
    if (cullMode == cull::Clockwise) gl.cullFace(GL_FRONT);
    if (cullMode == cull::CounterClockwise) gl.cullFace(GL_BACK);
    gl.polygonMode(at(RenderState::FillMode) == fill::Wireframe ? GL_LINE : GL_FILL);
    // A scissor test left on would cut triangles off at its box, so it is turned off along with
    // the raster states.
    gl.enable(GL_SCISSOR_TEST, false);
}

void DeviceImpl::applyViewport() {
    // The y goes to GL as it is, without being subtracted from the height: the rows are stored
    // flipped, so GL's bottom row is the top row of the screen.
    const Viewport& vp = state.viewport;
    gl.viewport(static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.width),
                static_cast<int>(vp.height));
    VK_GL(glUniform4f(program.viewportRect, float(vp.x), float(vp.y), float(vp.width), float(vp.height)));
    ++stats.uniformUploads;
}

void DeviceImpl::uploadTransform() {
    // Row vectors are multiplied from the left, so world comes first and view second; swapping
    // them would move objects in the wrong space. The slots are 0 for world, 1 for view and 2 for
    // projection.
    const Matrix worldView = multiply(state.transforms[0], state.transforms[1]);
    // The row-vector matrices have the memory layout of GL's column-major ones,
    // so they go over unchanged.
    VK_GL(glUniformMatrix4fv(program.worldView, 1, GL_FALSE, worldView.m));
    VK_GL(glUniformMatrix4fv(program.projection, 1, GL_FALSE, state.transforms[2].m));
    // Normals go by the inverse transpose of world·view's 3×3 part: its cofactors
    // over its determinant.
    const float* m = worldView.m;
    auto e = [m](int r, int c) { return m[r * 4 + c]; };
    float cof[9];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Taking the next two rows and columns cyclically gives each cofactor its sign without
            // a separate factor of -1. For r = 0, c = 1 the rows are 1, 2 and the columns 2, 0, so
            // the result is e(1,2)·e(2,0) - e(1,0)·e(2,2).
            const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
            cof[r * 3 + c] = e(r1, c1) * e(r2, c2) - e(r1, c2) * e(r2, c1);
        }
    }
    const float det = e(0, 0) * cof[0] + e(0, 1) * cof[1] + e(0, 2) * cof[2];
    // A world·view that flattens space, such as a scale of 0 on one axis, has no inverse. The
    // normal matrix then becomes all zero rather than infinite or NaN.
    const float inv = det != 0 ? 1.0f / det : 0.0f;
    for (float& v : cof) v *= inv;
    VK_GL(glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, cof));
    stats.uniformUploads += 3;
}

void DeviceImpl::uploadVertexMode() {
    // The result depends on the vertex format as well as on Lighting. The render-state table
    // covers Lighting alone, so a change of fvf has to raise dirty::VertexMode by itself.
    const VertexLayout l = vertexLayout(state.fvf);
    VK_GL(glUniform4i(program.vertexMode, l.preTransformed ? 1 : 0, l.normal >= 0 ? 1 : 0, l.diffuse >= 0 ? 1 : 0,
                      state.renderStates[static_cast<int>(RenderState::Lighting)] != 0 ? 1 : 0));
    ++stats.uniformUploads;
}

// Packs the enabled lights into uniform arrays without gaps, in camera space. With slots 1 and 4
// on, they become entries 0 and 1 and the count is 2. Once kMaxLights entries are filled, enabled
// lights in higher slots are left out. Since positions and directions pass through the view
// matrix, a new view makes these uniforms stale even when no light changed.
void DeviceImpl::uploadLights() {
    float position[kMaxLights * 4], direction[kMaxLights * 4], diffuse[kMaxLights * 4], ambient[kMaxLights * 4],
        attenuation[kMaxLights * 4], cone[kMaxLights * 2];
    const float* v = state.transforms[1].m;
    int n = 0;
    for (std::uint32_t i = 0; i < kLightSlots && n < static_cast<int>(kMaxLights); ++i) {
        if (!state.lightOn[i]) continue;
        const Light& l = state.lights[i];
        const Vector3 p = l.position, d = l.direction;
        float* pos = position + n * 4;
        pos[0] = p.x * v[0] + p.y * v[4] + p.z * v[8] + v[12];
        pos[1] = p.x * v[1] + p.y * v[5] + p.z * v[9] + v[13];
        pos[2] = p.x * v[2] + p.y * v[6] + p.z * v[10] + v[14];
        // The fourth components carry other values: the light's type here, its range beside the
        // direction and its falloff beside the attenuation.
        pos[3] = static_cast<float>(static_cast<std::uint32_t>(l.type));
        float* dir = direction + n * 4;
        // A direction leaves out the translation row v[12] to v[14], which would bend it by the
        // camera's position.
        dir[0] = d.x * v[0] + d.y * v[4] + d.z * v[8];
        dir[1] = d.x * v[1] + d.y * v[5] + d.z * v[9];
        dir[2] = d.x * v[2] + d.y * v[6] + d.z * v[10];
        const float length = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
        // The view may scale, so the length is brought back to 1. A zero direction stays zero
        // instead of being divided by zero.
        if (length > 0)
            for (int k = 0; k < 3; ++k) dir[k] /= length;
        dir[3] = l.range;
        put(diffuse + n * 4, l.diffuse);
        put(ambient + n * 4, l.ambient);
        float* att = attenuation + n * 4;
        att[0] = l.attenuation0;
        att[1] = l.attenuation1;
        att[2] = l.attenuation2;
        att[3] = l.falloff;
        // theta and phi are full cone angles in radians, halved to measure from the axis. A theta
        // of π/2 gives cos(π/4), about 0.707. A wider cone has a smaller cosine.
        cone[n * 2] = std::cos(l.theta * 0.5f);
        cone[n * 2 + 1] = std::cos(l.phi * 0.5f);
        ++n;
    }
    // With no light on, the arrays keep their earlier contents and only the count goes out, as 0.
    if (n > 0) {
        VK_GL(glUniform4fv(program.lightPosition, n, position));
        VK_GL(glUniform4fv(program.lightDirection, n, direction));
        VK_GL(glUniform4fv(program.lightDiffuse, n, diffuse));
        VK_GL(glUniform4fv(program.lightAmbient, n, ambient));
        VK_GL(glUniform4fv(program.lightAttenuation, n, attenuation));
        VK_GL(glUniform2fv(program.lightCone, n, cone));
        stats.uniformUploads += 6;
    }
    VK_GL(glUniform1i(program.lightCount, n));
    ++stats.uniformUploads;
}

void DeviceImpl::uploadMaterial() {
    const Material& m = state.material;
    float c[4];
    put(c, m.diffuse);
    VK_GL(glUniform4fv(program.materialDiffuse, 1, c));
    put(c, m.ambient);
    VK_GL(glUniform4fv(program.materialAmbient, 1, c));
    put(c, m.emissive);
    VK_GL(glUniform4fv(program.materialEmissive, 1, c));
    // The global ambient colour is a render state but travels with the material, which is why the
    // table ties Ambient to dirty::Material.
    colorOf(state.renderStates[static_cast<int>(RenderState::Ambient)], c);
    VK_GL(glUniform4fv(program.globalAmbient, 1, c));
    stats.uniformUploads += 4;
}

void DeviceImpl::uploadTexSource() {
    GLint source[kStageCount];
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        const std::uint32_t index = state.stageStates[s][static_cast<int>(StageState::TexCoordIndex)];
        // Only the upper 16 bits, the generation mode, are compared. The set number in the lower
        // half is dropped, so 0x00000001 reads the first set just as 0 does.
        source[s] = static_cast<GLint>((index & 0xFFFF0000u) == tci::CameraSpaceNormal ? texsource::CameraNormal
                                                                                         : texsource::Set0);
    }
    VK_GL(glUniform2i(program.texSource, source[0], source[1]));
    ++stats.uniformUploads;
}

void DeviceImpl::applyStages() {
    // A stage that is off, or whose colour operation reads a texture that is not
    // there, ends the blending: it and every later stage are skipped.
    liveStages = 0;
    // Stages count from 0 without gaps: stage 0 reading a bound texture and stage 1 disabled gives
    // 1, while a disabled stage 0 gives 0 even if stage 1 is set up. Whether a texture is bound
    // decides the count, so setting or clearing one makes this group due as well.
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        const std::uint32_t* tss = state.stageStates[s];
        if (tss[static_cast<int>(StageState::ColorOp)] == top::Disable) break;
        if (readsTexture(tss) && !state.textures[s]) break;
        ++liveStages;
    }
    GLint color[kStageCount * 4], alpha[kStageCount * 2];
    for (std::uint32_t s = 0; s < kStageCount; ++s) {
        const std::uint32_t* tss = state.stageStates[s];
        color[s * 4] = static_cast<GLint>(tss[static_cast<int>(StageState::ColorOp)]);
        color[s * 4 + 1] = static_cast<GLint>(tss[static_cast<int>(StageState::ColorArg1)]);
        color[s * 4 + 2] = static_cast<GLint>(tss[static_cast<int>(StageState::ColorArg2)]);
        color[s * 4 + 3] = static_cast<GLint>(tss[static_cast<int>(StageState::AlphaOp)]);
        alpha[s * 2] = static_cast<GLint>(tss[static_cast<int>(StageState::AlphaArg1)]);
        alpha[s * 2 + 1] = static_cast<GLint>(tss[static_cast<int>(StageState::AlphaArg2)]);
        // Skipped stages get texture 0 bound, so a texture set on one of them is not left on its
        // GL unit. Their operations are still sent, next to the count of live stages.
        const Texture* t = static_cast<int>(s) < liveStages ? state.textures[s] : nullptr;
        gl.bindTexture(static_cast<int>(s), t ? t->glName() : 0);
    }
    VK_GL(glUniform4iv(program.stageColor, kStageCount, color));
    VK_GL(glUniform2iv(program.stageAlpha, kStageCount, alpha));
    VK_GL(glUniform1i(program.liveStages, liveStages));
    stats.uniformUploads += 3;
}

// Addressing always wraps, GL's default for a sampler; the anisotropy the render
// layer asks for is 1, GL's default too.
void DeviceImpl::applySampler(std::uint32_t stage) {
    const std::uint32_t* tss = state.stageStates[stage];
    auto at = [tss](StageState s) { return tss[static_cast<int>(s)]; };
    // Filter values above Linear are treated as linear too, for both minifying and magnifying.
    const bool minLinear = at(StageState::MinFilter) >= texf::Linear;
    const std::uint32_t mip = at(StageState::MipFilter);
    // Mip levels are off (the default) or blended linearly, as the render layer sets them.
    GLint minFilter;
    if (mip == texf::None)
        minFilter = minLinear ? GL_LINEAR : GL_NEAREST;
    else
        minFilter = minLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    const GLint magFilter = at(StageState::MagFilter) >= texf::Linear ? GL_LINEAR : GL_NEAREST;
    float lodBias;
    const std::uint32_t biasBits = at(StageState::MipmapLodBias);
    // The state holds the bits of a float, not a number to convert: 0xBF800000 means a bias of
    // -1.0.
    std::memcpy(&lodBias, &biasBits, sizeof lodBias);
    // Besides being no usable bias, a NaN never equals itself, so the cache comparison below would
    // miss at every call.
    if (!std::isfinite(lodBias)) lodBias = 0;
    // MaxMipLevel names the largest level that may be used, which is GL's minimum LOD: a value of
    // 2 keeps levels 0 and 1 from being sampled.
    const float minLod = static_cast<float>(at(StageState::MaxMipLevel));

    SamplerParams& p = samplerParams[stage];
    const GLuint sampler = samplers[stage];
    // The cached value must mirror what the sampler object holds. Setting a parameter of this
    // sampler elsewhere without updating samplerParams would make the comparison skip a call that
    // is needed.
    auto parameter = [&](GLint& cached, GLenum name, GLint value) {
        if (cached == value) return;
        cached = value;
        ++stats.glStateChanges;
        VK_GL(glSamplerParameteri(sampler, name, value));
    };
    auto parameterf = [&](float& cached, GLenum name, float value) {
        if (cached == value) return;
        cached = value;
        ++stats.glStateChanges;
        VK_GL(glSamplerParameterf(sampler, name, value));
    };
    parameter(p.minFilter, GL_TEXTURE_MIN_FILTER, minFilter);
    parameter(p.magFilter, GL_TEXTURE_MAG_FILTER, magFilter);
#if VK_WEBGL
    (void)lodBias;  // WebGL has no sampler LOD bias
#else
    parameterf(p.lodBias, GL_TEXTURE_LOD_BIAS, lodBias);
#endif
    parameterf(p.minLod, GL_TEXTURE_MIN_LOD, minLod);
    gl.bindSampler(static_cast<int>(stage), sampler);
}

// Brings GL up to date for the next draw, running just the groups marked since the last one. The
// program comes first, even when nothing is dirty, because glUniform calls write to the program in
// use. Vertex arrays are not handled here; the draw calls bind theirs afterwards.
void DeviceImpl::prepareDraw() {
    gl.useProgram(program.program);
    const std::uint32_t bits = dirtyBits;
    if (bits == 0) return;
    // Cleared before the uploads run from the copy, so a bit raised during them would stay for the
    // next draw.
    dirtyBits = 0;
    if (bits & dirty::Framebuffer) gl.bindDrawFramebuffer(renderFbo);
    if (bits & dirty::Raster) applyRaster();
    if (bits & dirty::Viewport) applyViewport();
    if (bits & dirty::Transform) uploadTransform();
    if (bits & dirty::VertexMode) uploadVertexMode();
    if (bits & dirty::Lights) uploadLights();
    if (bits & dirty::Material) uploadMaterial();
    if (bits & dirty::TexSource) uploadTexSource();
    if (bits & dirty::Stages) applyStages();
    if (bits & dirty::Sampler0) applySampler(0);
    if (bits & dirty::Sampler1) applySampler(1);
}

// Each vertex buffer owns a vertex array, made at its first draw, that remembers its layout.
// Drawing again with the same format, stride and base vertex only binds it.
void DeviceImpl::bindVertices(VertexBuffer& vb, std::uint32_t code, std::uint32_t stride, const IndexBuffer* ib,
                              std::uint32_t baseVertex) {
    if (!vb.vao_) {
        VK_GL(glGenVertexArrays(1, &vb.vao_));
        // A code no draw is expected to use, so the comparison below fails and the new, empty
        // vertex array gets its layout.
        vb.vaoFvf_ = 0xFFFFFFFFu;
    }
    gl.bindVertexArray(vb.vao_);
    if (vb.vaoFvf_ != code || vb.vaoStride_ != stride || vb.vaoBaseVertex_ != baseVertex) {
        gl.bindArrayBuffer(vb.name_);
        // The base vertex becomes a byte offset: 100 with a stride of 24 starts the attributes at
        // byte 2400, and index 0 then fetches vertex 100.
        specifyAttributes(code, stride, baseVertex * stride);
        vb.vaoFvf_ = code;
        vb.vaoStride_ = stride;
        vb.vaoBaseVertex_ = baseVertex;
    }
    // The serial is compared rather than the GL name, since GL may give a deleted buffer's name to
    // a new one and an equal name would not prove that the binding still holds. Without an index
    // buffer the old binding stays, which glDrawArrays ignores.
    if (ib && vb.vaoIndexSerial_ != ib->serial_) {
        // The element binding belongs to the vertex array bound just above.
        VK_GL(glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ib->name_));
        vb.vaoIndexSerial_ = ib->serial_;
        ++stats.glStateChanges;
    }
}

Result Device::drawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount) {
    DeviceImpl& d = *impl_;
    if (d.lost || d.notReset) return result::Ok;  // a lost device draws nothing, without complaint
    GLenum mode;
    GLsizei count;
    VertexBuffer* vb = d.state.stream;
    if (!primitiveMode(type, primitiveCount, mode, count) || !vb || d.state.fvf == 0) return result::InvalidCall;
    // A stride of 0 stands for tightly packed vertices of the current format.
    const std::uint32_t stride = d.state.stride ? d.state.stride : vertexLayout(d.state.fvf).size;
    // The last vertex must end inside the buffer: start 6 with two listed triangles and a stride
    // of 24 needs (6 + 6) · 24 = 288 bytes. The start is widened first so that the sum is not cut
    // to 32 bits.
    if ((std::uint64_t(startVertex) + count) * stride > vb->length()) return result::InvalidCall;
    // Leaving before prepareDraw keeps the dirty bits, so the first draw after rasterizing is
    // turned on again sends all that changed meanwhile.
    if (!d.rasterizing) return result::Ok;
    d.prepareDraw();
    d.bindVertices(*vb, d.state.fvf, stride, nullptr);
    VK_GL(glDrawArrays(mode, static_cast<GLint>(startVertex), count));
    ++d.stats.drawCalls;
    return result::Ok;
}

Result Device::drawIndexedPrimitive(PrimitiveType type, std::uint32_t /*minIndex*/, std::uint32_t /*vertexCount*/,
                                    std::uint32_t startIndex, std::uint32_t primitiveCount) {
    DeviceImpl& d = *impl_;
    if (d.lost || d.notReset) return result::Ok;
    GLenum mode;
    GLsizei count;
    VertexBuffer* vb = d.state.stream;
    IndexBuffer* ib = d.state.indexBuffer;
    if (!primitiveMode(type, primitiveCount, mode, count) || !vb || !ib || d.state.fvf == 0)
        return result::InvalidCall;
    // Indices are 16 bits wide, hence the 2: start 30 with two listed triangles needs 72 bytes,
    // and the draw begins at byte 60.
    if ((std::uint64_t(startIndex) + count) * 2 > ib->length()) return result::InvalidCall;
    const std::uint32_t stride = d.state.stride ? d.state.stride : vertexLayout(d.state.fvf).size;
    if (!d.rasterizing) return result::Ok;
    d.prepareDraw();
    const void* firstIndex = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2);
#if VK_WEBGL
    // WebGL has no base vertex: the vertex array starts at the base vertex instead.
    d.bindVertices(*vb, d.state.fvf, stride, ib, d.state.baseVertex);
    VK_GL(glDrawElements(mode, count, GL_UNSIGNED_SHORT, firstIndex));
#else
    d.bindVertices(*vb, d.state.fvf, stride, ib);
    VK_GL(glDrawElementsBaseVertex(mode, count, GL_UNSIGNED_SHORT, firstIndex, static_cast<GLint>(d.state.baseVertex)));
#endif
    ++d.stats.drawCalls;
    return result::Ok;
}

Result Device::drawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                               std::uint32_t stride) {
    DeviceImpl& d = *impl_;
    GLenum mode;
    GLsizei count;
    if (!primitiveMode(type, primitiveCount, mode, count) || !vertices || stride == 0 || d.state.fvf == 0 ||
        static_cast<std::uint64_t>(count) * stride > d.streamCapacity)
        return result::InvalidCall;
    // Done before the lost and rasterizing checks, so the caller finds the same state afterwards
    // whether or not anything was drawn. A refused call has returned above and keeps its stream
    // source.
    d.state.stream = nullptr;  // a drawPrimitiveUP leaves no stream source bound
    d.state.stride = 0;
    if (d.lost || d.notReset || !d.rasterizing) return result::Ok;
    const std::uint32_t bytes = static_cast<std::uint32_t>(count) * stride;
    d.gl.bindArrayBuffer(d.streamBuffer);
    // Each draw starts at a whole vertex, so the layout set once serves every offset.
    std::uint32_t offset = (d.streamOffset + stride - 1) / stride * stride;
    // When the rest does not fit, glBufferData gives the buffer new storage, so draws still
    // waiting in GL keep the old contents and writing can restart at 0. The capacity check above
    // ensures that the draw fits from there.
    if (offset + bytes > d.streamCapacity) {
        VK_GL(glBufferData(GL_ARRAY_BUFFER, d.streamCapacity, nullptr, GL_STREAM_DRAW));  // a fresh store
        offset = 0;
    }
    VK_GL(glBufferSubData(GL_ARRAY_BUFFER, offset, bytes, vertices));
    ++d.stats.bufferUploads;
    d.prepareDraw();
    d.gl.bindVertexArray(d.streamVao);
    // The array buffer binding is not part of a vertex array, so the stream buffer bound above is
    // still the one these attributes are taken from.
    if (d.streamFvf != d.state.fvf || d.streamStride != stride) {
        d.specifyAttributes(d.state.fvf, stride);
        d.streamFvf = d.state.fvf;
        d.streamStride = stride;
    }
    VK_GL(glDrawArrays(mode, static_cast<GLint>(offset / stride), count));
    // Moved past this draw's bytes, so the next one does not overwrite vertices GL may not have
    // read yet.
    d.streamOffset = offset + bytes;
    ++d.stats.drawCalls;
    return result::Ok;
}

}  // namespace platform::gfx
