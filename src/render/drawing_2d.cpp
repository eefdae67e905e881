// The 2D shapes: a fan of four vertices from memory with the states each shape
// sets before and after it.
#include "render/drawing_2d.h"

#include <cctype>
#include <cstring>

#include "platform/gfx/device.h"
#include "render/lights.h"
#include "render/packed_color.h"
#include "render/render_states.h"

namespace render {

namespace gfx = platform::gfx;
using gfx::RenderState;
using gfx::StageState;

namespace {

struct PlainVertex {
    float x, y, z;
    std::uint32_t color;
};
struct TexturedVertex {
    float x, y, z;
    std::uint32_t color;
    float u, v;
};
static_assert(sizeof(PlainVertex) == 16 && sizeof(TexturedVertex) == 24);

constexpr float kShapeDepth = 0.5f;
constexpr float kSlant = 1.5f;  // D = kSlant × the bar's clip-space height

// The background of drawBar: an opaque blue-grey.
constexpr float kBarBackground[4] = {0.129f, 0.505f, 0.607f, 1.0f};

// Fractions of the viewport to clip space.
float clipX(float x) { return 2 * x - 1; }
float clipY(float y) { return 1 - 2 * y; }

int letterWeight(char c) {
    switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'A': return 10;
    case 'B': return 5;
    case 'C': return 2;
    default: return 0;
    }
}
constexpr float kWeightSum = 17;  // A + B + C: a pattern of A's fills the bar from scale 1.7

// Identity transforms, view first: positions are clip space. The transforms
// part's copies stay as they were.
void identityTransforms(gfx::Device& device) {
    device.setTransform(gfx::TransformType::View, gfx::Matrix::identity());
    device.setTransform(gfx::TransformType::Projection, gfx::Matrix::identity());
    device.setTransform(gfx::TransformType::World, gfx::Matrix::identity());
}

// A forced wireframe does not reach the shapes: they are filled.
void fillSolidWhenForced(const ShapeTarget& target) {
    if (target.states.wireForced()) target.device.setRenderState(RenderState::FillMode, gfx::fill::Solid);
}

// Depth on again, no blending, the script's lighting and forced wireframe back.
void restoreAfterShape(const ShapeTarget& target) {
    gfx::Device& device = target.device;
    device.setRenderState(RenderState::ZEnable, gfx::zbuffer::True);
    device.setRenderState(RenderState::ZWriteEnable, 1);
    device.setRenderState(RenderState::AlphaBlendEnable, 0);
    device.setRenderState(RenderState::Lighting, target.lights.on() ? 1 : 0);
    if (target.states.wireForced()) device.setRenderState(RenderState::FillMode, gfx::fill::Wireframe);
}

// The plain fan in the vertex colour alone, blended when a < 0.95.
void drawPlainFan(const ShapeTarget& target, const PlainVertex (&fan)[4], float a) {
    gfx::Device& device = target.device;
    identityTransforms(device);
    device.setVertexShader(kPlainVertexFormat);
    device.setRenderState(RenderState::Lighting, 0);
    fillSolidWhenForced(target);
    device.setRenderState(RenderState::ZEnable, gfx::zbuffer::False);
    device.setRenderState(RenderState::ZWriteEnable, 0);
    if (a < kOpaqueAlpha) device.setRenderState(RenderState::AlphaBlendEnable, 1);
    device.setRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
    device.setRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    device.setTextureStageState(0, StageState::ColorOp, gfx::top::SelectArg2);
    device.setTextureStageState(0, StageState::AlphaOp, gfx::top::SelectArg2);
    device.drawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, fan, sizeof(PlainVertex));
    restoreAfterShape(target);
}

}  // namespace

void drawRectangle(const ShapeTarget& target, float x1, float y1, float x2, float y2, float r, float g, float b,
                   float a) {
    const float X1 = clipX(x1), Y1 = clipY(y1), X2 = clipX(x2), Y2 = clipY(y2);
    const std::uint32_t color = packColor(r, g, b, a);
    const PlainVertex fan[4] = {{X2, Y1, kShapeDepth, color},
                                {X1, Y1, kShapeDepth, color},
                                {X1, Y2, kShapeDepth, color},
                                {X2, Y2, kShapeDepth, color}};
    drawPlainFan(target, fan, a);
}

void drawSlantedBar(const ShapeTarget& target, float x1, float y1, float x2, float y2, float r, float g, float b,
                    float a) {
    const float X1 = clipX(x1), Y1 = clipY(y1), X2 = clipX(x2), Y2 = clipY(y2);
    const float D = kSlant * (Y1 - Y2);
    const std::uint32_t color = packColor(r, g, b, a);
    const PlainVertex fan[4] = {{X2 - D, Y1, kShapeDepth, color},
                                {X1, Y1, kShapeDepth, color},
                                {X1 + D, Y2, kShapeDepth, color},
                                {X2, Y2, kShapeDepth, color}};
    drawPlainFan(target, fan, a);
}

// Texture times vertex colour, always blended. Lighting is switched off only
// when the script has it on: right after device creation, before any plain
// shape, the device's own lighting is still on and the rectangle draws lit.
void drawTRectangle(const ShapeTarget& target, float x1, float y1, float tu1, float tv1, float x2, float y2,
                    float tu2, float tv2, float r, float g, float b, float a) {
    gfx::Device& device = target.device;
    const float X1 = clipX(x1), Y1 = clipY(y1), X2 = clipX(x2), Y2 = clipY(y2);
    const std::uint32_t color = packColor(r, g, b, a);
    const TexturedVertex fan[4] = {{X2, Y1, kShapeDepth, color, tu2, tv1},
                                   {X1, Y1, kShapeDepth, color, tu1, tv1},
                                   {X1, Y2, kShapeDepth, color, tu1, tv2},
                                   {X2, Y2, kShapeDepth, color, tu2, tv2}};
    identityTransforms(device);
    device.setVertexShader(kTexturedVertexFormat);
    fillSolidWhenForced(target);
    device.setRenderState(RenderState::ZEnable, gfx::zbuffer::False);
    device.setRenderState(RenderState::ZWriteEnable, 0);
    device.setTextureStageState(0, StageState::ColorOp, gfx::top::Modulate);
    device.setTextureStageState(0, StageState::AlphaOp, gfx::top::Modulate);
    device.setRenderState(RenderState::SrcBlend, gfx::blend::SrcAlpha);
    device.setRenderState(RenderState::DestBlend, gfx::blend::InvSrcAlpha);
    device.setRenderState(RenderState::AlphaBlendEnable, 1);
    if (target.lights.on()) device.setRenderState(RenderState::Lighting, 0);
    device.drawPrimitiveUP(gfx::PrimitiveType::TriangleFan, 2, fan, sizeof(TexturedVertex));
    restoreAfterShape(target);
}

// A count of 0 takes no character; a negative one never reaches 0 and takes them all.
float barScore(std::int32_t count, float fraction, const char* pattern) {
    float sum = 0;
    const char* c = pattern;
    for (; count != 0 && *c != 0; ++c, --count) sum += static_cast<float>(letterWeight(*c));
    const float next = *c != 0 ? static_cast<float>(letterWeight(*c)) : 0.0f;
    return sum + fraction * next;
}

std::optional<float> barFill(float score, float scale, const char* pattern) {
    const std::size_t length = std::strlen(pattern);
    if (length == 0) return std::nullopt;
    const float fill = scale * score / (kWeightSum * static_cast<float>(length));
    return fill > 1 ? 1.0f : fill;
}

float drawBar(const ShapeTarget& target, float x1, float y1, float x2, float y2, float r, float g, float b,
              float a, std::int32_t count, float fraction, const char* pattern, float scale) {
    const float score = barScore(count, fraction, pattern);
    const std::optional<float> fill = barFill(score, scale, pattern);
    drawSlantedBar(target, x1, y1, x2, y2, kBarBackground[0], kBarBackground[1], kBarBackground[2],
                   kBarBackground[3]);
    if (fill) drawSlantedBar(target, x1, y1, x1 + (x2 - x1) * *fill, y2, r, g, b, a);
    return score;
}

}  // namespace render
