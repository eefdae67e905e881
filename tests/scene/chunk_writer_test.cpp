// The test helper that writes chunks: its bytes are the frame the readers expect.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/error.h"
#include "scene_writer/chunk_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ChunkWriter, NestedChunksGetTheirSizesPatchedOnClose) {
    scene_writer::ChunkWriter writer;
    writer.openChunk("vkix");
    writer.writeInt32(-2);
    writer.openChunk("Flt ");
    writer.writeFloat(1.0f);
    writer.closeChunk();
    writer.writeString("ab");
    writer.closeChunk();
    // A size leaves out the chunk's own 8 bytes of id and size. The outer 19 is 4 for the integer,
    // 12 for the whole inner chunk and 3 for "ab" with its closing zero. Numbers are
    // little-endian.
    Bytes expected = {'v', 'k', 'i', 'x', 19, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 'F', 'l', 't', ' ', 4, 0, 0, 0,
                      0x00, 0x00, 0x80, 0x3F, 'a', 'b', 0};
    EXPECT_EQ(writer.finish(), expected);
}

TEST(ChunkWriter, WrongSizeOnPurposeAndShortIds) {
    scene_writer::ChunkWriter writer;
    writer.openChunk("M");
    writer.writeInt32(7);
    writer.closeChunkWithWrongSize(4);
    // The short id is filled up with zeros to four bytes. The size field says 8: the true 4 plus
    // the 4 passed in.
    Bytes expected = {'M', 0, 0, 0, 8, 0, 0, 0, 7, 0, 0, 0};
    EXPECT_EQ(writer.finish(), expected);
    // Six bytes end the data in the middle of the size field.
    writer.truncate(6);
    EXPECT_EQ(writer.size(), 6u);
}

TEST(ChunkWriter, FinishingWithAnOpenChunkOrClosingNoneRaises) {
    scene_writer::ChunkWriter writer;
    EXPECT_THROW(writer.closeChunk(), base::RaisedError);
    writer.openChunk("Msh ");
    EXPECT_THROW(writer.finish(), base::RaisedError);
}

}  // namespace
