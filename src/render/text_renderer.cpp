// The font object on the device: the glyph texture's upload, the state blocks
// text draws with, and the layout of characters into quads.
#include "render/text_renderer.h"

#include "platform/gfx/texture.h"
#include "platform/gfx/vertex_buffer.h"
#include "render/packed_color.h"

namespace render {

namespace gfx = platform::gfx;
using gfx::RenderState;
using gfx::StageState;

namespace {

constexpr std::size_t kMaxFaceName = 79;
constexpr std::uint32_t kBatchTriangleLimit = 294;  // 3 × triangles beyond this fills the buffer

struct ScreenSize {
    float width = 0, height = 0;
};

ScreenSize sizeOf(const DrawableArea& area) {
    return {static_cast<float>(area.width), static_cast<float>(area.height)};
}

}  // namespace

FontTexture::FontTexture(gfx::Device& device, const DrawableArea& area, const char* face, std::uint32_t height,
                         std::uint32_t flags)
    : faceName(std::string(face).substr(0, kMaxFaceName)),
      pointHeight(height),
      styleFlags(flags),
      device_(device),
      area_(area) {
    setTextPos(0, 0);
    setTextColor(kDefaultTextColor);
    setTextScale(kDefaultTextScale, kDefaultTextScale);
}

FontTexture::~FontTexture() {
    releaseBuffers();
    releaseTexture();
}

// --- the glyph texture -------------------------------------------------------------

FontTextureSide fontTextureSideOn(std::uint32_t pointHeight, std::uint32_t maxTextureWidth) {
    const std::uint32_t wanted = fontTextureSize(pointHeight);
    checkFontTextureSize(pointHeight, wanted);
    if (maxTextureWidth >= wanted) return {wanted, 1.0f};
    return {maxTextureWidth, static_cast<float>(maxTextureWidth) / static_cast<float>(wanted)};
}

// The texture is made before the font: a device that refuses it leaves no glyphs.
// A device whose textures are narrower than the size rule asks for gets a
// texture of its limit and a font scaled down with it. A prepared picture of
// another size than the device takes is drawn again here.
gfx::Result FontTexture::buildTexture(std::optional<FontTextureImage> prepared) {
    const std::uint32_t maxWidth = device_.caps().maxTextureWidth;
    const FontTextureSide size = fontTextureSideOn(pointHeight, maxWidth);
    textureWidth = textureHeight = size.side;
    textureScale = size.scale;
    texture_ = device_.createTexture(textureWidth, textureHeight, 0, 0, gfx::Format::A4R4G4B4, gfx::Pool::Managed);
    if (!texture_) return gfx::result::Fail;

    const bool fits = prepared && prepared->textureWidth == textureWidth;
    const auto image = fits ? std::move(prepared) : buildFontTextureImage(faceName, pointHeight, styleFlags, maxWidth);
    if (!image || image->textureWidth != textureWidth || image->levels.size() != texture_->levelCount()) {
        texture_.reset();  // no font: nothing to draw with
        return gfx::result::Fail;
    }
    glyphCoords = image->glyphCoords;
    for (std::uint32_t level = 0; level < texture_->levelCount(); ++level)
        texture_->uploadLevel(level, image->levels[level].data(), image->levelSide(level) * 2);
    return gfx::result::Ok;
}

void FontTexture::releaseTexture() { texture_.reset(); }

// --- buffers and state blocks -------------------------------------------------------

gfx::Result FontTexture::createBuffers() {
    vertexBuffer_ = device_.createVertexBuffer(kTextBufferVertices * kTextVertexBytes,
                                               gfx::usage::WriteOnly | gfx::usage::Dynamic, 0, gfx::Pool::Default);
    if (!vertexBuffer_) return gfx::result::Fail;
    // Both blocks hold the same settings: one keeps what the device had, the other what text needs.
    for (gfx::StateBlockHandle* block : {&savedStateBlock, &drawStateBlock}) {
        device_.beginStateBlock();
        recordDrawStates();
        device_.endStateBlock(*block);
    }
    return gfx::result::Ok;
}

// Alpha-blended vertex colour with the glyph's alpha, no depth, no culling of
// the quads' winding, linear filtering over the mip levels, stage 1 off.
void FontTexture::recordDrawStates() {
    device_.setTexture(0, texture_.get());
    const std::pair<RenderState, std::uint32_t> renderStates[] = {
        {RenderState::AlphaBlendEnable, 1},
        {RenderState::SrcBlend, gfx::blend::SrcAlpha},
        {RenderState::DestBlend, gfx::blend::InvSrcAlpha},
        {RenderState::AlphaTestEnable, 0},
        {RenderState::FillMode, gfx::fill::Solid},
        {RenderState::CullMode, gfx::cull::CounterClockwise},
        {RenderState::ZEnable, gfx::zbuffer::False},
        {RenderState::StencilEnable, 0},
        {RenderState::Clipping, 1},
        {RenderState::EdgeAntialias, 0},
        {RenderState::ClipPlaneEnable, 0},
        {RenderState::VertexBlend, 0},  // disabled
        {RenderState::IndexedVertexBlendEnable, 0},
        {RenderState::FogEnable, 0},
    };
    for (auto [state, value] : renderStates) device_.setRenderState(state, value);
    const std::pair<StageState, std::uint32_t> stage0[] = {
        {StageState::ColorOp, gfx::top::SelectArg2},
        {StageState::ColorArg1, gfx::ta::Texture},
        {StageState::ColorArg2, gfx::ta::Diffuse},
        {StageState::AlphaOp, gfx::top::Modulate},
        {StageState::AlphaArg1, gfx::ta::Texture},
        {StageState::AlphaArg2, gfx::ta::Diffuse},
        {StageState::MinFilter, gfx::texf::Linear},
        {StageState::MagFilter, gfx::texf::Linear},
        {StageState::MipFilter, gfx::texf::Linear},
        {StageState::TexCoordIndex, 0},
        {StageState::TextureTransformFlags, gfx::ttff::Disable},
    };
    for (auto [state, value] : stage0) device_.setTextureStageState(0, state, value);
    device_.setTextureStageState(1, StageState::ColorOp, gfx::top::Disable);
    device_.setTextureStageState(1, StageState::AlphaOp, gfx::top::Disable);
}

void FontTexture::releaseBuffers() {
    vertexBuffer_.reset();
    if (savedStateBlock != 0) device_.deleteStateBlock(savedStateBlock);
    if (drawStateBlock != 0) device_.deleteStateBlock(drawStateBlock);
    savedStateBlock = drawStateBlock = 0;
}

// --- text state ---------------------------------------------------------------------

void FontTexture::setTextPos(float x, float y) {
    const ScreenSize screen = sizeOf(area_);
    cursorX = lineStartX = screen.width * x;
    cursorY = screen.height * y;
}

void FontTexture::setTextColor(float r, float g, float b, float a) { textColor = packColor(r, g, b, a); }

void FontTexture::setTextScale(float sx, float sy) {
    scaleX = sx;
    scaleY = sy;
}

// --- drawing ------------------------------------------------------------------------

gfx::Result FontTexture::drawText(const char* text) {
    Pen pen{cursorX, cursorY};
    const gfx::Result result = drawRun(pen, lineStartX, scaleX, scaleY, textColor, kPrintfDepth, text);
    cursorX = pen.x;
    cursorY = pen.y;
    return result;
}

gfx::Result FontTexture::drawTextAt(float x, float y, float z, float sx, float sy, std::uint32_t color,
                                    const char* text) {
    const ScreenSize screen = sizeOf(area_);
    Pen pen{screen.width * x, screen.height * y};
    return drawRun(pen, pen.x, sx, sy, color, z, text);
}

void FontTexture::flushBatch(std::uint32_t triangles) {
    vertexBuffer_->unlock();
    device_.drawPrimitive(gfx::PrimitiveType::TriangleList, 0, triangles);
}

// Glyph sizes follow the cell's texels scaled so that the cell's height becomes
// H × sy on the screen (and its width H × sx per cell height). Vertices sit half
// a pixel up and left so that texel centres land on pixel centres. Characters
// outside 32..126 other than the newline are skipped without moving the pen.
// Without a texture or buffer nothing is drawn.
gfx::Result FontTexture::drawRun(Pen& pen, float lineStart, float sx, float sy, std::uint32_t color, float z,
                                 const char* text) {
    if (!texture_ || !vertexBuffer_) return gfx::result::Fail;
    const ScreenSize screen = sizeOf(area_);
    device_.captureStateBlock(savedStateBlock);
    device_.applyStateBlock(drawStateBlock);
    device_.setVertexShader(kTextVertexFormat);
    device_.setStreamSource(0, vertexBuffer_.get(), kTextVertexBytes);

    const GlyphCoords& space = coordsOf(' ');
    const float line = (space.tv2 - space.tv1) * static_cast<float>(textureHeight);
    const float widthFactor = screen.height * sx / line, heightFactor = screen.height * sy / line;

    void* locked = nullptr;
    vertexBuffer_->lock(0, 0, &locked, gfx::lockflag::Discard);
    TextVertex* vertices = static_cast<TextVertex*>(locked);
    std::uint32_t triangles = 0;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        if (*c == '\n') {
            pen.x = lineStart;
            pen.y += screen.height * sy;
            continue;
        }
        if (*c < kFirstGlyph || *c > kLastGlyph) continue;
        const GlyphCoords& g = coordsOf(*c);
        const float w = (g.tu2 - g.tu1) * static_cast<float>(textureWidth) * widthFactor;
        const float h = (g.tv2 - g.tv1) * static_cast<float>(textureHeight) * heightFactor;
        const float left = pen.x - 0.5f, top = pen.y - 0.5f, right = pen.x + w - 0.5f, bottom = pen.y + h - 0.5f;
        TextVertex* v = vertices + triangles * 3;
        v[0] = {left, bottom, z, 1.0f, color, g.tu1, g.tv2};
        v[1] = {left, top, z, 1.0f, color, g.tu1, g.tv1};
        v[2] = {right, bottom, z, 1.0f, color, g.tu2, g.tv2};
        v[3] = {right, top, z, 1.0f, color, g.tu2, g.tv1};
        v[4] = {right, bottom, z, 1.0f, color, g.tu2, g.tv2};
        v[5] = {left, top, z, 1.0f, color, g.tu1, g.tv1};
        triangles += 2;
        if (3 * triangles > kBatchTriangleLimit) {
            flushBatch(triangles);
            vertexBuffer_->lock(0, 0, &locked, gfx::lockflag::Discard);
            vertices = static_cast<TextVertex*>(locked);
            triangles = 0;
        }
        pen.x += w;
    }
    vertexBuffer_->unlock();
    if (triangles > 0) device_.drawPrimitive(gfx::PrimitiveType::TriangleList, 0, triangles);
    device_.applyStateBlock(savedStateBlock);
    return gfx::result::Ok;
}

}  // namespace render
