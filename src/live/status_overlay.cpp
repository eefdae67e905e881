/*
 * Draws the status band and line along the bottom of the back buffer and, when there is an error,
 * a second band with the wrapped message at the top. The show's device state is read first and put
 * back on leaving, so the script's next frame finds its settings as it left them. Bands are
 * measured in pixels and text is placed in fractions, both derived from the same line height,
 * which keeps them together at any resolution.
 */
#include "live/status_overlay.h"

#include <array>
#include <cstring>

#include "platform/gfx/device.h"
#include "platform/gfx/gfx_constants.h"
#include "render/text_renderer.h"

namespace live {

namespace gfx = platform::gfx;

namespace {

constexpr float kLineHeight = 0.04f;     // of the back buffer's height
constexpr float kTextScale = 0.034f;
constexpr float kTextDepth = 0.0f;
constexpr std::uint32_t kBandColor = 0xFF101010;
constexpr std::uint32_t kStatusColor = 0xFFE0E0E0;
constexpr std::uint32_t kErrorColor = 0xFFFFD040;
constexpr std::size_t kErrorLineLength = 64;  // characters a line of the error holds at that scale
constexpr int kErrorLines = 6;
constexpr std::uint32_t kBandVertexFormat = 0x044;  // XYZRHW | DIFFUSE

// Field order must match kBandVertexFormat: the transformed position, then the colour.
struct BandVertex {
    float x, y, z, rhw;
    std::uint32_t color;
};

// Covers the render states drawBand sets; one added there has to be added here, or it leaks into
// the show's drawing.
constexpr std::array kSavedRenderStates = {gfx::RenderState::ZEnable, gfx::RenderState::Lighting,
                                           gfx::RenderState::AlphaBlendEnable, gfx::RenderState::CullMode,
                                           gfx::RenderState::FillMode};
// The same rule holds for the stage states drawBand sets, saved for all stages.
constexpr std::array kSavedStageStates = {gfx::StageState::ColorOp, gfx::StageState::ColorArg1,
                                          gfx::StageState::AlphaOp, gfx::StageState::AlphaArg1};

// What the overlay changes, read before and set back after.
class SavedDeviceState {
public:
    explicit SavedDeviceState(gfx::Device& device) : device_(device) {
        for (std::size_t i = 0; i < kSavedRenderStates.size(); ++i)
            renderStates_[i] = device.renderState(kSavedRenderStates[i]);
        for (std::uint32_t stage = 0; stage < gfx::kStageCount; ++stage) {
            for (std::size_t i = 0; i < kSavedStageStates.size(); ++i)
                stageStates_[stage][i] = device.textureStageState(stage, kSavedStageStates[i]);
            textures_[stage] = device.texture(stage);
        }
        vertexShader_ = device.vertexShader();
        // Also fills stride_, which the destructor needs to bind the stream again.
        stream_ = device.streamSource(0, stride_);
        viewport_ = device.viewport();
    }
    // Runs on every way out of drawStatusOverlay after the save, including the early return
    // without a font.
    ~SavedDeviceState() {
        for (std::size_t i = 0; i < kSavedRenderStates.size(); ++i)
            device_.setRenderState(kSavedRenderStates[i], renderStates_[i]);
        for (std::uint32_t stage = 0; stage < gfx::kStageCount; ++stage) {
            for (std::size_t i = 0; i < kSavedStageStates.size(); ++i)
                device_.setTextureStageState(stage, kSavedStageStates[i], stageStates_[stage][i]);
            device_.setTexture(stage, textures_[stage]);
        }
        device_.setVertexShader(vertexShader_);
        device_.setStreamSource(0, stream_, stride_);
        device_.setViewport(viewport_);
    }
    // A copy would set the saved state back a second time.
    SavedDeviceState(const SavedDeviceState&) = delete;
    SavedDeviceState& operator=(const SavedDeviceState&) = delete;

private:
    gfx::Device& device_;
    std::array<std::uint32_t, kSavedRenderStates.size()> renderStates_{};
    std::array<std::array<std::uint32_t, kSavedStageStates.size()>, gfx::kStageCount> stageStates_{};
    std::array<gfx::Texture*, gfx::kStageCount> textures_{};
    std::uint32_t vertexShader_ = 0;
    gfx::VertexBuffer* stream_ = nullptr;
    std::uint32_t stride_ = 0;
    gfx::Viewport viewport_;
};

// An opaque band across the back buffer from top to bottom (pixels).
void drawBand(gfx::Device& device, float width, float top, float bottom) {
    device.setRenderState(gfx::RenderState::ZEnable, gfx::zbuffer::False);
    device.setRenderState(gfx::RenderState::Lighting, 0);
    device.setRenderState(gfx::RenderState::AlphaBlendEnable, 0);
    device.setRenderState(gfx::RenderState::CullMode, gfx::cull::None);
    device.setRenderState(gfx::RenderState::FillMode, gfx::fill::Solid);
    device.setTextureStageState(0, gfx::StageState::ColorOp, gfx::top::SelectArg1);
    device.setTextureStageState(0, gfx::StageState::ColorArg1, gfx::ta::Diffuse);
    device.setTextureStageState(0, gfx::StageState::AlphaOp, gfx::top::SelectArg1);
    device.setTextureStageState(0, gfx::StageState::AlphaArg1, gfx::ta::Diffuse);
    device.setTextureStageState(1, gfx::StageState::ColorOp, gfx::top::Disable);
    device.setTextureStageState(1, gfx::StageState::AlphaOp, gfx::top::Disable);
    device.setTexture(0, nullptr);
    device.setVertexShader(kBandVertexFormat);
    // Edges lie half a pixel out because pixel centres are at whole coordinates; the band then
    // covers whole columns from 0 to width - 1.
    const float left = -0.5f, right = width - 0.5f;
    const BandVertex band[4] = {{left, top - 0.5f, 0, 1, kBandColor},
                                {right, top - 0.5f, 0, 1, kBandColor},
                                {right, bottom - 0.5f, 0, 1, kBandColor},
                                {left, bottom - 0.5f, 0, 1, kBandColor}};
    device.drawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, band, sizeof(BandVertex));
}

// The error's text in lines of at most kErrorLineLength characters, broken
// at spaces where there are any; at most kErrorLines lines.
int wrapError(const char* error, char (&out)[kErrorLines * (kErrorLineLength + 1) + 1]) {
    // The buffer fits the worst case exactly: 6 lines of 64 characters, each with its newline, and
    // the final zero make 391 bytes. Text left after the sixth line is dropped.
    std::size_t length = std::strlen(error), at = 0, written = 0;
    int lines = 0;
    while (at < length && lines < kErrorLines) {
        std::size_t take = std::min(kErrorLineLength, length - at);
        // Looks for a break only if more text follows; the last piece is taken whole.
        if (at + take < length) {
            // The search starts at the character just past the line, so a word ending exactly at
            // 64 keeps the full line.
            std::size_t space = take;
            while (space > 0 && error[at + space] != ' ') --space;
            // A space in the first half is ignored and the word is cut at 64, which avoids very
            // short lines. With 100 characters and the last usable space at 60, the first line
            // takes 60, the space is skipped and 39 remain.
            if (space > kErrorLineLength / 2) take = space;
        }
        std::memcpy(out + written, error + at, take);
        written += take;
        out[written++] = '\n';
        at += take;
        while (at < length && error[at] == ' ') ++at;
        ++lines;
    }
    out[written] = '\0';
    return lines;
}

}  // namespace

void drawStatusOverlay(gfx::Device& device, render::FontTexture* font, std::uint32_t width, std::uint32_t height,
                       const char* status, const char* error) {
    if (width == 0 || height == 0) return;
    // Has to come before the first state change below, the viewport included.
    const SavedDeviceState saved(device);
    // The show may have left a smaller viewport, which would clip the bands.
    device.setViewport(gfx::Viewport{0, 0, width, height, 0.0f, 1.0f});
    const float h = static_cast<float>(height), w = static_cast<float>(width);
    // At a height of 480 the band runs from 460.8 to 480.
    drawBand(device, w, h * (1.0f - kLineHeight), h);
    char wrapped[kErrorLines * (kErrorLineLength + 1) + 1];
    // wrapped stays unset when there is no error, so it is read only where errorLines is above 0.
    const int errorLines = (error != nullptr && *error != '\0') ? wrapError(error, wrapped) : 0;
    // The extra half line leaves a margin: two lines at a height of 480 give a band of 48 pixels.
    if (errorLines > 0) drawBand(device, w, 0.0f, h * kLineHeight * (static_cast<float>(errorLines) + 0.5f));
    // Without a font the bands are still drawn.
    if (font == nullptr) return;
    // Starts at 0.964, a tenth of a line below the band's top edge at 0.96.
    font->drawTextAt(0.01f, 1.0f - kLineHeight + 0.004f, kTextDepth, kTextScale, kTextScale, kStatusColor, status);
    // A quarter line down, half of the spare half line in the band's height.
    if (errorLines > 0) font->drawTextAt(0.01f, kLineHeight * 0.25f, kTextDepth, kTextScale, kTextScale, kErrorColor, wrapped);
}

}  // namespace live
