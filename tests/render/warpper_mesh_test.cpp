// WarpperMesh: the lists, their states and the layout, then upload, drawing,
// the buffers a later commit needs and the reset cycle, on the real device.
#include <gtest/gtest.h>

#include "platform/gfx/device.h"
#include "platform/gfx/index_buffer.h"
#include "platform/gfx/vertex_buffer.h"
#include "render/render_messages.h"
#include "render/warpper.h"
#include "render_fixture.h"

using namespace rendertest;
using namespace render;

// These tests mostly look at the lists in memory, but a mesh is made by the show's resources, so
// even they need an open show.
class MeshLists : public ::testing::Test {
protected:
    void SetUp() override { show = openShow(64, 48); }
    std::unique_ptr<Warpper> show;
};

TEST_F(MeshLists, SettersGrowTheListsAndMarkThemChanged) {
    auto mesh = show->parts().resources().createMesh();
    EXPECT_EQ(mesh->positionState, kListNeverSet);
    // Writing at 15 into an empty list makes it 16 long, the highest position plus one, and leaves
    // room for 30.
    mesh->setPosition(15, 1, 2, 3);
    EXPECT_EQ(mesh->positions.capacity(), 30);
    EXPECT_EQ(mesh->vertexCount(), 16);
    EXPECT_EQ(mesh->positionState, kListChanged);
    EXPECT_EQ(mesh->positions.at(15).y, 2.0f);
    mesh->setNormal(0, 0, 0, 1);
    mesh->setColor(1, 0x80FF0000);
    mesh->setTexCoord(2, 0.5f, 0.25f);
    // The first index written is number 3, so the list counts 4 although 0 to 2 were not set.
    mesh->setIndex(3, 7);
    EXPECT_EQ(mesh->normalState, kListChanged);
    EXPECT_EQ(mesh->colorState, kListChanged);
    EXPECT_EQ(mesh->texCoordState, kListChanged);
    EXPECT_EQ(mesh->indexState, kListChanged);
    EXPECT_EQ(mesh->colors.at(1), 0x80FF0000u);
    EXPECT_EQ(mesh->texCoords.at(2).u, 0.5f);
    EXPECT_EQ(mesh->indexCount(), 4);
    EXPECT_EQ(mesh->indices.at(3), 7);
}

TEST_F(MeshLists, ANegativePositionIsRefused) {
    auto mesh = show->parts().resources().createMesh();
    // Each setter has to refuse a negative position itself, before it grows its list; all five
    // raise the same text.
    const std::function<void()> setters[] = {
        [&] { mesh->setIndex(-1, 0); },       [&] { mesh->setPosition(-1, 0, 0, 0); },
        [&] { mesh->setNormal(-2, 0, 0, 0); }, [&] { mesh->setColor(-1, 0); },
        [&] { mesh->setTexCoord(-5, 0, 0); },
    };
    for (const auto& set : setters) EXPECT_EQ(raisedText(set), "Error intentando acceder a un indice negativo.");
}

TEST_F(MeshLists, OnlyListsAsLongAsThePositionsTakePart) {
    struct Case {
        int normals, colors, coords;
        std::uint32_t format;
        int stride;
    };
    // Each part adds its bit and its bytes: position 0x002 and 12, normal 0x010 and 12, colour
    // 0x040 and 4, texture coordinates 0x100 and 8. All together give 0x152 and 36. A list takes
    // part only with exactly as many entries as there are positions: with 4 positions, 5 normals
    // are left out just as 3 colours are, which gives 0x102 and 20.
    const Case cases[] = {
        {0, 0, 0, 0x002, 12}, {4, 0, 0, 0x012, 24}, {0, 4, 0, 0x042, 16},
        {0, 0, 4, 0x102, 20}, {2, 0, 4, 0x102, 20}, {4, 4, 4, 0x152, 36},
        {5, 3, 4, 0x102, 20},
    };
    for (const Case& c : cases) {
        auto mesh = show->parts().resources().createMesh();
        for (int i = 0; i < 4; ++i) mesh->setPosition(i, 0, 0, 0);
        for (int i = 0; i < c.normals; ++i) mesh->setNormal(i, 0, 0, 1);
        for (int i = 0; i < c.colors; ++i) mesh->setColor(i, 0);
        for (int i = 0; i < c.coords; ++i) mesh->setTexCoord(i, 0, 0);
        EXPECT_EQ(mesh->currentVertexFormat(), c.format) << c.normals << c.colors << c.coords;
        // The stride follows from the format alone, so no mesh is needed to ask for it.
        EXPECT_EQ(WarpperMesh::strideOf(c.format), c.stride);
    }
}

TEST_F(MeshLists, ACommitWithoutVerticesIsRefused) {
    auto mesh = show->parts().resources().createMesh();
    // A normal alone gives no vertex, because only positions count as vertices.
    mesh->setNormal(0, 0, 0, 1);
    EXPECT_EQ(raisedText([&] { mesh->commit(); }), kNoVerticesMessage);
    auto onlyIndices = show->parts().resources().createMesh();
    onlyIndices->setIndex(0, 0);
    // commit raises an error without vertices, but render returns quietly, so a mesh that is still
    // empty may stay in a drawing loop.
    EXPECT_EQ(raisedText([&] { onlyIndices->render(); }), test_support::kNothingRaised);
}

TEST_F(MeshLists, TheDeviceListForgetsAMeshThatGoesAway) {
    auto first = show->parts().resources().createMesh();
    auto second = show->parts().resources().createMesh();
    EXPECT_EQ(first->listIndex, 0);
    EXPECT_EQ(second->listIndex, 1);
    EXPECT_EQ(show->parts().resources().meshes().count(), 2);
    first.reset();
    // The place is emptied and not removed. Closing the gap would shift the second mesh to 0 while
    // its listIndex still says 1.
    EXPECT_EQ(show->parts().resources().meshes().at(0), nullptr);
    EXPECT_EQ(show->parts().resources().meshes().at(1), second.get());
    // The reset passes skip the empty place.
    show->parts().resources().releaseAll();
    show->parts().resources().rebuildAll();
    // The empty place still counts, so the count is the length of the list and not the number of
    // living meshes.
    EXPECT_EQ(show->parts().resources().meshes().count(), 2);
}

TEST_F(MeshLists, AMeshMayOutliveItsDevice) {
    auto mesh = show->parts().resources().createMesh();
    mesh->setPosition(0, 1, 2, 3);
    // Destroys the show and its device while the mesh lives on. The lists belong to the mesh, so
    // they can still grow afterwards, and render has to notice that there is no device.
    show.reset();
    mesh->setPosition(1, 4, 5, 6);
    EXPECT_EQ(raisedText([&] { mesh->render(); }), test_support::kNothingRaised);
}

TEST_F(MeshLists, AMeshOutlivesTheDeviceClosedUnderIt) {
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -1, -1, 1, 1, 0xFFFFFFFF);
    mesh->commit();
    // Makes sure that there was a buffer, so that the null after closing means it was released.
    ASSERT_NE(mesh->vertexBuffer, nullptr);
    show->loop().closeDevice();  // as the window's closing does
    EXPECT_EQ(mesh->vertexBuffer, nullptr);
    EXPECT_EQ(mesh->indexBuffer, nullptr);
    // A fifth vertex marks the positions as changed, which would normally make render upload them.
    // Without a device it must not try, and the buffer stays null.
    mesh->setPosition(4, 1, 2, 3);
    EXPECT_EQ(raisedText([&] { mesh->render(); }), test_support::kNothingRaised);
    EXPECT_EQ(mesh->vertexBuffer, nullptr);
}

// --- on the device ---------------------------------------------------------------

class MeshOnDevice : public ::testing::Test {
protected:
    void SetUp() override {
        show = openShow(64, 48);
        // In clip space the target runs from -1 to 1 both ways with y upwards, so (-1, 1) is pixel
        // (0, 0) of the 64 by 48 target.
        useClipSpace(*show);
        // With no texture the pixels show the vertex colours unchanged.
        show->parts().states().setTexture(-1);
        show->loop().clear(true, true);
    }
    std::unique_ptr<Warpper> show;
};

TEST_F(MeshOnDevice, UploadMarksTheListsAndBuildsTheBuffers) {
    auto mesh = show->parts().resources().createMesh();
    // The last argument adds texture coordinates, so position, colour and coordinates make the
    // format: 0x002 + 0x040 + 0x100 = 0x142, with 12 + 4 + 8 = 24 bytes a vertex.
    fillQuad(*mesh, -1, -1, 1, 1, 0xFF0000FF, true);
    mesh->commit();
    EXPECT_EQ(mesh->positionState, kListUploaded);
    EXPECT_EQ(mesh->colorState, kListUploaded);
    EXPECT_EQ(mesh->texCoordState, kListUploaded);
    // A list nobody wrote keeps its first state; the upload marks only lists that were set.
    EXPECT_EQ(mesh->normalState, kListNeverSet);
    EXPECT_EQ(mesh->indexState, kListUploaded);
    EXPECT_EQ(mesh->vertexFormat, 0x142u);
    EXPECT_EQ(mesh->stride, 24);
    ASSERT_NE(mesh->vertexBuffer, nullptr);
    ASSERT_NE(mesh->indexBuffer, nullptr);
    EXPECT_EQ(mesh->vertexBuffer->length(), 4u * 24);
    EXPECT_EQ(mesh->vertexBuffer->fvf(), 0x142u);
    EXPECT_EQ(mesh->vertexBuffer->usage(), 0x48u);
    EXPECT_EQ(mesh->vertexBuffer->pool(), platform::gfx::Pool::Managed);
    // Six indices of two bytes each.
    EXPECT_EQ(mesh->indexBuffer->length(), 12u);
    EXPECT_EQ(mesh->indexBuffer->usage(), 0x8u);

    // Only what changed goes up again.
    const auto uploads = show->loop().gfxDevice()->stats().bufferUploads;
    mesh->commit();
    EXPECT_EQ(show->loop().gfxDevice()->stats().bufferUploads, uploads);
    mesh->setColor(0, 0xFF00FF00);
    EXPECT_EQ(mesh->colorState, kListChanged);
    mesh->commit();
    // Vertex data and indices go up separately. One changed colour costs a single upload of the
    // vertices, and the indices stay as they are.
    EXPECT_EQ(show->loop().gfxDevice()->stats().bufferUploads, uploads + 1);
    EXPECT_EQ(mesh->indexState, kListUploaded);
}

TEST_F(MeshOnDevice, RenderDrawsTheTrianglesWithTheirColours) {
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -1, 0, 0, 1, 0xFF20C040);  // the top-left quarter
    // No commit came before: render uploads changed lists itself.
    mesh->render();
    const Pixels p = readBack(*show);
    // The quad covers x 0 to 31 and y 0 to 23. The first two probes lie inside, the third is to
    // its right and the fourth below it.
    EXPECT_EQ(p.rgb(8, 6), 0x20C040u);
    EXPECT_EQ(p.rgb(24, 18), 0x20C040u);
    EXPECT_EQ(p.rgb(40, 6), 0u);
    EXPECT_EQ(p.rgb(8, 30), 0u);
    // The device keeps the vertex format in this place: position and colour, 0x002 + 0x040.
    EXPECT_EQ(show->loop().gfxDevice()->vertexShader(), 0x042u);
}

TEST_F(MeshOnDevice, FiveIndicesDrawOneTriangle) {
    auto mesh = show->parts().resources().createMesh();
    // The corners of the whole target: top-left, top-right, bottom-right, bottom-left.
    const float xs[4] = {-1, 1, 1, -1}, ys[4] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) mesh->setPosition(i, xs[i], ys[i], 0.5f);
    // The first triangle is the lower-left half; the two spare indices would start the upper-right one.
    const std::uint16_t five[5] = {0, 3, 2, 0, 2};
    for (int i = 0; i < 5; ++i) mesh->setIndex(i, five[i]);
    // 5 / 3 is 1 in whole numbers, so three indices are used and the last two are left over.
    mesh->render();
    const Pixels p = readBack(*show);
    EXPECT_EQ(p.rgb(4, 40), 0xFFFFFFu);  // no colours: opaque white
    EXPECT_EQ(p.rgb(60, 4), 0u);
}

TEST_F(MeshOnDevice, FewerThanThreeIndicesDrawNothingAndAStrayIndexIsRefused) {
    auto mesh = show->parts().resources().createMesh();
    // The three points lie on one line, so nothing could be seen; the test goes by the draw
    // counter and the raised text.
    for (int i = 0; i < 3; ++i) mesh->setPosition(i, static_cast<float>(i) - 1, 1, 0.5f);
    // Two indices make 2 / 3 = 0 triangles, which must end before the device is called.
    mesh->setIndex(0, 0);
    mesh->setIndex(1, 1);
    const auto draws = show->loop().gfxDevice()->stats().drawCalls;
    EXPECT_EQ(raisedText([&] { mesh->render(); }), test_support::kNothingRaised);
    EXPECT_EQ(show->loop().gfxDevice()->stats().drawCalls, draws);
    mesh->setIndex(2, 3);  // one past the last vertex
    EXPECT_EQ(raisedText([&] { mesh->render(); }), kDrawMessage);
    // A refused draw does no lasting harm to the mesh: with the index corrected, the next render
    // works.
    mesh->setIndex(2, 2);
    EXPECT_EQ(raisedText([&] { mesh->render(); }), test_support::kNothingRaised);
}

TEST_F(MeshOnDevice, ALaterCommitWithMoreVerticesOrAnotherLayoutMakesNewBuffers) {
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -1, 0, 0, 1, 0xFFFF0000);  // four vertices, six indices
    mesh->commit();
    // Four vertices of 16 bytes, position and colour, make 64.
    const std::uint32_t firstLength = mesh->vertexBuffer->length();
    // A second quad in the bottom-right quarter: vertices 4 to 7, indices 6 to 11.
    const float xs[4] = {0, 1, 1, 0}, ys[4] = {0, 0, -1, -1};
    for (int i = 0; i < 4; ++i) {
        // The colours have to grow along with the positions. With eight positions and four
        // colours, the colours would drop out of the layout.
        mesh->setPosition(4 + i, xs[i], ys[i], 0.5f);
        mesh->setColor(4 + i, 0xFF0000FF);
    }
    // Indices count from the start of the whole buffer, so the second quad's corners are 4 to 7.
    const std::uint16_t more[6] = {4, 7, 6, 4, 6, 5};
    for (int i = 0; i < 6; ++i) mesh->setIndex(6 + i, more[i]);
    mesh->render();
    // Eight vertices no longer fit into 64 bytes, so render made a buffer of 128. The twelve
    // indices take 24 bytes.
    EXPECT_EQ(mesh->vertexBuffer->length(), 2 * firstLength);
    EXPECT_EQ(mesh->indexBuffer->length(), 24u);
    Pixels p = readBack(*show);
    EXPECT_EQ(p.rgb(8, 6), 0xFF0000u);
    EXPECT_EQ(p.rgb(56, 40), 0x0000FFu);

    // Texture coordinates for every vertex change the layout.
    for (int i = 0; i < 8; ++i) mesh->setTexCoord(i, 0, 0);
    mesh->commit();
    // The number of vertices is the same, but each grew from 16 to 24 bytes. The old buffer fits
    // neither in size nor in format, so a new one of 8 * 24 = 192 bytes takes its place.
    EXPECT_EQ(mesh->vertexBuffer->fvf(), 0x142u);
    EXPECT_EQ(mesh->vertexBuffer->length(), 8u * 24);
}

TEST_F(MeshOnDevice, TheResetCycleReleasesAndRebuildsEverything) {
    auto mesh = show->parts().resources().createMesh();
    fillQuad(*mesh, -1, -1, 1, 1, 0xFF808080);
    mesh->setNormal(0, 0, 0, 1);  // a short list: not in the buffer, state kept
    mesh->commit();
    show->parts().resources().releaseAll();
    EXPECT_EQ(mesh->vertexBuffer, nullptr);
    EXPECT_EQ(mesh->indexBuffer, nullptr);
    // Only the positions and the indices are marked as changed. That is enough, because the parts
    // of a vertex lie together in one buffer and go up as a whole, colours included.
    EXPECT_EQ(mesh->positionState, kListChanged);
    EXPECT_EQ(mesh->indexState, kListChanged);
    EXPECT_EQ(mesh->colorState, kListUploaded);
    EXPECT_EQ(mesh->normalState, kListUploaded);  // marked with the rest, though it does not take part
    // The new buffers are filled from the lists the mesh kept in memory, so nobody has to set the
    // data again.
    show->parts().resources().rebuildAll();
    EXPECT_NE(mesh->vertexBuffer, nullptr);
    EXPECT_NE(mesh->indexBuffer, nullptr);
    EXPECT_EQ(mesh->positionState, kListUploaded);
    mesh->render();
    // The picture shows that the colours came back too, although their state never said changed.
    EXPECT_EQ(readBack(*show).rgb(32, 24), 0x808080u);
}
