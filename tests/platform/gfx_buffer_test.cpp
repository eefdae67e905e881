// Vertex and index buffers: indexed triangle lists, updates in place, base
// vertex and start index, non-indexed draws, each layout a mesh's vertices take,
// and vertices from memory as list and fan through the one stream buffer.
#include <cstring>

#include "gfx_fixture.h"

using namespace gfxtest;

namespace {

// Two quads side by side: left vertices 0..3, right 4..7.
const ColorVertex kVertices[8] = {
    {-1, 1, 0.5f, 0xFFFF0000u}, {0, 1, 0.5f, 0xFFFF0000u}, {0, -1, 0.5f, 0xFFFF0000u}, {-1, -1, 0.5f, 0xFFFF0000u},
    {0, 1, 0.5f, 0xFF0000FFu},  {1, 1, 0.5f, 0xFF0000FFu}, {1, -1, 0.5f, 0xFF0000FFu}, {0, -1, 0.5f, 0xFF0000FFu},
};
const std::uint16_t kIndices[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};

class GfxBuffers : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        vb = dev->createVertexBuffer(sizeof kVertices, usage::WriteOnly, ColorVertex::kFvf, Pool::Managed);
        ib = dev->createIndexBuffer(sizeof kIndices, usage::WriteOnly, Format::Index16, Pool::Managed);
        ASSERT_NE(vb, nullptr);
        ASSERT_NE(ib, nullptr);
        fill(vb.get(), kVertices, sizeof kVertices);
        void* p = nullptr;
        ASSERT_EQ(ib->lock(0, 0, &p), result::Ok);
        std::memcpy(p, kIndices, sizeof kIndices);
        ASSERT_EQ(ib->unlock(), result::Ok);
        dev->setVertexShader(ColorVertex::kFvf);
        dev->setStreamSource(0, vb.get(), sizeof(ColorVertex));
        dev->setIndices(ib.get(), 0);
    }

    static void fill(VertexBuffer* buffer, const void* data, std::uint32_t size, std::uint32_t offset = 0) {
        void* p = nullptr;
        ASSERT_EQ(buffer->lock(offset, size, &p), result::Ok);
        std::memcpy(p, data, size);
        ASSERT_EQ(buffer->unlock(), result::Ok);
    }

    std::unique_ptr<VertexBuffer> vb;
    std::unique_ptr<IndexBuffer> ib;
};

void fillWith(VertexBuffer& buffer, const std::vector<std::uint8_t>& bytes) {
    void* p = nullptr;
    ASSERT_EQ(buffer.lock(0, 0, &p), result::Ok);
    std::memcpy(p, bytes.data(), bytes.size());
    ASSERT_EQ(buffer.unlock(), result::Ok);
}

}  // namespace

TEST_F(GfxBuffers, AnIndexedTriangleListDrawsEveryTriangle) {
    ASSERT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 4), result::Ok);
    dev.read();
    EXPECT_EQ(dev.at(10, 10), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(dev.at(10, 50), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(dev.at(50, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(dev.at(50, 50), (Rgba{0, 0, 255, 255}));
}

TEST_F(GfxBuffers, StartIndexAndBaseVertexPickTheTriangles) {
    ASSERT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 6, 2), result::Ok);  // the right quad only
    dev.read();
    EXPECT_EQ(dev.at(10, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dev.at(50, 10), (Rgba{0, 0, 255, 255}));
    // The left quad's indices with base vertex 4 draw the right quad.
    dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
    dev->setIndices(ib.get(), 4);
    ASSERT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), result::Ok);
    dev.read();
    EXPECT_EQ(dev.at(10, 10), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(dev.at(50, 50), (Rgba{0, 0, 255, 255}));
}

TEST_F(GfxBuffers, AnUpdateInPlaceIsDrawnNextTime) {
    dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 4);
    ColorVertex green[4];
    std::memcpy(green, kVertices, sizeof green);
    for (auto& v : green) v.color = 0xFF00FF00u;
    fill(vb.get(), green, sizeof green);
    const unsigned name = vb->glName();
    dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 4);
    dev.read();
    EXPECT_EQ(dev.at(10, 10), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(dev.at(50, 10), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(vb->glName(), name);  // the same buffer
    // A part of the buffer, at an offset.
    ColorVertex yellow = kVertices[5];
    yellow.color = 0xFFFFFF00u;
    fill(vb.get(), &yellow, sizeof yellow, 5 * sizeof(ColorVertex));
    dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 4);
    EXPECT_GT(dev.readAt(62, 1).g, 200);  // near vertex 5, top right
}

TEST_F(GfxBuffers, BadDrawsAreRefusedAndDrawNothing) {
    EXPECT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 5), result::InvalidCall);  // past the end
    EXPECT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 0), result::InvalidCall);
    dev->setIndices(nullptr, 0);
    EXPECT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 1), result::InvalidCall);
    EXPECT_EQ(dev->drawPrimitive(PrimitiveType::TriangleList, 6, 1), result::InvalidCall);  // vertices 6..8
    void* p = nullptr;
    EXPECT_EQ(vb->lock(100, 100, &p), result::InvalidCall);
    EXPECT_EQ(dev.readAt(10, 10), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxBuffers, ANonIndexedDrawFromTheBuffer) {
    // Vertices 4, 5, 6: the right quad's upper triangle.
    ASSERT_EQ(dev->drawPrimitive(PrimitiveType::TriangleList, 4, 1), result::Ok);
    dev.read();
    EXPECT_EQ(dev.at(60, 4), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(dev.at(36, 60), (Rgba{0, 0, 0, 255}));
}

TEST_F(GfxBuffers, BuffersThatGoAwayAreNoLongerBound) {
    std::uint32_t stride = 0;
    EXPECT_EQ(dev->streamSource(0, stride), vb.get());
    EXPECT_EQ(stride, sizeof(ColorVertex));
    ib.reset();
    EXPECT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 8, 0, 4), result::InvalidCall);
    EXPECT_EQ(dev->drawPrimitive(PrimitiveType::TriangleList, 0, 2), result::Ok);
    vb.reset();
    EXPECT_EQ(dev->streamSource(0, stride), nullptr);
    EXPECT_EQ(dev->drawPrimitive(PrimitiveType::TriangleList, 0, 2), result::InvalidCall);
}

TEST_F(GfxTest, ListAndFanFromMemoryDrawTheSameQuad) {
    const std::uint32_t c = 0xFF00FF00u;
    const ColorVertex list[6] = {{-0.5f, 0.5f, 0.5f, c}, {0.5f, 0.5f, 0.5f, c}, {0.5f, -0.5f, 0.5f, c},
                                 {-0.5f, 0.5f, 0.5f, c}, {0.5f, -0.5f, 0.5f, c}, {-0.5f, -0.5f, 0.5f, c}};
    const ColorVertex fan[4] = {{0.5f, 0.5f, 0.5f, c}, {-0.5f, 0.5f, 0.5f, c}, {-0.5f, -0.5f, 0.5f, c}, {0.5f, -0.5f, 0.5f, c}};
    std::vector<std::uint8_t> pictures[2];
    dev->setVertexShader(ColorVertex::kFvf);
    const struct {
        PrimitiveType type;
        const ColorVertex* v;
    } draws[2] = {{PrimitiveType::TriangleList, list}, {PrimitiveType::TriangleFan, fan}};
    for (int i = 0; i < 2; ++i) {
        dev->clear(0, nullptr, clearflag::Target, 0xFF000000u, 1, 0);
        ASSERT_EQ(dev->drawPrimitiveUP(draws[i].type, 2, draws[i].v, sizeof(ColorVertex)), result::Ok);
        dev.read();
        pictures[i] = dev.pixels;
    }
    EXPECT_EQ(dev.at(32, 32), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(dev.at(16, 16), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(dev.at(15, 16), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pictures[0], pictures[1]);
    std::uint32_t stride = 1;
    EXPECT_EQ(dev->streamSource(0, stride), nullptr);  // drawing from memory unsets the stream
}

TEST_F(GfxTest, ManyDrawsFromMemoryWrapTheStreamAndOnesLargerThanItAreRefused) {
    // 40 draws of 60 KB each pass the end of the 1 MB stream twice; each is drawn
    // whole: draw i fills column i (two triangles, the rest degenerate).
    dev->setVertexShader(ScreenVertex::kFvf);
    std::vector<ScreenVertex> v(3000);
    for (int i = 0; i < 40; ++i) {
        const float x = float(i);
        const std::uint32_t c = argb(255, i * 5, 255, 0);
        for (auto& p : v) p = {x, 0, 0.5f, 1, c};
        v[0] = {x, 0, 0.5f, 1, c};
        v[1] = {x + 1, 0, 0.5f, 1, c};
        v[2] = {x + 1, 64, 0.5f, 1, c};
        v[3] = {x, 0, 0.5f, 1, c};
        v[4] = {x + 1, 64, 0.5f, 1, c};
        v[5] = {x, 64, 0.5f, 1, c};
        ASSERT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleList, 1000, v.data(), sizeof v[0]), result::Ok);
    }
    dev.read();
    for (int i = 0; i < 40; ++i) EXPECT_EQ(dev.at(i, 32), (Rgba{i * 5, 255, 0, 255})) << "column " << i;
    EXPECT_EQ(dev.at(40, 32), (Rgba{0, 0, 0, 255}));
    // One draw larger than the whole stream buffer, its last triangle the only one with an area.
    std::vector<ScreenVertex> many(3 * 30000, ScreenVertex{0, 0, 0.5f, 1, 0xFF0000FFu});
    many[many.size() - 2] = {64, 10, 0.5f, 1, 0xFF0000FFu};
    many[many.size() - 1] = {0, 64, 0.5f, 1, 0xFF0000FFu};
    many[many.size() - 3] = {0, 10, 0.5f, 1, 0xFF0000FFu};
    EXPECT_EQ(dev->drawPrimitiveUP(PrimitiveType::TriangleList, 30000, many.data(), sizeof(ScreenVertex)),
              result::InvalidCall);
    EXPECT_EQ(dev.readAt(50, 20), (Rgba{0, 0, 0, 255}));  // inside the refused triangle, right of the columns
}

// A mesh's vertices: a position, then a normal, a colour and one coordinate set
// where the mesh has them. Lit by a light facing the quad, over an emissive
// grey: the lit colour is the vertex colour (else the material's grey) plus the
// emissive one where there is a normal, the emissive one alone where not. The
// texture's right texel is white and its left one (255, 128, 0): coordinates
// at u 0.75 pick the right one, none at all read u 0, the left one.
TEST_F(GfxTest, EachMeshVertexLayoutFromABufferReadsItsParts) {
    constexpr int kEmissive = 64, kMaterial = 128;
    const Rgba vertexColour{128, 64, 32, 255}, leftTexel{255, 128, 0, 255};
    lightScene(*dev);
    dev->setRenderState(RenderState::Ambient, 0);
    Material m;
    m.diffuse = {kMaterial / 255.0f, kMaterial / 255.0f, kMaterial / 255.0f, 1};
    m.emissive = {kEmissive / 255.0f, kEmissive / 255.0f, kEmissive / 255.0f, 1};
    dev->setMaterial(m);
    shineWhiteHeadOn(*dev);
    auto texture = makeTexture(*dev, 2, 1, {argb(255, 255, 128, 0), 0xFFFFFFFFu});
    dev->setTexture(0, texture.get());
    dev->setTextureStageState(0, StageState::ColorOp, top::Modulate);
    dev->setTextureStageState(0, StageState::ColorArg1, ta::Texture);
    dev->setTextureStageState(0, StageState::ColorArg2, ta::Diffuse);
    const std::uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
    auto ib = dev->createIndexBuffer(sizeof indices, usage::WriteOnly, Format::Index16, Pool::Managed);
    void* p = nullptr;
    ASSERT_EQ(ib->lock(0, 0, &p), result::Ok);
    std::memcpy(p, indices, sizeof indices);
    ib->unlock();
    const float corners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (std::uint32_t parts = 0; parts < 8; ++parts) {
        const bool normal = parts & 1, colour = parts & 2, tex = parts & 4;
        const std::uint32_t code = fvf::Xyz | (normal ? fvf::Normal : 0) | (colour ? fvf::Diffuse : 0) |
                                   (tex ? fvf::Tex1 : 0);
        std::vector<std::uint8_t> bytes;
        auto put = [&bytes](const void* data, std::size_t size) {
            const auto* b = static_cast<const std::uint8_t*>(data);
            bytes.insert(bytes.end(), b, b + size);
        };
        for (const auto& c : corners) {
            const float position[3] = {c[0], c[1], 0.5f}, towardsTheViewer[3] = {0, 0, -1}, uv[2] = {0.75f, 0.5f};
            const std::uint32_t packed = argb(255, vertexColour.r, vertexColour.g, vertexColour.b);
            put(position, sizeof position);
            if (normal) put(towardsTheViewer, sizeof towardsTheViewer);
            if (colour) put(&packed, sizeof packed);
            if (tex) put(uv, sizeof uv);
        }
        const std::uint32_t stride = std::uint32_t(bytes.size() / 4);
        auto vb = dev->createVertexBuffer(std::uint32_t(bytes.size()), usage::WriteOnly, code, Pool::Managed);
        fillWith(*vb, bytes);
        dev->setVertexShader(code);
        dev->setStreamSource(0, vb.get(), stride);
        dev->setIndices(ib.get(), 0);
        dev->clear(0, nullptr, clearflag::Target | clearflag::ZBuffer, 0xFF000000u, 1, 0);
        ASSERT_EQ(dev->drawIndexedPrimitive(PrimitiveType::TriangleList, 0, 4, 0, 2), result::Ok);
        auto lit = [&](int vertex) { return std::min(255, (normal ? (colour ? vertex : kMaterial) : 0) + kEmissive); };
        const Rgba texel = tex ? Rgba{255, 255, 255, 255} : leftTexel;
        const Rgba want{lit(vertexColour.r) * texel.r / 255, lit(vertexColour.g) * texel.g / 255,
                        lit(vertexColour.b) * texel.b / 255, 255};
        EXPECT_TRUE(near(dev.readAt(32, 32), want, 2))
            << (normal ? "normal " : "") << (colour ? "colour " : "") << (tex ? "coordinates" : "");
    }
}
