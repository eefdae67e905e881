// The inside of the graphics device, shared by its source files: the recorded
// state, the GL objects, the dirty bits that say which GL state and uniforms
// follow from states changed since the last draw, and the state blocks.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/device.h"
#include "platform/gfx/fixed_function_program.h"
#include "platform/gfx/gl_state_cache.h"

namespace platform::gfx {

inline constexpr std::uint32_t kLightSlots = 256;  // light indices the device keeps
inline constexpr std::uint32_t kTransformSlots = 3;  // world, view, projection

// Which derived GL state or uniforms must be brought up to date before a draw.
namespace dirty {
inline constexpr std::uint32_t Framebuffer = 1u << 0;
inline constexpr std::uint32_t Raster = 1u << 1;       // depth, blend, cull, fill, scissor off
inline constexpr std::uint32_t Viewport = 1u << 2;     // GL viewport, viewport uniform
inline constexpr std::uint32_t Transform = 1u << 3;    // world·view, projection, normal matrix
inline constexpr std::uint32_t VertexMode = 1u << 4;   // vertex format and lighting switch
inline constexpr std::uint32_t Lights = 1u << 5;       // light arrays and light count
inline constexpr std::uint32_t Material = 1u << 6;     // material and global ambient
inline constexpr std::uint32_t TexSource = 1u << 7;    // texture-coordinate sources
inline constexpr std::uint32_t Stages = 1u << 8;       // stage operations, live stages, texture bindings
inline constexpr std::uint32_t Sampler0 = 1u << 9;
inline constexpr std::uint32_t Sampler1 = 1u << 10;
inline constexpr std::uint32_t All = (1u << 11) - 1;
}  // namespace dirty

// Every state the device keeps and answers for.
struct DeviceState {
    std::uint32_t renderStates[kRenderStateSlots] = {};
    std::uint32_t stageStates[kStageCount][kStageStateSlots] = {};
    Texture* textures[kStageCount] = {};
    Matrix transforms[kTransformSlots] = {};
    Light lights[kLightSlots] = {};
    bool lightSet[kLightSlots] = {};
    bool lightOn[kLightSlots] = {};
    gfx::Material material;
    gfx::Viewport viewport;
    std::uint32_t fvf = 0;
    VertexBuffer* stream = nullptr;
    std::uint32_t stride = 0;
    IndexBuffer* indexBuffer = nullptr;
    std::uint32_t baseVertex = 0;
};

// A recorded set of render states, stage states and textures, each kind with a
// mask of what was recorded.
struct StateBlock {
    std::bitset<kRenderStateSlots> renderMask;
    std::uint32_t renderStates[kRenderStateSlots] = {};
    std::uint32_t stageMask[kStageCount] = {};  // bit n: stage state n
    std::uint32_t stageStates[kStageCount][kStageStateSlots] = {};
    std::uint32_t textureMask = 0;
    Texture* textures[kStageCount] = {};
};

// Offsets of the parts of a flexible vertex format, -1 when absent.
struct VertexLayout {
    int position = 0, positionSize = 3, normal = -1, diffuse = -1, tex0 = -1;
    std::uint32_t size = 0;  // bytes of one vertex
    bool preTransformed = false;
};
VertexLayout vertexLayout(std::uint32_t fvf);

// The GL parameters last set on a stage's sampler object.
struct SamplerParams {
    GLint minFilter = -1, magFilter = -1;
    float lodBias = -1000, minLod = -1000;
};

struct DeviceImpl {
    DeviceImpl() : gl(stats.glStateChanges) {}

    DeviceStats stats;
    GlStateCache gl;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool headless = false;
    PresentParams params;
    DeviceCaps caps;
    std::uint32_t behavior = 0;

    bool lost = false, notReset = false, inScene = false;
    bool rasterizing = true;  // off: states and resources are kept, nothing reaches the pixels

    // The back buffer: render into renderFbo; resolveFbo holds the single-sample
    // picture (the same object when there is no multisampling).
    GLuint renderFbo = 0, colorBuffer = 0, depthBuffer = 0;
    GLuint resolveFbo = 0, resolveColor = 0;
    bool hasDepth = false;

    DeviceState state;
    std::uint32_t dirtyBits = dirty::All;

    bool recording = false;
    std::unique_ptr<StateBlock> recordingBlock;
    std::vector<std::unique_ptr<StateBlock>> blocks;  // handle h is blocks[h - 1]

    FixedFunctionProgram program;
    GLuint samplers[kStageCount] = {};
    SamplerParams samplerParams[kStageCount];
    int liveStages = 0;

    // The buffer that vertices from memory stream through.
    GLuint streamBuffer = 0, streamVao = 0;
    std::uint32_t streamCapacity = 0, streamOffset = 0;
    std::uint32_t streamFvf = 0xFFFFFFFFu, streamStride = 0;

    GpuResource* resources = nullptr;  // list of live resources

    // Takes over `made` (a context of the window's attributes) or, when null, makes one.
    bool init(SDL_Window* window, const PresentParams& params, SDL_GLContext made);
    void setFixedGlState();
    bool createBackBuffer();
    void destroyBackBuffer();
    void destroy();
    void setDefaultState();
    void resolve();

    void markRenderState(RenderState state);
    void markStageState(std::uint32_t stage, StageState state);

    // Brings GL and the uniforms up to date for a draw with the current state.
    void prepareDraw();
    void applyRaster();
    void applyViewport();
    void uploadTransform();
    void uploadVertexMode();
    void uploadLights();
    void uploadMaterial();
    void uploadTexSource();
    void applyStages();
    void applySampler(std::uint32_t stage);
    // Binds the vertex buffer's own vertex array, re-pointing it only when the
    // layout or the index buffer differs from the last draw of that buffer.
    void bindVertices(VertexBuffer& vb, std::uint32_t fvf, std::uint32_t stride, const IndexBuffer* ib,
                      std::uint32_t baseVertex = 0);
    // Points the bound vertex array's attributes at the bound array buffer.
    void specifyAttributes(std::uint32_t fvf, std::uint32_t stride, std::uint32_t firstByte = 0);

    void link(GpuResource* resource);
    void unlink(GpuResource* resource);  // and unbinds it from the state and the blocks
};

}  // namespace platform::gfx
