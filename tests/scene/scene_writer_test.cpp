// The scene writer writes the fields in the order and form the player reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"

namespace {

using namespace scene_writer;

// Puts the bytes together lowest first, so 14 00 00 00 in hex is 20. The shifts are done unsigned,
// which keeps the top byte clear of the sign bit; at() throws if the offset runs past the end.
std::int32_t int32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= std::uint32_t{bytes.at(offset + i)} << (8 * i);
    return static_cast<std::int32_t>(value);
}

float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t bits = int32At(bytes, offset);
    float value;
    // Copies the bit pattern unchanged; a conversion from the integer would give its numeric value
    // instead.
    std::memcpy(&value, &bits, 4);
    return value;
}

TEST(SceneWriter, KeyedTrackWritesOnlyTheAnnouncedParameters) {
    ChunkWriter out;
    KeyParams params;
    params.bias = 0.5f;
    // An extra flag is stored in the key's flags but announces no parameter, so no bytes follow
    // for it.
    params.extraFlags = 1 << 6;
    writeFloatTrack(out, FloatTrack::keyed({{100, 2.0f, params}}));
    std::vector<std::uint8_t> bytes = out.finish();
    // Id and size, then count, time, flags, bias and value: 28 bytes. The size field leaves out
    // the first 8 and so says 20.
    ASSERT_EQ(bytes.size(), 8u + 4 + 4 + 4 + 4 + 4);
    EXPECT_EQ(std::memcmp(bytes.data(), "Flt ", 4), 0);
    EXPECT_EQ(int32At(bytes, 4), 20);
    EXPECT_EQ(int32At(bytes, 8), 1);
    EXPECT_EQ(int32At(bytes, 12), 100);
    // Bit 2 announces the bias. The other parameters keep their defaults, so they have neither a
    // bit nor a value, and the key's value follows the bias directly.
    EXPECT_EQ(int32At(bytes, 16), (1 << 2) | (1 << 6));
    EXPECT_EQ(floatAt(bytes, 20), 0.5f);
    EXPECT_EQ(floatAt(bytes, 24), 2.0f);
}

TEST(SceneWriter, SampledRotationTrackWritesMinusOneStartRateCountAndQuaternions) {
    ChunkWriter out;
    writeRotationTrack(out, RotationTrack::sampledAt(500, 10, {Quat4{1, 0, 0, 0}, Quat4{0, 0, 0, 1}}));
    std::vector<std::uint8_t> bytes = out.finish();
    ASSERT_EQ(bytes.size(), 8u + 16 + 32);
    // -1 stands where a keyed track has its key count, which is how the two forms are told apart.
    EXPECT_EQ(int32At(bytes, 8), -1);
    EXPECT_EQ(int32At(bytes, 12), 500);
    EXPECT_EQ(int32At(bytes, 16), 10);
    EXPECT_EQ(int32At(bytes, 20), 2);
    EXPECT_EQ(floatAt(bytes, 24), 1.0f);
    // Offset 52 is 24 + 16 + 12, the last component of the second quaternion. With the first
    // component of the first one at 24, this pins down the component order as well as the spacing.
    EXPECT_EQ(floatAt(bytes, 52), 1.0f);
}

TEST(SceneWriter, SceneHeaderStoresObjectCountPlusOne) {
    SceneFile scene;
    scene.startTicks = 48;
    scene.endTicks = 4800;
    scene.nodes.push_back(RawNode{{}, "Xyz ", {1, 2, 3}});
    std::vector<std::uint8_t> bytes = sceneBytes(scene);
    EXPECT_EQ(int32At(bytes, 8), 48);
    EXPECT_EQ(int32At(bytes, 12), 4800);
    EXPECT_EQ(int32At(bytes, 16), 2);
    EXPECT_EQ(std::memcmp(bytes.data() + 20, "Xyz ", 4), 0);
    // The size is 12 plus the 3 content bytes, so 15.
    EXPECT_EQ(int32At(bytes, 24), 12 + 3);
    EXPECT_EQ(int32At(bytes, 28), 0);   // object number
    EXPECT_EQ(int32At(bytes, 32), -1);  // no parent
    // The scene's size excludes its own id and size field, 8 bytes.
    EXPECT_EQ(int32At(bytes, 4), static_cast<std::int32_t>(bytes.size()) - 8);
}

// A flat quad whose four corners share one normal: each position gets a normal
// index of its own, since the player's lit build keys vertices by normal index.
TEST(MeshBuilder, SharedNormalGetsOneIndexPerPosition) {
    MeshBuilder builder("quad", MeshLists{.normals = true, .texCoords = true, .colors = true});
    std::int32_t p[4];
    // Bit 0 of i gives x and bit 1 gives y, so the corners are (0,0), (1,0), (0,1) and (1,1).
    for (int i = 0; i < 4; ++i) p[i] = builder.addPosition({float(i & 1), float(i >> 1), 0});
    const Vec3 up{0, 0, 1};
    builder.addFace({p[0], up, {0, 0}}, {p[1], up, {1, 0}}, {p[2], up, {0, 1}});
    // Corners 1 and 2 repeat the first face's position, normal and texture coordinate, so they
    // reuse its indices: 1, 3, 2, with only 3 new.
    builder.addFace({p[1], up, {1, 0}}, {p[3], up, {1, 1}}, {p[2], up, {0, 1}});
    MeshData mesh = builder.build();
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.normals.size(), 4u);
    EXPECT_EQ(mesh.colors.size(), 4u);
    EXPECT_EQ(mesh.texCoords.size(), 4u);
    EXPECT_EQ(mesh.normalIndices, (std::vector<std::uint16_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_EQ(mesh.normalIndices, mesh.positionIndices);
}

// Without normals and colours the position index is the key: one position used
// with two texture coordinates becomes two positions.
TEST(MeshBuilder, UnlitMeshSplitsPositionsByTexCoord) {
    MeshBuilder builder("seam", MeshLists{.normals = false, .texCoords = true});
    std::int32_t a = builder.addPosition({0, 0, 0}), b = builder.addPosition({1, 0, 0}),
                 c = builder.addPosition({0, 1, 0});
    builder.addFace({a, {}, {0, 0}}, {b, {}, {1, 0}}, {c, {}, {0, 1}});
    // Corner a returns with (0.5, 0.5) instead of (0, 0) and becomes new position 3. c and b
    // repeat their earlier coordinates and stay 2 and 1.
    builder.addFace({a, {}, {0.5f, 0.5f}}, {c, {}, {0, 1}}, {b, {}, {1, 0}});
    MeshData mesh = builder.build();
    EXPECT_EQ(mesh.positions.size(), 4u);
    EXPECT_EQ(mesh.positionIndices, (std::vector<std::uint16_t>{0, 1, 2, 3, 2, 1}));
    // Each built position names the added one it came from: 3 is a copy of 0.
    EXPECT_EQ(builder.builtPositionSources(), (std::vector<std::int32_t>{0, 1, 2, 0}));
}

TEST(MeshBuilder, CornerNamingNoPositionRaises) {
    MeshBuilder builder("bad", MeshLists{});
    builder.addPosition({});
    // One position was added, so 0 is the only valid index. The third corner's 1 must raise in
    // addFace, before anything is built.
    EXPECT_THROW(builder.addFace({0}, {0}, {1}), base::RaisedError);
}

}  // namespace
