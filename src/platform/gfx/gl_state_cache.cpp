/*
 * Keeps a copy of the GL state last set and lets a call through when it differs from that copy.
 * The setters compare, return early on a match, and otherwise store the value, add to the shared
 * change counter and call GL through VK_GL. The copy holds as long as nothing else alters the same
 * state, so deleting an object calls for the matching forget method, and GL calls made around the
 * cache call for invalidate().
 */
#include "platform/gfx/gl_state_cache.h"

namespace platform::gfx {

// The fields start out claiming that object 0 is bound everywhere and the capabilities are off, so
// this is needed whenever the context may be in another state. It calls no GL itself.
void GlStateCache::invalidate() {
    // Values that GL never takes mean "unknown": the next call always differs.
    program_ = vao_ = drawFbo_ = readFbo_ = arrayBuffer_ = copyWriteBuffer_ = 0xFFFFFFFFu;
    for (int i = 0; i < kUnits; ++i) textures_[i] = samplers_[i] = 0xFFFFFFFFu;
    activeUnit_ = -1;
    for (auto& c : caps_) c = -1;
    blendSrc_ = blendDst_ = cullFace_ = polygonMode_ = 0xFFFFFFFFu;
    depthMask_ = -1;
    for (int i = 0; i < 4; ++i) viewport_[i] = scissor_[i] = -1;
    for (auto& c : clearColor_) c = -1;
    clearDepth_ = -1;
}

void GlStateCache::useProgram(GLuint program) {
    if (program == program_) return;
    program_ = program;
    changed();
    VK_GL(glUseProgram(program));
}

void GlStateCache::bindVertexArray(GLuint vao) {
    if (vao == vao_) return;
    vao_ = vao;
    changed();
    VK_GL(glBindVertexArray(vao));
}

void GlStateCache::bindDrawFramebuffer(GLuint fbo) {
    if (fbo == drawFbo_) return;
    drawFbo_ = fbo;
    changed();
    VK_GL(glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo));
}

void GlStateCache::bindReadFramebuffer(GLuint fbo) {
    if (fbo == readFbo_) return;
    readFbo_ = fbo;
    changed();
    VK_GL(glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo));
}

void GlStateCache::bindArrayBuffer(GLuint buffer) {
    if (buffer == arrayBuffer_) return;
    arrayBuffer_ = buffer;
    changed();
    VK_GL(glBindBuffer(GL_ARRAY_BUFFER, buffer));
}

void GlStateCache::bindCopyWriteBuffer(GLuint buffer) {
    if (buffer == copyWriteBuffer_) return;
    copyWriteBuffer_ = buffer;
    changed();
    VK_GL(glBindBuffer(GL_COPY_WRITE_BUFFER, buffer));
}

// Deleting a bound buffer makes GL revert the binding to 0. GL may then hand out the same name
// again, and a stale entry would make binding the new buffer look redundant and be skipped.
void GlStateCache::forgetBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) arrayBuffer_ = 0;
    if (copyWriteBuffer_ == buffer) copyWriteBuffer_ = 0;
}

void GlStateCache::activeTexture(int unit) {
    if (activeUnit_ == unit) return;
    activeUnit_ = unit;
    changed();
    VK_GL(glActiveTexture(GL_TEXTURE0 + unit));
}

// The unit must be 0 to 7, as it indexes the array directly. With unit 0 active, putting texture 5
// on unit 3 counts two changes, the switch and the bind; texture 6 on unit 3 then counts one.
void GlStateCache::bindTexture(int unit, GLuint texture) {
    if (textures_[unit] == texture) return;
    textures_[unit] = texture;
    activeTexture(unit);
    changed();
    VK_GL(glBindTexture(GL_TEXTURE_2D, texture));
}

// bindTexture returns early if the texture already sits on the fill unit, even with another unit
// active, so the second call is what guarantees the active unit.
void GlStateCache::bindTextureToFill(GLuint texture) {
    bindTexture(kUploadUnit, texture);
    activeTexture(kUploadUnit);  // the texture calls that follow act on the active unit
}

void GlStateCache::bindSampler(int unit, GLuint sampler) {
    if (samplers_[unit] == sampler) return;
    samplers_[unit] = sampler;
    changed();
    VK_GL(glBindSampler(unit, sampler));
}

void GlStateCache::forgetTexture(GLuint texture) {
    // GL unbinds a deleted texture from every unit; the cache says so too.
    for (auto& t : textures_)
        if (t == texture) t = 0;
}

void GlStateCache::forgetVertexArray(GLuint vao) {
    if (vao_ == vao) vao_ = 0;
}

int GlStateCache::capIndex(GLenum capability) {
    switch (capability) {
    case GL_DEPTH_TEST: return kDepthTest;
    case GL_BLEND: return kBlend;
    case GL_CULL_FACE: return kCull;
    case GL_SCISSOR_TEST: return kScissor;
    default: return -1;
    }
}

// A capability that capIndex does not know gives -1 and goes to GL each time, counted as a change.
void GlStateCache::enable(GLenum capability, bool on) {
    int index = capIndex(capability);
    if (index >= 0) {
        if (caps_[index] == (on ? 1 : 0)) return;
        caps_[index] = on ? 1 : 0;
    }
    changed();
    if (on)
        VK_GL(glEnable(capability));
    else
        VK_GL(glDisable(capability));
}

// GL applies this mask to depth clears as well as draws, so clearing depth needs it on.
void GlStateCache::depthMask(bool on) {
    if (depthMask_ == (on ? 1 : 0)) return;
    depthMask_ = on ? 1 : 0;
    changed();
    VK_GL(glDepthMask(on ? GL_TRUE : GL_FALSE));
}

void GlStateCache::blendFunc(GLenum src, GLenum dst) {
    if (src == blendSrc_ && dst == blendDst_) return;
    blendSrc_ = src;
    blendDst_ = dst;
    changed();
    VK_GL(glBlendFunc(src, dst));
}

void GlStateCache::cullFace(GLenum face) {
    if (face == cullFace_) return;
    cullFace_ = face;
    changed();
    VK_GL(glCullFace(face));
}

// On WebGL the mode is still stored and counted as a change, though no GL call follows.
void GlStateCache::polygonMode(GLenum mode) {
    if (mode == polygonMode_) return;
    polygonMode_ = mode;
    changed();
#if !VK_WEBGL  // WebGL draws filled triangles only
    VK_GL(glPolygonMode(GL_FRONT_AND_BACK, mode));
#endif
}

void GlStateCache::viewport(int x, int y, int width, int height) {
    if (viewport_[0] == x && viewport_[1] == y && viewport_[2] == width && viewport_[3] == height) return;
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
    changed();
    VK_GL(glViewport(x, y, width, height));
}

// The rectangle takes effect while GL_SCISSOR_TEST is enabled, and then it limits clears too.
void GlStateCache::scissor(int x, int y, int width, int height) {
    if (scissor_[0] == x && scissor_[1] == y && scissor_[2] == width && scissor_[3] == height) return;
    scissor_[0] = x;
    scissor_[1] = y;
    scissor_[2] = width;
    scissor_[3] = height;
    changed();
    VK_GL(glScissor(x, y, width, height));
}

void GlStateCache::clearColor(float r, float g, float b, float a) {
    if (clearColor_[0] == r && clearColor_[1] == g && clearColor_[2] == b && clearColor_[3] == a) return;
    clearColor_[0] = r;
    clearColor_[1] = g;
    clearColor_[2] = b;
    clearColor_[3] = a;
    changed();
    VK_GL(glClearColor(r, g, b, a));
}

void GlStateCache::clearDepth(float depth) {
    if (clearDepth_ == depth) return;
    clearDepth_ = depth;
    changed();
#if VK_WEBGL
    VK_GL(glClearDepthf(depth));
#else
    VK_GL(glClearDepth(depth));
#endif
}

}  // namespace platform::gfx
