#include "platform/gfx/gl_state_cache.h"

namespace platform::gfx {

void GlStateCache::invalidate() {
    // Values that GL never takes mean "unknown": the next call always differs.
    program_ = vao_ = drawFbo_ = readFbo_ = arrayBuffer_ = copyWriteBuffer_ = 0xFFFFFFFFu;
    for (int i = 0; i < kUnits; ++i) textures_[i] = samplers_[i] = 0xFFFFFFFFu;
    activeUnit_ = -1;
    for (auto& c : caps_) c = -1;
    depthFunc_ = blendSrc_ = blendDst_ = blendEquation_ = cullFace_ = frontFace_ = polygonMode_ = 0xFFFFFFFFu;
    depthMask_ = -1;
    colorMask_ = 0xFFFFFFFFu;
    stencilMaskKnown_ = false;
    for (int i = 0; i < 4; ++i) viewport_[i] = scissor_[i] = -1;
    depthRange_[0] = depthRange_[1] = -1;
    for (auto& c : clearColor_) c = -1;
    clearDepth_ = -1;
    clearStencil_ = -1;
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

void GlStateCache::bindTexture(int unit, GLuint texture) {
    if (textures_[unit] == texture) return;
    textures_[unit] = texture;
    activeTexture(unit);
    changed();
    VK_GL(glBindTexture(GL_TEXTURE_2D, texture));
}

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
    case GL_STENCIL_TEST: return kStencil;
    default: return -1;
    }
}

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

void GlStateCache::depthFunc(GLenum func) {
    if (func == depthFunc_) return;
    depthFunc_ = func;
    changed();
    VK_GL(glDepthFunc(func));
}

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

void GlStateCache::blendEquation(GLenum mode) {
    if (mode == blendEquation_) return;
    blendEquation_ = mode;
    changed();
    VK_GL(glBlendEquation(mode));
}

void GlStateCache::cullFace(GLenum face) {
    if (face == cullFace_) return;
    cullFace_ = face;
    changed();
    VK_GL(glCullFace(face));
}

void GlStateCache::frontFace(GLenum mode) {
    if (mode == frontFace_) return;
    frontFace_ = mode;
    changed();
    VK_GL(glFrontFace(mode));
}

void GlStateCache::polygonMode(GLenum mode) {
    if (mode == polygonMode_) return;
    polygonMode_ = mode;
    changed();
    VK_GL(glPolygonMode(GL_FRONT_AND_BACK, mode));
}

void GlStateCache::colorMask(std::uint32_t mask) {
    mask &= 0xF;
    if (mask == colorMask_) return;
    colorMask_ = mask;
    changed();
    VK_GL(glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0));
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

void GlStateCache::depthRange(float nearZ, float farZ) {
    if (depthRange_[0] == nearZ && depthRange_[1] == farZ) return;
    depthRange_[0] = nearZ;
    depthRange_[1] = farZ;
    changed();
    VK_GL(glDepthRange(nearZ, farZ));
}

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
    VK_GL(glClearDepth(depth));
}

void GlStateCache::clearStencil(int stencil) {
    if (clearStencil_ == stencil) return;
    clearStencil_ = stencil;
    changed();
    VK_GL(glClearStencil(stencil));
}

void GlStateCache::stencilMask(std::uint32_t mask) {
    if (stencilMaskKnown_ && stencilMask_ == mask) return;
    stencilMask_ = mask;
    stencilMaskKnown_ = true;
    changed();
    VK_GL(glStencilMask(mask));
}

}  // namespace platform::gfx
