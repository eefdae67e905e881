// The graphics device: a GL context on one window, an off-screen back buffer of
// the size and depth format it was created with, and the fixed-function state the
// render layer drives (render states, texture stages and their samplers,
// transforms, lights, material, viewport), drawn by one shader program that
// emulates that pipeline.
//
// Every value set is kept and answered by the get calls, also the ones the GL
// emulation does not use. GL state is compared before it is touched and shader
// uniforms are sent only when the states behind them changed; drawing allocates
// nothing.
//
// Coordinates are the device's own: pixel (0, 0) is the top-left
// of the back buffer, pixel centres are at integer coordinates, clip-space z runs
// from 0 to w, and clockwise triangles on the screen are the front faces.
//
// Lost device: the window layer calls markLost() when the window is minimised and
// markRestored() when it comes back. While lost, testCooperativeLevel answers
// DeviceLost and present does nothing; after the restore it answers
// DeviceNotReset until reset() runs. reset() rebuilds the back buffer and puts
// every state back to its default, as device creation does; textures and buffers
// stay valid.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gfx/gfx_types.h"

struct SDL_Window;

namespace platform::gfx {

class GraphicsSystem;
class Texture;
class VertexBuffer;
class IndexBuffer;
class GpuResource;
struct DeviceImpl;

// State blocks are named by handles; 0 is never a block.
using StateBlockHandle = std::uint32_t;

// Counters of work done, for tests and benchmarks.
struct DeviceStats {
    std::uint64_t drawCalls = 0;
    std::uint64_t uniformUploads = 0;  // glUniform calls
    std::uint64_t glStateChanges = 0;  // GL state calls the cache did not skip
    std::uint64_t bufferUploads = 0;   // glBufferSubData calls
};

class Device {
public:
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // ---- device, back buffer, presentation -------------------------------------------
    Result testCooperativeLevel() const;
    void markLost();
    void markRestored();
    // Takes the parameters the device was created with, or others createDevice
    // would take: they are not checked again.
    Result reset(const PresentParams& params);

    const DeviceCaps& caps() const;
    std::uint32_t behaviorFlags() const;
    Result backBufferDesc(SurfaceDesc& desc) const;

    Result beginScene();
    Result endScene();
    bool inScene() const;
    // Clears the viewport's colour and depth; rectangles are refused (InvalidCall)
    // and there is no stencil to clear.
    Result clear(std::uint32_t rectCount, const Rect* rects, std::uint32_t flags, std::uint32_t color,
                 float z, std::uint32_t stencil);
    // Resolves the back buffer, scales it into the window with its aspect kept and
    // black bars, and swaps. The rectangles and window override are not supported:
    // the whole back buffer always goes to the whole window. Headless it only
    // flushes: there is no window to show the frame in.
    Result present();
    // The back buffer as it is now (resolved first when multisampled), RGBA with
    // 8 bits each, rows top first, alpha 255: width × height × 4 bytes into `rgba`.
    Result readBackBuffer(std::uint8_t* rgba, std::uint32_t size);
    // Off, clears, draws and presents are checked and answered as usual but touch
    // no pixel: every state, transform, texture and buffer is still set, so a show
    // can run up to a frame of its own without paying for the frames before it.
    void setRasterizing(bool on);
    bool rasterizing() const;

    // ---- states ---------------------------------------------------------------------
    Result setRenderState(RenderState state, std::uint32_t value);
    std::uint32_t renderState(RenderState state) const;
    Result setTextureStageState(std::uint32_t stage, StageState state, std::uint32_t value);
    std::uint32_t textureStageState(std::uint32_t stage, StageState state) const;
    Result setTransform(TransformType type, const Matrix& matrix);
    Matrix transform(TransformType type) const;
    Result setLight(std::uint32_t index, const Light& light);
    Result light(std::uint32_t index, Light& out) const;  // InvalidCall for a light never set
    Result lightEnable(std::uint32_t index, bool enable);  // InvalidCall for a light never set
    bool lightEnabled(std::uint32_t index) const;
    Result setMaterial(const Material& material);
    const Material& material() const;
    Result setViewport(const Viewport& viewport);  // InvalidCall when it leaves the back buffer
    const Viewport& viewport() const;
    Result setTexture(std::uint32_t stage, Texture* texture);
    Texture* texture(std::uint32_t stage) const;

    // ---- state blocks ---------------------------------------------------------------
    // Between begin and end the render-state, stage-state and texture calls are
    // recorded into the block instead of being applied (the other calls apply as
    // usual). apply sets what the block recorded; capture replaces the recorded
    // values with the device's current ones.
    Result beginStateBlock();
    Result endStateBlock(StateBlockHandle& handle);
    Result applyStateBlock(StateBlockHandle handle);
    Result captureStateBlock(StateBlockHandle handle);
    Result deleteStateBlock(StateBlockHandle handle);

    // ---- resources ------------------------------------------------------------------
    // Levels 0 asks for the full chain. Null on failure (unsupported format, size 0,
    // larger than caps().maxTextureWidth).
    std::unique_ptr<Texture> createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                           std::uint32_t usage, Format format, Pool pool);
    std::unique_ptr<VertexBuffer> createVertexBuffer(std::uint32_t length, std::uint32_t usage,
                                                     std::uint32_t fvf, Pool pool);
    std::unique_ptr<IndexBuffer> createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format,
                                                   Pool pool);

    // ---- drawing --------------------------------------------------------------------
    // The vertex format of the next draws (a flexible-vertex-format code).
    Result setVertexShader(std::uint32_t fvf);
    std::uint32_t vertexShader() const;
    Result setStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t stride);
    VertexBuffer* streamSource(std::uint32_t stream, std::uint32_t& stride) const;
    Result setIndices(IndexBuffer* buffer, std::uint32_t baseVertexIndex);

    Result drawPrimitive(PrimitiveType type, std::uint32_t startVertex, std::uint32_t primitiveCount);
    Result drawIndexedPrimitive(PrimitiveType type, std::uint32_t minIndex, std::uint32_t vertexCount,
                                std::uint32_t startIndex, std::uint32_t primitiveCount);
    // Vertices from memory, streamed through one buffer of the device (1 MiB: a
    // larger draw is refused). Leaves the stream source unset: a later
    // drawPrimitive needs setStreamSource again.
    Result drawPrimitiveUP(PrimitiveType type, std::uint32_t primitiveCount, const void* vertices,
                           std::uint32_t stride);

    const DeviceStats& stats() const;
    void resetStats();
    // For code that has called GL itself on this context: the device forgets what
    // it believed GL held and sets everything again at the next draw.
    void forgetGlState();

private:
    friend class GraphicsSystem;
    friend class GpuResource;
    friend class Texture;
    friend class VertexBuffer;
    friend class IndexBuffer;
    Device();
    DeviceImpl& impl() { return *impl_; }
    std::unique_ptr<DeviceImpl> impl_;
};

}  // namespace platform::gfx
