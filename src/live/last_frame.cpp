/*
 * Keeps one frame as RGBA bytes in system memory and draws it back as a textured quad covering the
 * back buffer. take refills the bytes and marks the texture stale; draw creates the texture when
 * there is none, uploads if stale, then draws. Because the bytes outlive the texture, draw can
 * rebuild it after releaseTexture.
 */
#include "live/last_frame.h"

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_constants.h"
#include "platform/gfx/texture.h"

namespace live {

namespace gfx = platform::gfx;

namespace {

constexpr std::uint32_t kQuadVertexFormat = 0x104;  // XYZRHW | TEX1

struct QuadVertex {
    float x, y, z, rhw;
    float u, v;
};

// Every pixel of the back buffer one texel of the copy: no filtering, no light, no blending.
void setCopyStates(gfx::Device& device) {
    device.setRenderState(gfx::RenderState::ZEnable, gfx::zbuffer::False);
    device.setRenderState(gfx::RenderState::Lighting, 0);
    device.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    device.setRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    device.setTextureStageState(0, gfx::StageState::ColorOp, gfx::top::SelectArg1);
    device.setTextureStageState(0, gfx::StageState::ColorArg1, gfx::ta::Texture);
    device.setTextureStageState(0, gfx::StageState::AlphaOp, gfx::top::SelectArg1);
    device.setTextureStageState(0, gfx::StageState::AlphaArg1, gfx::ta::Texture);
    device.setTextureStageState(0, gfx::StageState::MinFilter, gfx::texf::Point);
    device.setTextureStageState(0, gfx::StageState::MagFilter, gfx::texf::Point);
    device.setTextureStageState(0, gfx::StageState::MipFilter, gfx::texf::None);
    // Disabling stage 1 ends the texture cascade, so whatever the show left on later stages has no
    // effect.
    device.setTextureStageState(1, gfx::StageState::ColorOp, gfx::top::Disable);
    device.setTextureStageState(1, gfx::StageState::AlphaOp, gfx::top::Disable);
}

}  // namespace

// Defined here, where Texture is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
LastFrame::LastFrame() = default;
LastFrame::~LastFrame() = default;

void LastFrame::take(gfx::Device& device, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return;
    if (width != width_ || height != height_) {
        texture_.reset();
        // Widened to size_t before multiplying; 640 × 480 takes 1,228,800 bytes.
        rgba_.assign(std::size_t(width) * height * 4, 0);
    }
    if (gfx::failed(device.readBackBuffer(rgba_.data(), static_cast<std::uint32_t>(rgba_.size())))) return;
    width_ = width;
    height_ = height;
    uploaded_ = false;
}

void LastFrame::draw(gfx::Device& device) {
    // Clears before asking whether a frame was taken, so black stands when there is none.
    device.clear(0, nullptr, gfx::clearflag::Target | gfx::clearflag::ZBuffer, 0xFF000000, 1.0f, 0);
    if (!taken()) return;
    if (!texture_) texture_ = device.createTexture(width_, height_, 1, 0, gfx::Format::X8R8G8B8, gfx::Pool::Managed);
    if (!texture_) return;
    if (!uploaded_) {
        // The texture's bytes are B, G, R, X: the copy's red and blue change places.
        bgra_.resize(rgba_.size());
        // R, G, B, A of 10, 20, 30, 40 becomes 30, 20, 10, 255.
        for (std::size_t i = 0; i < rgba_.size(); i += 4) {
            bgra_[i] = rgba_[i + 2];
            bgra_[i + 1] = rgba_[i + 1];
            bgra_[i + 2] = rgba_[i];
            bgra_[i + 3] = 255;
        }
        texture_->uploadLevel(0, bgra_.data(), width_ * 4);
        uploaded_ = true;
    }
    setCopyStates(device);
    device.setTexture(0, texture_.get());
    device.setTexture(1, nullptr);
    device.setVertexShader(kQuadVertexFormat);
    // Pixel centres are at whole coordinates: the quad's edges half a pixel out.
    const float left = -0.5f, top = -0.5f, right = float(width_) - 0.5f, bottom = float(height_) - 0.5f;
    // At 640 wide the quad runs from -0.5 to 639.5, so pixel 0 samples u = 0.5/640, the centre of
    // texel 0.
    const QuadVertex quad[4] = {
        {left, top, 0.0f, 1.0f, 0.0f, 0.0f},
        {right, top, 0.0f, 1.0f, 1.0f, 0.0f},
        {right, bottom, 0.0f, 1.0f, 1.0f, 1.0f},
        {left, bottom, 0.0f, 1.0f, 0.0f, 1.0f},
    };
    device.drawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, quad, sizeof(QuadVertex));
    // Unbound so that stage 0 no longer refers to a texture that take or releaseTexture may
    // destroy.
    device.setTexture(0, nullptr);
}

void LastFrame::releaseTexture() {
    texture_.reset();
    // Must fall with the texture, or draw would skip filling the next one.
    uploaded_ = false;
}

}  // namespace live
