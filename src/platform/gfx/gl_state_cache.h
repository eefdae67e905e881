// The GL state the device last set, so a call that would not change anything is
// skipped. Only the device touches GL state, and always through this cache, but
// for the state it sets once and never changes (DeviceImpl::setFixedGlState);
// code that must go around it (context creation) calls invalidate() afterwards.
#pragma once

#include <cstdint>

#include "platform/gfx/gl_check.h"

namespace platform::gfx {

class GlStateCache {
public:
    static constexpr int kUnits = 8;
    static constexpr int kUploadUnit = kUnits - 1;  // the unit textures are bound on to be filled

    explicit GlStateCache(std::uint64_t& changes) : changes_(changes) {}

    // Forgets everything, so the next call of each kind reaches GL.
    void invalidate();

    void useProgram(GLuint program);
    void bindVertexArray(GLuint vao);
    void bindDrawFramebuffer(GLuint fbo);
    void bindReadFramebuffer(GLuint fbo);
    void bindArrayBuffer(GLuint buffer);
    // Buffers are filled through the copy-write target, which no vertex array holds.
    void bindCopyWriteBuffer(GLuint buffer);
    void forgetBuffer(GLuint buffer);
    void bindTexture(int unit, GLuint texture);
    // Binds on the fill unit and makes it the active one, for glTexImage2D and the like.
    void bindTextureToFill(GLuint texture);
    void bindSampler(int unit, GLuint sampler);
    // A GL name that is being deleted must not stay cached as bound.
    void forgetTexture(GLuint texture);
    void forgetVertexArray(GLuint vao);

    void enable(GLenum capability, bool on);
    void depthMask(bool on);
    void blendFunc(GLenum src, GLenum dst);
    void cullFace(GLenum face);
    void polygonMode(GLenum mode);
    void viewport(int x, int y, int width, int height);
    void scissor(int x, int y, int width, int height);
    void clearColor(float r, float g, float b, float a);
    void clearDepth(float depth);

private:
    enum Cap { kDepthTest, kBlend, kCull, kScissor, kCapCount };
    static int capIndex(GLenum capability);
    void activeTexture(int unit);
    void changed() { ++changes_; }

    std::uint64_t& changes_;
    GLuint program_ = 0, vao_ = 0, drawFbo_ = 0, readFbo_ = 0, arrayBuffer_ = 0, copyWriteBuffer_ = 0;
    GLuint textures_[kUnits] = {}, samplers_[kUnits] = {};
    int activeUnit_ = -1;
    signed char caps_[kCapCount] = {};  // -1 unknown, 0 off, 1 on
    GLenum blendSrc_ = 0, blendDst_ = 0, cullFace_ = 0, polygonMode_ = 0;
    int depthMask_ = -1;
    int viewport_[4] = {-1, -1, -1, -1}, scissor_[4] = {-1, -1, -1, -1};
    float clearColor_[4] = {-1, -1, -1, -1};
    float clearDepth_ = -1;
};

}  // namespace platform::gfx
