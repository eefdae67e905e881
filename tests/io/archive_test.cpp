// Archive extraction on archives written here with minizip's own writer:
// whole members, letter case, and every damaged-member message.
#include "io/archive.h"

#include <gtest/gtest.h>

#include <cstring>

#include "io/file_reader.h"
#include "io_fixture.h"

namespace {

using iotest::IoTest;
using iotest::Method;
using iotest::raisedText;
using iotest::ZipWriter;

// Checks extraction from start to end: a ZipWriter builds an archive, io::Archive opens it, and
// extract hands back an owned block with its length in the size argument, which bytesOf turns into
// a string to compare. An absent archive or member is answered with false or null. A damaged
// member raises an error instead, and those cases go through a FileReader so that the message and
// the reader's state afterwards are checked together.
std::string bytesOf(const std::unique_ptr<std::uint8_t[]>& block, std::int32_t size) {
    return std::string(reinterpret_cast<const char*>(block.get()), static_cast<std::size_t>(size));
}

// Text that compresses, and bytes of every value that do not.
std::string sampleText() {
    std::string text;
    for (int i = 0; i < 400; ++i) text += "while (t < 10000) { s.draw(t); warpper.flip(); }\n";
    return text;
}
// 7919 is odd, so multiplying by it modulo 256 reaches all 256 byte values in each run of 256
// steps: 0, 239, 222 and so on. The zero bytes among them would expose code that treats a member
// as a C string.
std::string everyByte() {
    std::string bytes;
    for (int i = 0; i < 3000; ++i) bytes += static_cast<char>((i * 7919) & 0xFF);
    return bytes;
}

TEST_F(IoTest, ExtractGivesWholeMembersStoredOrDeflated) {
    for (Method method : {Method::Stored, Method::Deflated}) {
        {
            // The writer has a block of its own so that it is destroyed before the archive is
            // opened; a zip's directory stands at the end of the file, after the members.
            ZipWriter writer("data.vkz");
            writer.add("script.txt", sampleText(), method);
            writer.add("noise.bin", everyByte(), method);
        }
        io::Archive archive;
        ASSERT_TRUE(archive.open("data.vkz"));
        // Starts at a value no member can have, so a match below shows that extract set it.
        std::int32_t size = -1;
        auto block = archive.extract("script.txt", size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(bytesOf(block, size), sampleText());
        // Asks in capitals for a member stored in lower case. Assigning to block also frees the
        // first member's bytes.
        block = archive.extract("NOISE.BIN", size);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(bytesOf(block, size), everyByte());
    }
}

// Null is the answer in four states: never opened, after a failed open, open but without that
// member, and closed. The second close must do no harm.
TEST_F(IoTest, ExtractWithoutArchiveOrMemberGivesNull) {
    io::Archive archive;
    std::int32_t size = 0;
    EXPECT_EQ(archive.extract("script.txt", size), nullptr);
    EXPECT_FALSE(archive.open("data.vkz"));  // no such file: not an error
    EXPECT_FALSE(archive.isOpen());
    { ZipWriter writer("data.vkz"); writer.add("a.txt", "a"); }
    ASSERT_TRUE(archive.open("data.vkz"));
    EXPECT_EQ(archive.extract("b.txt", size), nullptr);
    archive.close();
    archive.close();
    EXPECT_EQ(archive.extract("a.txt", size), nullptr);
}

TEST_F(IoTest, FileThatIsNotAnArchiveDoesNotOpen) {
    // A zip signature begins with 'P' and 'K', so 200 times 'P' holds none. The reader is then
    // given the unopened archive and reports the plain not-found message.
    iotest::writeFile(folder_ / "data.vkz", std::string(200, 'P'));
    EXPECT_FALSE(archive_.open("data.vkz"));
    io::FileReader reader;
    EXPECT_EQ(raisedText([&] { reader.open("script.txt", &archive_); }), "Archivo 'script.txt' no encontrado!");
}

// Damaged members written raw: stored bytes, CRC and announced size as given.
struct DamagedCase {
    const char* label;
    std::string stored;
    int method;
    std::uint32_t crc;
    // 64 bits wide because one case announces 3 GiB, more than a signed 32-bit size can hold.
    std::uint64_t announced;
    const char* message;
};

class DamagedMemberTest : public IoTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedMemberTest, RaisesItsMessageAndLeavesTheArchiveUsable) {
    const DamagedCase& c = GetParam();
    {
        ZipWriter writer("data.vkz");
        // The member's name differs in letter case from the one opened below, and the message must
        // show the name as it was asked for.
        writer.addRaw("Scene.vkx", c.stored, c.method, c.crc, c.announced);
        writer.add("good.txt", "still readable");
    }
    ASSERT_TRUE(archive_.open("data.vkz"));
    io::FileReader reader;
    EXPECT_EQ(raisedText([&] { reader.open("scene.VKX", &archive_); }), c.message);
    EXPECT_FALSE(reader.isOpen());
    // The same reader and archive go on to a good member, so the failure may leave neither of them
    // stuck.
    reader.open("good.txt", &archive_);
    char bytes[14] = {};
    EXPECT_EQ(reader.read(bytes, 14), 14);
    EXPECT_EQ(std::string(bytes, 14), "still readable");
}

const std::string kPayload = "0123456789abcdef0123456789abcdef";

// Each case breaks one thing. Flipping a CRC bit keeps the size right; announcing 40 bytes for 32
// stored ones keeps the CRC right. A stream of 0xFF bytes starts with block type 3, which deflate
// reserves, so it fails at once. 3 << 30 is 3221225472, above the signed 32-bit maximum of
// 2147483647, and must fail on memory before its zero CRC matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedMemberTest,
    ::testing::Values(
        DamagedCase{"StoredWrongCrc", kPayload, 0, iotest::crcOf(kPayload) ^ 1, kPayload.size(),
                    "Error de CRC en archivo comprimido 'scene.VKX'."},
        DamagedCase{"DeflatedWrongCrc", iotest::deflateRaw(kPayload), 8, 0x12345678, kPayload.size(),
                    "Error de CRC en archivo comprimido 'scene.VKX'."},
        DamagedCase{"StoredShorterThanAnnounced", kPayload, 0, iotest::crcOf(kPayload), kPayload.size() + 8,
                    "Error descomprimiendo 'scene.VKX'."},
        DamagedCase{"DeflateStreamCutShort", iotest::deflateRaw(sampleText()).substr(0, 40), 8,
                    iotest::crcOf(sampleText()), sampleText().size(), "Error descomprimiendo 'scene.VKX'."},
        DamagedCase{"DeflateStreamGarbage", std::string(64, '\xff'), 8, 0, 4096,
                    "Error descomprimiendo 'scene.VKX'."},
        DamagedCase{"AnnouncedSizeBeyondMemory", kPayload, 0, 0, std::uint64_t{3} << 30,
                    "Error memoria insuficiente"}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// An empty member must differ from a missing one: both have no bytes to give, but only the missing
// one gives null.
TEST_F(IoTest, ZeroByteMemberIsABlockOfNoBytes) {
    { ZipWriter writer("data.vkz"); writer.add("empty.dat", "", Method::Stored); }
    io::Archive archive;
    ASSERT_TRUE(archive.open("data.vkz"));
    std::int32_t size = -1;
    auto block = archive.extract("empty.dat", size);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(IoTest, ReopeningTheArchiveReplacesIt) {
    { ZipWriter writer("one.zip"); writer.add("a.txt", "one"); }
    { ZipWriter writer("two.zip"); writer.add("b.txt", "two"); }
    io::Archive archive;
    ASSERT_TRUE(archive.open("one.zip"));
    // Opened without a close in between: the first archive's members must be gone, not merged with
    // the second's.
    ASSERT_TRUE(archive.open("two.zip"));
    std::int32_t size = 0;
    EXPECT_EQ(archive.extract("a.txt", size), nullptr);
    auto block = archive.extract("b.txt", size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(bytesOf(block, size), "two");
}

}  // namespace
