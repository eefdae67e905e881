// The chunk frame of scene files, read through a ChunkInput from a disk file
// and from an archive member alike.
#include "io/chunk_reader.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>

#include "base/error.h"
#include "io/archive.h"
#include "io/chunk_input.h"
#include "io/file_reader.h"
#include "scene_writer/chunk_writer.h"
#include "support/raised_text.h"

namespace {

using io::chunkId;
using scene_writer::ChunkWriter;

// Writes scene chunks with ChunkWriter, serves the same bytes from a disk file or a deflated
// archive member, and reads them back through the io functions. A chunk is a four-byte id, a
// four-byte content size and the content; openChunk returns the absolute position where the
// content should end, and closeChunk compares that with the position reached. ChunkFileTest does
// the writing and opening, and its derived fixtures choose the source from their parameter before
// any bytes are opened. Positions and messages must be equal for both sources.
enum class Source { Disk, Archive };

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Source; it makes failures name the source in words.
void PrintTo(Source source, std::ostream* out) { *out << (source == Source::Disk ? "disk" : "archive"); }

using test_support::raisedText;

// Each test writes its bytes, then opens them on its own reader from the
// source of the parameter.
class ChunkFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vk_chunk_XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer, and the folder's real name is known only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    // Reader and archive are closed first, so that no file in the folder is still open when it is
    // removed.
    void TearDown() override {
        reader_.close();
        archive_.close();
        std::filesystem::remove_all(folder_);
    }

    // Puts the bytes where source_ says and opens them on reader_. The result of open is checked
    // as well, since it tells the origin: false for the disk, true for the archive. Without that
    // check an archive run could quietly read a disk file.
    void openBytes(const std::vector<std::uint8_t>& bytes) {
        const std::string name = "chunks.vkx";
        if (source_ == Source::Disk) {
            std::string path = (folder_ / name).string();
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
            EXPECT_FALSE(reader_.open(path, &archive_));
        } else {
            std::string zipPath = (folder_ / "data.vkz").string();
            zipFile zip = zipOpen(zipPath.c_str(), APPEND_STATUS_CREATE);
            ASSERT_NE(zip, nullptr);
            zip_fileinfo info{};
            // The last two arguments are the deflate method, 8, and compression level 6; the nulls
            // and zeros leave out extra fields and the comment.
            ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 8, 6), ZIP_OK);
            ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
            zipCloseFileInZip(zip);
            zipClose(zip, nullptr);
            ASSERT_TRUE(archive_.open(zipPath));
            EXPECT_TRUE(reader_.open(name, &archive_));
        }
    }
    void open(const ChunkWriter& writer) { openBytes(writer.bytes()); }
    std::int32_t position() const { return reader_.tell(); }

    Source source_ = Source::Disk;
    std::filesystem::path folder_;
    io::Archive archive_;
    io::FileReader reader_;
    // Built from reader_, so it must be declared after it: members are initialised in declaration
    // order. It is made while the reader is still empty and serves whatever openBytes opens later.
    io::ChunkInput input_{reader_};
};

// The base fixture has no parameter of its own because its two derived classes take different
// types: a bare Source here, a tuple in ChunkIdMessageTest.
class ChunkReaderTest : public ChunkFileTest, public ::testing::WithParamInterface<Source> {
protected:
    void SetUp() override {
        source_ = GetParam();
        ChunkFileTest::SetUp();
    }
};

// The first character is the lowest byte: 'M' 4D, 's' 73, 'h' 68 and the space 20 give 0x2068734D.
// The id can thus be compared with an integer read from the file.
TEST(ChunkIdTest, IsTheFourCharactersAsALittleEndianWord) {
    EXPECT_EQ(chunkId("Msh "), 0x2068734Du);
    EXPECT_EQ(chunkId("vkix"), 0x78696B76u);
}

TEST_P(ChunkReaderTest, ChunkOfSizeZeroEndsRightAfterItsSizeField) {
    ChunkWriter writer;
    writer.writeInt32(77);  // something before, so the end is an absolute position
    writer.openChunk("Flt ");
    writer.closeChunk();
    open(writer);
    io::readInt32(input_);
    // Four bytes of integer, four of id and four of size put the end at 12, which is also where
    // the reader stands, so the close has nothing to report.
    const io::ChunkEnd end = io::openChunk(input_, chunkId("Flt "));
    EXPECT_EQ(end, 12);
    EXPECT_EQ(position(), 12);
    EXPECT_EQ(raisedText([&] { io::closeChunk(input_, chunkId("Flt "), end); }), test_support::kNothingRaised);
}

// The outer header ends at 8 and its integer at 12; the inner header ends at 20 and its float at
// 24, the inner end. One more integer brings the outer end to 28. Ends are held by the caller, so
// closing the inner chunk leaves the outer one untouched.
TEST_P(ChunkReaderTest, NestedChunksKeepTheirOwnEnds) {
    ChunkWriter writer;
    writer.openChunk("vkix");
    writer.writeInt32(-4800);
    writer.openChunk("Pos ");
    writer.writeFloat(1.5f);
    writer.closeChunk();
    writer.writeInt32(9);
    writer.closeChunk();
    open(writer);
    const io::ChunkEnd outer = io::openChunk(input_, chunkId("vkix"));
    EXPECT_EQ(outer, 28);
    EXPECT_EQ(io::readInt32(input_), -4800);
    const io::ChunkEnd inner = io::openChunk(input_, chunkId("Pos "));
    EXPECT_EQ(inner, 24);
    EXPECT_EQ(io::readFloat(input_), 1.5f);
    io::closeChunk(input_, chunkId("Pos "), inner);
    EXPECT_EQ(io::readInt32(input_), 9);
    io::closeChunk(input_, chunkId("vkix"), outer);
}

// The content is "wood" with its terminator, 5 bytes, and an integer, 4, so it really ends at 8 +
// 9 = 17. The size claims 13, which puts the end at 21, and the message reports 21 - 17 = 4.
TEST_P(ChunkReaderTest, SizeLargerThanTheContentFailsAtTheCloseWithThePositiveDifference) {
    ChunkWriter writer;
    writer.openChunk("Mtl ");
    writer.writeString("wood");
    writer.writeInt32(1);
    writer.closeChunkWithWrongSize(4);
    writer.writeInt32(0);  // the four bytes the size claims, which belong to what follows
    open(writer);
    const io::ChunkEnd end = io::openChunk(input_, chunkId("Mtl "));
    char name[io::kStringFieldSize];
    io::readString(input_, name, "nombre");
    EXPECT_STREQ(name, "wood");
    io::readInt32(input_);
    // Two spaces stand before the number: one belongs to the id "Mtl ", the other separates it
    // from the difference.
    EXPECT_EQ(raisedText([&] { io::closeChunk(input_, chunkId("Mtl "), end); }),
              "Error en el tamaño de un paquete Mtl  4");
}

// The size says 0, so the end is 8, but reading the integer leaves the position at 12: 8 - 12 =
// -4. The read itself succeeds; only the close notices.
TEST_P(ChunkReaderTest, ReadingPastTheChunkEndGivesANegativeDifference) {
    ChunkWriter writer;
    writer.openChunk("Rot ");
    writer.writeInt32(1);
    writer.closeChunkWithWrongSize(-4);  // claims no content at all
    open(writer);
    const io::ChunkEnd end = io::openChunk(input_, chunkId("Rot "));
    io::readInt32(input_);
    EXPECT_EQ(raisedText([&] { io::closeChunk(input_, chunkId("Rot "), end); }),
              "Error en el tamaño de un paquete Rot  -4");
}

// Five integers are 20 bytes. After one read 16 are left, after two 12. Finding the end must not
// disturb reading, so the integer after takeFileEnd is still the second one, 1.
TEST_P(ChunkReaderTest, BytesLeftCountToTheFileEndAndTakingTheEndKeepsThePosition) {
    ChunkWriter writer;
    for (std::int32_t i = 0; i < 5; ++i) writer.writeInt32(i);
    open(writer);
    io::readInt32(input_);
    EXPECT_EQ(input_.bytesLeft(), 16);
    EXPECT_EQ(position(), 4);
    input_.takeFileEnd();
    EXPECT_EQ(position(), 4);
    EXPECT_EQ(io::readInt32(input_), 1);
    EXPECT_EQ(input_.bytesLeft(), 12);
}

TEST_P(ChunkReaderTest, WrongIdFailsBeforeTheSizeIsRead) {
    ChunkWriter writer;
    writer.openChunk("Pos ");
    writer.closeChunk();
    open(writer);
    // The message names the id found in the file, not the one expected. Position 4 shows that the
    // size field was left unread.
    EXPECT_EQ(raisedText([&] { io::openChunk(input_, chunkId("Rot ")); }),
              "Error en la identificacion de un paquete Pos ");
    EXPECT_EQ(position(), 4);
}

// Ids as the file has them and how the identification message shows them.
struct IdCase {
    const char* label;
    std::vector<std::uint8_t> id;
    const char* message;
};

// The parameter pairs a source with an id, so each message is checked for both sources.
class ChunkIdMessageTest : public ChunkFileTest,
                           public ::testing::WithParamInterface<std::tuple<Source, IdCase>> {
protected:
    void SetUp() override {
        source_ = std::get<0>(GetParam());
        ChunkFileTest::SetUp();
    }
};

TEST_P(ChunkIdMessageTest, ShowsAtMostFourCharactersStoppingAtAZeroByte) {
    const IdCase& c = std::get<1>(GetParam());
    ChunkWriter writer;
    writer.writeBytes(c.id.data(), c.id.size());
    // A size of zero completes the header, so that only the id can be the reason for the failure.
    writer.writeInt32(0);
    open(writer);
    EXPECT_EQ(raisedText([&] { io::openChunk(input_, chunkId("Msh ")); }), c.message);
}

// Combine crosses 2 sources with 4 ids into 8 tests. A zero byte ends the shown id, so {'M', 0,
// 's', 'h'} shows as "M" and a leading zero shows nothing. "msh " fails against "Msh " because ids
// are compared with their letter case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChunkIdMessageTest,
    ::testing::Combine(::testing::Values(Source::Disk, Source::Archive),
                       ::testing::Values(IdCase{"SecondByteZero", {'M', 0, 's', 'h'}, "Error en la identificacion de un paquete M"},
                                         IdCase{"FirstByteZero", {0, 'M', 's', 'h'}, "Error en la identificacion de un paquete "},
                                         IdCase{"FourLetters", {'T', 'r', 'g', 't'}, "Error en la identificacion de un paquete Trgt"},
                                         IdCase{"LetterCase", {'m', 's', 'h', ' '}, "Error en la identificacion de un paquete msh "})),
    [](const auto& testCase) {
        return std::string(std::get<0>(testCase.param) == Source::Disk ? "Disk" : "Archive") + std::get<1>(testCase.param).label;
    });

// The chunk is 12 bytes long; six remain, the id and half of the size. A disk read would give a
// short count here and a memory read -1, and both have to become the same message.
TEST_P(ChunkReaderTest, FileEndingInsideTheSizeFieldIsAReadFailure) {
    ChunkWriter writer;
    writer.openChunk("Msh ");
    writer.writeInt32(5);
    writer.closeChunk();
    writer.truncate(6);
    open(writer);
    EXPECT_EQ(raisedText([&] { io::openChunk(input_, chunkId("Msh ")); }), "Error de lectura o memoria insuficiente.");
}

TEST_P(ChunkReaderTest, FileEndingInsideTheIdIsAReadFailure) {
    ChunkWriter writer;
    // Two of the id's four bytes: this must be reported as a failed read, not as a wrong id.
    writer.writeBytes("Ms", 2);
    open(writer);
    EXPECT_EQ(raisedText([&] { io::openChunk(input_, chunkId("Msh ")); }), "Error de lectura o memoria insuficiente.");
}

// A reader can pass over a chunk it does not know: 8 bytes of header and 100 of content put the
// end at 108. After skipTo the position equals the end, so closeChunk accepts it and "Cam " is
// read from its first byte.
TEST_P(ChunkReaderTest, AnyChunkGivesItsIdAndCanBeSkippedByItsSize) {
    ChunkWriter writer;
    writer.openChunk("Xtra");
    for (int i = 0; i < 25; ++i) writer.writeInt32(i);  // 100 bytes nobody reads
    writer.closeChunk();
    writer.openChunk("Cam ");
    writer.closeChunk();
    open(writer);
    io::ChunkId id = 0;
    const io::ChunkEnd end = io::openAnyChunk(input_, id);
    EXPECT_EQ(id, chunkId("Xtra"));
    EXPECT_EQ(end, 108);
    io::skipTo(input_, end);
    io::closeChunk(input_, id, end);
    const io::ChunkEnd next = io::openChunk(input_, chunkId("Cam "));
    io::closeChunk(input_, chunkId("Cam "), next);
}

// The bytes 01 02 03 80 make 0x80030201, negative as a signed integer because the top bit is set.
// The lengths are given explicitly since the float's bytes begin with zeros.
TEST_P(ChunkReaderTest, FieldsAreLittleEndian) {
    ChunkWriter writer;
    writer.writeBytes("\x01\x02\x03\x80", 4);
    writer.writeBytes("\x00\x00\xc0\xbf", 4);  // -1.5f
    writer.writeBytes("abcdefgh", 8);
    open(writer);
    EXPECT_EQ(io::readInt32(input_), static_cast<std::int32_t>(0x80030201u));
    EXPECT_EQ(io::readFloat(input_), -1.5f);
    // readField fills exactly the bytes asked for and no terminator is expected, hence the string
    // built with a length.
    char field[8];
    io::readField(input_, field, 8);
    EXPECT_EQ(std::string(field, 8), "abcdefgh");
}

TEST_P(ChunkReaderTest, ShortFieldIsAReadFailure) {
    ChunkWriter writer;
    writer.writeBytes("abc", 3);
    open(writer);
    EXPECT_EQ(raisedText([&] { io::readInt32(input_); }), "Error de lectura o memoria insuficiente.");
}

// The longest string and its terminator just fit in the field. One buffer is used for all three,
// so "Box01" after the long name also proves that a terminator was stored; otherwise the old
// letters would follow it.
TEST_P(ChunkReaderTest, StringsFillTheirFieldUpToTheTerminator) {
    const std::string longest(io::kMaxStringLength, 'n');
    ChunkWriter writer;
    writer.writeString("");
    writer.writeString(longest);
    writer.writeString("Box01");
    open(writer);
    char name[io::kStringFieldSize];
    io::readString(input_, name, "nombre");
    EXPECT_STREQ(name, "");
    io::readString(input_, name, "nombre");
    EXPECT_EQ(std::string(name), longest);
    io::readString(input_, name, "nombre");
    EXPECT_STREQ(name, "Box01");
}

// The string is one character too long for the field. The guard lies directly behind the name in
// the struct, so a write past the field would change its letters.
TEST_P(ChunkReaderTest, StringLongerThanItsFieldIsRejectedWithoutOverrun) {
    ChunkWriter writer;
    writer.writeString(std::string(io::kMaxStringLength + 1, 'n'));
    writer.writeString("12345678");
    open(writer);
    struct {
        char name[io::kStringFieldSize];
        char guard[8];
    } fields;
    std::memset(fields.guard, 'g', sizeof fields.guard);
    EXPECT_EQ(raisedText([&] { io::readString(input_, fields.name, "nombre"); }),
              "Error el texto del campo 'nombre' supera los 255 caracteres.");
    EXPECT_EQ(std::string(fields.guard, 8), "gggggggg");

    // A small field: seven characters fit in eight bytes, eight do not.
    reader_.seek(io::kMaxStringLength + 2, io::kSeekStart);
    char small[8];
    // The limit in the message comes from the array passed in: 8 bytes less the terminator leave 7
    // characters.
    EXPECT_EQ(raisedText([&] { io::readString(input_, small, "archivo"); }),
              "Error el texto del campo 'archivo' supera los 7 caracteres.");
}

// Six characters and then the end of the file, with no terminator: what was read so far must not
// pass for a complete name.
TEST_P(ChunkReaderTest, StringCutByTheEndOfTheFileIsAReadFailure) {
    ChunkWriter writer;
    writer.writeBytes("Camera", 6);
    open(writer);
    char name[io::kStringFieldSize];
    EXPECT_EQ(raisedText([&] { io::readString(input_, name, "nombre"); }), "Error de lectura o memoria insuficiente.");
}

INSTANTIATE_TEST_SUITE_P(Sources, ChunkReaderTest, ::testing::Values(Source::Disk, Source::Archive),
                         [](const auto& testCase) { return testCase.param == Source::Disk ? "Disk" : "Archive"; });

}  // namespace
