// The device's life: context and back buffer, scenes, clearing, presenting,
// reading back, losing and resetting, and the list of live resources.
#include "platform/gfx/device.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/device_impl.h"
#include "platform/gfx/gpu_resource.h"
#include "platform/gfx/index_buffer.h"
#include "platform/gfx/texture.h"
#include "platform/gfx/texture_format.h"
#include "platform/gfx/vertex_buffer.h"
#include "platform/window/drawable_size.h"
#if VK_WEBGL
#include "platform/web/page.h"
#endif

namespace platform::gfx {

namespace {

// The first size of the stream buffer, 1 MiB.
constexpr std::uint32_t kStreamBytes = 1u << 20;

// The sized GL format for a depth format; 0 for a format that is not a depth format here, for
// which GL allocates no storage.
GLenum depthInternalFormat(Format format) {
    switch (format) {
    case Format::D16: return GL_DEPTH_COMPONENT16;
    case Format::D24X8: return GL_DEPTH_COMPONENT24;
    case Format::D24S8: return GL_DEPTH24_STENCIL8;
    case Format::D32: return GL_DEPTH_COMPONENT32F;
    default: return 0;
    }
}

}  // namespace

// ---- creation ---------------------------------------------------------------------------

bool DeviceImpl::init(SDL_Window* w, const PresentParams& p, SDL_GLContext made) {
    window = w;
    params = p;
    // A context handed in is taken over: destroy deletes it just like one created here.
    context = made ? made : SDL_GL_CreateContext(window);
    if (!context) {
        std::fprintf(stderr, "No OpenGL context for the window: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // The version is major times ten plus minor, so 33 stands for 3.3.
    if (glContextVersion() < 33) {
        std::fprintf(stderr, "OpenGL 3.3 is needed; the context offers %d.%d\n", glContextVersion() / 10,
                     glContextVersion() % 10);
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    // Both drivers show nothing on a screen. The flag also makes present skip the copy to the
    // window.
    headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // Headless frames are not paced by a display; otherwise wait for one vertical blank.
    SDL_GL_SetSwapInterval(headless ? 0 : 1);

    // A context handed in may carry state of its own, so the cache must forget what it assumes
    // before the fixed state is set.
    gl.invalidate();
    setFixedGlState();

    if (!program.build()) return false;
    VK_GL(glGenSamplers(kStageCount, samplers));
    VK_GL(glGenBuffers(1, &streamBuffer));
    VK_GL(glGenVertexArrays(1, &streamVao));
    // glBufferData allocates for the buffer bound at that moment, so the stream buffer is bound
    // first. The null pointer reserves the bytes without filling them.
    gl.bindArrayBuffer(streamBuffer);
    streamCapacity = kStreamBytes;
    VK_GL(glBufferData(GL_ARRAY_BUFFER, streamCapacity, nullptr, GL_STREAM_DRAW));
    if (!createBackBuffer()) return false;
    setDefaultState();
    return true;
}

void DeviceImpl::setFixedGlState() {
    // Rows of texels and pixels are tightly packed. Depth passes as less or equal,
    // the one depth function the render layer sets; front faces: see applyRaster.
    // The first vertex provokes: no varying is flat, but the rasterizer sets up a
    // triangle's interpolation from its provoking vertex, so the choice still
    // decides the last bit of some interpolated colours.
    VK_GL(glPixelStorei(GL_UNPACK_ALIGNMENT, 1));
    VK_GL(glPixelStorei(GL_PACK_ALIGNMENT, 1));
#if !VK_WEBGL  // WebGL's provoking vertex is always the last
    VK_GL(glProvokingVertex(GL_FIRST_VERTEX_CONVENTION));
#endif
    VK_GL(glDepthFunc(GL_LEQUAL));
    VK_GL(glFrontFace(GL_CCW));
}

// Builds the framebuffer the scene is drawn into from params and, with multisampling, a second
// single-sample one to resolve into. On failure the names made so far stay in the members, where
// destroyBackBuffer finds them.
bool DeviceImpl::createBackBuffer() {
    const GLsizei w = static_cast<GLsizei>(params.backBufferWidth);
    const GLsizei h = static_cast<GLsizei>(params.backBufferHeight);
    // Types 0 and 1 both mean no multisampling; a type of 4 asks for 4 samples. With 0 samples the
    // multisample storage call makes an ordinary buffer.
    const GLsizei samples = params.multiSampleType >= 2 ? static_cast<GLsizei>(params.multiSampleType) : 0;
    hasDepth = params.enableAutoDepthStencil;
    const bool hasStencil = hasDepth && params.autoDepthStencilFormat == Format::D24S8;

    VK_GL(glGenFramebuffers(1, &renderFbo));
    VK_GL(glGenRenderbuffers(1, &colorBuffer));
    VK_GL(glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer));
    VK_GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h));
    gl.bindDrawFramebuffer(renderFbo);
    VK_GL(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer));
    if (hasDepth) {
        VK_GL(glGenRenderbuffers(1, &depthBuffer));
        VK_GL(glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer));
        VK_GL(glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples,
                                               depthInternalFormat(params.autoDepthStencilFormat), w, h));
        // A format with stencil must be attached to both points at once; the others have only
        // depth to attach.
        VK_GL(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, hasStencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                        GL_RENDERBUFFER, depthBuffer));
    }
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "The back buffer of %dx%d (%d samples) is not complete\n", w, h, samples);
        return false;
    }
    if (samples == 0) {
        // Without multisampling both names denote one framebuffer. resolve tests for this equality
        // to do nothing, and destroyBackBuffer to avoid deleting it twice.
        resolveFbo = renderFbo;
        return true;
    }
    // Multisampled pixels cannot be read back directly, nor scaled while they are blitted, so they
    // first go one to one into this single-sample colour buffer. It needs no depth, since only
    // colour is copied.
    VK_GL(glGenFramebuffers(1, &resolveFbo));
    VK_GL(glGenRenderbuffers(1, &resolveColor));
    VK_GL(glBindRenderbuffer(GL_RENDERBUFFER, resolveColor));
    VK_GL(glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h));
    gl.bindDrawFramebuffer(resolveFbo);
    VK_GL(glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor));
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "The resolve buffer of %dx%d is not complete\n", w, h);
        return false;
    }
    return true;
}

void DeviceImpl::destroyBackBuffer() {
    // Binding 0 through the cache first keeps it from remembering a deleted name. GL may give that
    // name to the next framebuffer, and the cache could then take the new one for already bound.
    gl.bindDrawFramebuffer(0);
    gl.bindReadFramebuffer(0);
    if (resolveFbo && resolveFbo != renderFbo) glDeleteFramebuffers(1, &resolveFbo);
    if (renderFbo) glDeleteFramebuffers(1, &renderFbo);
    if (resolveColor) glDeleteRenderbuffers(1, &resolveColor);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
    // Zeroed names make a second call harmless, and a rebuild that fails halfway leaves no stale
    // name behind.
    renderFbo = resolveFbo = colorBuffer = depthBuffer = resolveColor = 0;
}

void DeviceImpl::destroy() {
    // The context doubles as the sign that there is something to destroy, so a device that never
    // got one, or a second call, ends here.
    if (!context) return;
    // GL deletes names in the current context, so this one must be current before anything is
    // released.
    SDL_GL_MakeCurrent(window, context);
    // Resources outlive nothing of the device: they keep their memory copies but
    // lose their GL names and their device.
    while (resources) {
        // The next pointer is read before it is cleared, so the list can be taken apart from its
        // head. With device_ null, the resource's own destructor later skips unlink and does not
        // touch the dead device.
        GpuResource* r = resources;
        r->releaseGl();
        resources = r->next_;
        r->device_ = nullptr;
        r->prev_ = r->next_ = nullptr;
    }
    destroyBackBuffer();
    program.destroy();
    glDeleteSamplers(kStageCount, samplers);
    glDeleteBuffers(1, &streamBuffer);
    glDeleteVertexArrays(1, &streamVao);
    SDL_GL_MakeCurrent(window, nullptr);
    SDL_GL_DeleteContext(context);
    context = nullptr;
}

Device::Device() : impl_(std::make_unique<DeviceImpl>()) {}

// Resources may still be alive here; destroy detaches them, so their owners can free them
// afterwards.
Device::~Device() { impl_->destroy(); }

// ---- resources ----------------------------------------------------------------------------

void DeviceImpl::link(GpuResource* r) {
    // New resources go in at the head. The list does not own them; it lets destroy and
    // forgetGlState reach every live one.
    r->next_ = resources;
    if (resources) resources->prev_ = r;
    resources = r;
}

// Takes the resource out of the list and clears the raw pointers to it in the current state, in
// the finished state blocks and in the one being recorded. Otherwise a later draw or an applied
// block could use freed memory.
void DeviceImpl::unlink(GpuResource* r) {
    if (r->prev_)
        r->prev_->next_ = r->next_;
    else if (resources == r)
        resources = r->next_;
    // The neighbours are joined before the resource's own links are cleared, because both joins
    // read them.
    if (r->next_) r->next_->prev_ = r->prev_;
    r->prev_ = r->next_ = nullptr;
    // A resource that goes away is no longer bound anywhere.
    auto dropFrom = [r](Texture** textures) {
        for (std::uint32_t s = 0; s < kStageCount; ++s)
            if (textures[s] == r) textures[s] = nullptr;
    };
    // This has to run before dropFrom, which clears the pointers compared here. Only a texture in
    // the current state makes the stages dirty; one held just by a block does not affect the next
    // draw.
    for (std::uint32_t s = 0; s < kStageCount; ++s)
        if (state.textures[s] == r) dirtyBits |= dirty::Stages;
    dropFrom(state.textures);
    if (state.stream == r) state.stream = nullptr;
    if (state.indexBuffer == r) state.indexBuffer = nullptr;
    for (auto& block : blocks)
        if (block) dropFrom(block->textures);
    if (recordingBlock) dropFrom(recordingBlock->textures);
}

// Every resource joins its device's list on construction, before it has any GL object.
GpuResource::GpuResource(Device& device, Pool pool) : device_(&device), pool_(pool) { device.impl().link(this); }

GpuResource::~GpuResource() {
    if (device_) device_->impl().unlink(this);
}

std::unique_ptr<Texture> Device::createTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                               std::uint32_t /*usage*/, Format format, Pool pool) {
    // An empty or oversized texture is refused before an object is made, so nothing has to be
    // undone.
    if (width == 0 || height == 0 || width > impl_->caps.maxTextureWidth || height > impl_->caps.maxTextureHeight)
        return nullptr;
    if (glTextureFormat(format).internalFormat == 0) return nullptr;
    std::unique_ptr<Texture> texture(new Texture(*this, width, height, levels, format, pool));
    // On failure the unique_ptr destroys the texture, and its destructor takes it off the list
    // again.
    if (!texture->createGl()) return nullptr;
    return texture;
}

std::unique_ptr<VertexBuffer> Device::createVertexBuffer(std::uint32_t length, std::uint32_t usage,
                                                         std::uint32_t fvf, Pool pool) {
    if (length == 0) return nullptr;
    std::unique_ptr<VertexBuffer> buffer(new VertexBuffer(*this, length, usage, fvf, pool));
    if (!buffer->createGl()) return nullptr;
    return buffer;
}

std::unique_ptr<IndexBuffer> Device::createIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format,
                                                       Pool pool) {
    // Only 16-bit indices are supported; any other format gives null.
    if (length == 0 || format != Format::Index16) return nullptr;
    std::unique_ptr<IndexBuffer> buffer(new IndexBuffer(*this, length, usage, pool));
    if (!buffer->createGl()) return nullptr;
    return buffer;
}

// ---- device and presentation -------------------------------------------------------------

Result Device::testCooperativeLevel() const {
    // Lost is tested first. The device moves from lost, through markRestored, to not reset, and
    // only a successful reset brings it back to Ok.
    if (impl_->lost) return result::DeviceLost;
    if (impl_->notReset) return result::DeviceNotReset;
    return result::Ok;
}

void Device::markLost() { impl_->lost = true; }

// With rasterizing off, clear still checks its arguments and present still reports a lost device,
// but both return before drawing anything.
void Device::setRasterizing(bool on) { impl_->rasterizing = on; }
bool Device::rasterizing() const { return impl_->rasterizing; }

void Device::markRestored() {
    // Without a loss before it the call does nothing, so it cannot force a needless reset.
    if (!impl_->lost) return;
    impl_->lost = false;
    impl_->notReset = true;
}

// Replaces the back buffer and returns to the default state. Textures and buffers stay in the list
// with their GL objects, because the context itself survives.
Result Device::reset(const PresentParams& params) {
    DeviceImpl& d = *impl_;
    // A device still lost cannot be reset; markRestored has to come first.
    if (d.lost) return result::DeviceLost;
    SDL_GL_MakeCurrent(d.window, d.context);
    // The old buffers go before params changes, and createBackBuffer then takes its size, samples
    // and depth format from the new params.
    d.destroyBackBuffer();
    d.params = params;
    // On failure notReset keeps its value, so a device that was waiting for a reset goes on
    // reporting it.
    if (!d.createBackBuffer()) return result::Fail;
    // A state block still being recorded is thrown away; finished blocks are kept.
    d.recording = false;
    d.recordingBlock.reset();
    d.setDefaultState();
    d.notReset = false;
    d.inScene = false;
    return result::Ok;
}

const DeviceCaps& Device::caps() const { return impl_->caps; }
std::uint32_t Device::behaviorFlags() const { return impl_->behavior; }

Result Device::backBufferDesc(SurfaceDesc& desc) const {
    const PresentParams& p = impl_->params;
    desc = SurfaceDesc{p.backBufferFormat, p.multiSampleType, p.backBufferWidth, p.backBufferHeight};
    return result::Ok;
}

// Scenes do not nest: a second begin without an end is an InvalidCall, as is an end without a
// begin.
Result Device::beginScene() {
    if (impl_->inScene) return result::InvalidCall;
    impl_->inScene = true;
    return result::Ok;
}

Result Device::endScene() {
    if (!impl_->inScene) return result::InvalidCall;
    impl_->inScene = false;
    return result::Ok;
}

bool Device::inScene() const { return impl_->inScene; }

Result Device::clear(std::uint32_t rectCount, const Rect* /*rects*/, std::uint32_t flags, std::uint32_t color,
                     float z, std::uint32_t /*stencil*/) {
    DeviceImpl& d = *impl_;
    // Asking for a depth clear without a depth buffer fails the whole call, so the colour is not
    // cleared either.
    if ((flags & clearflag::ZBuffer) && !d.hasDepth) return result::InvalidCall;
    if (rectCount > 0) return result::InvalidCall;  // the whole viewport only
    GLbitfield mask = 0;
    if (flags & clearflag::Target) {
        mask |= GL_COLOR_BUFFER_BIT;
        // The colour is packed as alpha, red, green, blue from the top byte down: 0xFF336699 gives
        // red 0.2, green 0.4, blue 0.6 and alpha 1.
        auto channel = [color](int shift) { return static_cast<float>((color >> shift) & 0xFF) / 255.0f; };
        d.gl.clearColor(channel(16), channel(8), channel(0), channel(24));
    }
    if (flags & clearflag::ZBuffer) {
        mask |= GL_DEPTH_BUFFER_BIT;
        // glClear obeys the depth mask, so with depth writes off the depth buffer would keep its
        // old values.
        d.gl.depthMask(true);
        d.gl.clearDepth(std::clamp(z, 0.0f, 1.0f));
    }
    if (mask == 0 || !d.rasterizing) return result::Ok;
    d.gl.bindDrawFramebuffer(d.renderFbo);
    // glClear ignores the GL viewport but obeys the scissor, which is what confines the clear to
    // the viewport's rectangle.
    d.gl.enable(GL_SCISSOR_TEST, true);
    // Rows of the back buffer run from the top, so the scissor takes the
    // viewport's coordinates as they are.
    const Viewport& vp = d.state.viewport;
    d.gl.scissor(static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.width),
                 static_cast<int>(vp.height));
    VK_GL(glClear(mask));
    // The scissor and depth mask were changed outside the tracked state, so the next draw must set
    // its own again.
    d.dirtyBits |= dirty::Raster;
    return result::Ok;
}

// Copies the multisampled picture into the single-sample buffer that present and readBackBuffer
// read.
void DeviceImpl::resolve() {
    if (resolveFbo == renderFbo) return;
    const GLint w = static_cast<GLint>(params.backBufferWidth), h = static_cast<GLint>(params.backBufferHeight);
    // A blit obeys the scissor too; one left over from a clear would cut the copy to a part of the
    // picture.
    gl.enable(GL_SCISSOR_TEST, false);
    gl.bindReadFramebuffer(renderFbo);
    gl.bindDrawFramebuffer(resolveFbo);
    VK_GL(glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST));
    dirtyBits |= dirty::Framebuffer | dirty::Raster;
}

Result Device::present() {
    DeviceImpl& d = *impl_;
    // A device waiting for its reset is also reported as lost here; testCooperativeLevel tells the
    // two apart.
    if (d.lost || d.notReset) return result::DeviceLost;
    if (!d.rasterizing) return result::Ok;
    // Nobody sees a headless window: the frame is only handed to the rasteriser.
    // Capture reads the back buffer through readBackBuffer, which resolves it itself.
    if (d.headless) {
        VK_GL(glFlush());
        return result::Ok;
    }
    d.resolve();
    int windowW = 0, windowH = 0;
    platform::window::drawableSize(d.window, windowW, windowH);
    const int w = static_cast<int>(d.params.backBufferWidth), h = static_cast<int>(d.params.backBufferHeight);
    // Framebuffer 0 is the window. resolve may have left its own target bound, so both bindings
    // are set after it.
    d.gl.bindDrawFramebuffer(0);
    d.gl.bindReadFramebuffer(d.resolveFbo);
    d.gl.enable(GL_SCISSOR_TEST, false);
    // A window without area, such as a minimised one, gets no copy and no division by its size.
    if (windowW > 0 && windowH > 0) {
        // The largest picture of the back buffer's aspect that fits, centred, with black bars.
        const double scale = std::min(double(windowW) / w, double(windowH) / h);
        // For an 800x600 back buffer in a 1920x1080 window the scale is the smaller of 2.4 and
        // 1.8, so the picture is 1440x1080 at x0 240, y0 0. The lower bound of 1 keeps a tiny
        // window from giving an empty rectangle.
        const int outW = std::max(1, static_cast<int>(w * scale + 0.5));
        const int outH = std::max(1, static_cast<int>(h * scale + 0.5));
        const int x0 = (windowW - outW) / 2, y0 = (windowH - outH) / 2;
        // Only a picture smaller than the window leaves bars, so a full fit saves the clear.
        if (outW != windowW || outH != windowH) {
            d.gl.clearColor(0, 0, 0, 1);
            VK_GL(glClear(GL_COLOR_BUFFER_BIT));
        }
        // Row 0 of the back buffer is the top row: flip it into the window.
        VK_GL(glBlitFramebuffer(0, 0, w, h, x0, y0 + outH, x0 + outW, y0, GL_COLOR_BUFFER_BIT,
                                (outW == w && outH == h) ? GL_NEAREST : GL_LINEAR));
    }
    SDL_GL_SwapWindow(d.window);
#if VK_WEBGL
    web::framePresented();
#endif
    // The window is still the draw target and the scissor is off, so the next draw has to restore
    // both.
    d.dirtyBits |= dirty::Framebuffer | dirty::Raster;
    return result::Ok;
}

Result Device::readBackBuffer(std::uint8_t* rgba, std::uint32_t size) {
    DeviceImpl& d = *impl_;
    const std::uint32_t w = d.params.backBufferWidth, h = d.params.backBufferHeight;
    // Four bytes a pixel: 640x480 needs at least 1228800 bytes.
    if (!rgba || size < w * h * 4) return result::InvalidCall;
    d.resolve();
    d.gl.bindReadFramebuffer(d.resolveFbo);
    // glReadPixels starts at row 0, which is the top row here, so the rows come out top first
    // without a flip.
    VK_GL(glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_RGBA, GL_UNSIGNED_BYTE, rgba));
    // The back-buffer formats carry no alpha.
    for (std::uint32_t i = 3; i < w * h * 4; i += 4) rgba[i] = 255;
    return result::Ok;
}

const DeviceStats& Device::stats() const { return impl_->stats; }
void Device::resetStats() { impl_->stats = DeviceStats{}; }

// Drops everything the device believes about the GL state and sets the fixed part anew, for use
// after other code has made GL calls in this context. Marking all state dirty makes the next draw
// send the rest.
void Device::forgetGlState() {
    DeviceImpl& d = *impl_;
    d.gl.invalidate();
    d.setFixedGlState();
    for (auto& p : d.samplerParams) p = SamplerParams{};
    d.streamFvf = 0xFFFFFFFFu;  // the stream's vertex array may have been changed too
    // Each vertex buffer records the layout and index buffer its own vertex array was set up with,
    // so these records are reset as well. Other resources fail the cast and are passed over.
    for (GpuResource* r = d.resources; r; r = r->next_)
        if (auto* vb = dynamic_cast<VertexBuffer*>(r)) vb->vaoFvf_ = 0xFFFFFFFFu, vb->vaoIndexSerial_ = 0;
    d.dirtyBits = dirty::All;
}

}  // namespace platform::gfx
