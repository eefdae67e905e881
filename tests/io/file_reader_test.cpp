// FileReader over its two sources: the disk file found first, else the
// archive member held in memory, with the exact results of read, seek and tell.
#include "io/file_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "io/archive.h"
#include "io_fixture.h"

namespace {

using iotest::IoTest;
using iotest::raisedText;
using iotest::writeFile;

// Pins down how one FileReader behaves over a disk file and over an archive member, above all
// where the two differ. open tries the disk, then the archive, and tells which one served; read,
// seek and tell then work on that source until close or another open replaces it. The disk gives
// short counts and allows positions past the end. Memory reads are all or nothing, and a memory
// seek can answer -1 and still move. Tests use names relative to the fixture's folder.
const std::string kTen = "0123456789";

TEST_F(IoTest, DiskFileIsReadFromTheFirstByte) {
    writeFile(folder_ / "scene.vkx", kTen);
    io::FileReader reader;
    EXPECT_FALSE(reader.open("scene.vkx", &archive_));  // false: the disk had it
    EXPECT_FALSE(reader.isMemory());
    char bytes[4] = {};
    EXPECT_EQ(reader.read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "0123");
    EXPECT_EQ(reader.tell(), 4);
}

// From position 7 of 10 three bytes remain, so a request for 8 gives 3, and the next read gives 0
// rather than -1. A caller must compare the count with what it asked for.
TEST_F(IoTest, DiskReadCrossingTheEndGivesTheShortCount) {
    writeFile(folder_ / "short.bin", kTen);
    io::FileReader reader;
    reader.open("short.bin", &archive_);
    reader.seek(7, io::kSeekStart);
    char bytes[8] = {};
    EXPECT_EQ(reader.read(bytes, 8), 3);
    EXPECT_EQ(std::string(bytes, 3), "789");
    EXPECT_EQ(reader.read(bytes, 1), 0);
}

TEST_F(IoTest, DiskSeekGivesTheResultOfTheStandardLibrary) {
    writeFile(folder_ / "seek.bin", kTen);
    io::FileReader reader;
    reader.open("seek.bin", &archive_);
    // Seeking exactly to the end succeeds on disk, while the same call on a memory block answers
    // -1.
    EXPECT_EQ(reader.seek(0, io::kSeekEnd), 0);
    EXPECT_EQ(reader.tell(), 10);
    EXPECT_EQ(reader.seek(25, io::kSeekStart), 0);  // a disk file may be positioned past its end
    EXPECT_EQ(reader.tell(), 25);
    // A target before the start is refused and the position stays at 25; a memory block would move
    // to 0 instead.
    EXPECT_EQ(reader.seek(-5, io::kSeekStart), -1);
    EXPECT_EQ(reader.tell(), 25);
}

// Four bytes from position 7 would need 11, so the whole read is refused: nothing is copied and
// the position stays. Exactly 3 bytes still fit. At the end, a read of zero bytes succeeds and a
// read of one fails.
TEST_F(IoTest, MemoryReadCrossingTheEndFailsWithoutMoving) {
    openArchive({{"member.bin", kTen}});
    io::FileReader reader;
    EXPECT_TRUE(reader.open("member.bin", &archive_));  // true: it came from the archive
    EXPECT_TRUE(reader.isMemory());
    reader.seek(7, io::kSeekStart);
    // Filled with 'x' so that a partial copy before the failure would show.
    char bytes[8] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(reader.read(bytes, 4), -1);
    EXPECT_EQ(bytes[0], 'x');  // nothing copied
    EXPECT_EQ(reader.tell(), 7);
    EXPECT_EQ(reader.read(bytes, 3), 3);
    EXPECT_EQ(std::string(bytes, 3), "789");
    EXPECT_EQ(reader.tell(), 10);
    EXPECT_EQ(reader.read(bytes, 0), 0);
    EXPECT_EQ(reader.read(bytes, 1), -1);
}

// Memory seeks from a start position of 3 in a block of 10 bytes.
struct MemorySeekCase {
    const char* label;
    std::int32_t offset;
    int whence;
    // What seek answers, apart from the position below: the two have to be checked separately
    // because a seek answering -1 may still have moved.
    std::int32_t result;
    std::int32_t position;
};

class MemorySeekTest : public IoTest, public ::testing::WithParamInterface<MemorySeekCase> {};

TEST_P(MemorySeekTest, MovesAndAnswersAsAMemoryBlockDoes) {
    const MemorySeekCase& c = GetParam();
    openArchive({{"ten.bin", kTen}});
    io::FileReader reader;
    reader.open("ten.bin", &archive_);
    // Starting from 3 rather than 0 lets the relative cases differ from the absolute ones.
    ASSERT_EQ(reader.seek(3, io::kSeekStart), 0);
    EXPECT_EQ(reader.seek(c.offset, c.whence), c.result);
    EXPECT_EQ(reader.tell(), c.position);
}

// The answer is 0 when the target lies in 0 to 9 and -1 otherwise, yet the position moves either
// way. Targets past the end are kept (15 stays 15); targets before the start become 0, as 3 - 4
// does. An origin that is none of the three constants changes nothing and answers 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemorySeekTest,
    ::testing::Values(MemorySeekCase{"EndZero", 0, io::kSeekEnd, -1, 10},
                      MemorySeekCase{"EndMinusOne", -1, io::kSeekEnd, 0, 9},
                      MemorySeekCase{"StartMinusFive", -5, io::kSeekStart, -1, 0},
                      MemorySeekCase{"StartInside", 6, io::kSeekStart, 0, 6},
                      MemorySeekCase{"StartAtSize", 10, io::kSeekStart, -1, 10},
                      MemorySeekCase{"StartPastEnd", 15, io::kSeekStart, -1, 15},
                      MemorySeekCase{"CurrentForward", 2, io::kSeekCurrent, 0, 5},
                      MemorySeekCase{"CurrentBeforeStart", -4, io::kSeekCurrent, -1, 0},
                      MemorySeekCase{"CurrentToStart", -3, io::kSeekCurrent, 0, 0},
                      MemorySeekCase{"UnknownOrigin", 8, 7, 0, 3}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

// Position 12 is past the block's 10 bytes, so even a read of zero bytes fails, unlike at 10. The
// position was really stored: going back 3 gives 9, where the last byte is read.
TEST_F(IoTest, MemoryPositionPastTheEndMakesTheNextReadFail) {
    openArchive({{"ten.bin", kTen}});
    io::FileReader reader;
    reader.open("ten.bin", &archive_);
    EXPECT_EQ(reader.seek(12, io::kSeekStart), -1);
    char byte = 0;
    EXPECT_EQ(reader.read(&byte, 0), -1);
    EXPECT_EQ(reader.read(&byte, 1), -1);
    EXPECT_EQ(reader.seek(-3, io::kSeekCurrent), 0);
    EXPECT_EQ(reader.read(&byte, 1), 1);
    EXPECT_EQ(byte, '9');
}

// With size 0 the end and the start are both position 0. Seeking there answers -1, because no byte
// lies at that position, but the member still opens and a zero-byte read succeeds.
TEST_F(IoTest, ZeroByteMemberOpensAndReadsNothing) {
    openArchive({{"empty.dat", ""}});
    io::FileReader reader;
    EXPECT_TRUE(reader.open("empty.dat", &archive_));
    EXPECT_EQ(reader.seek(0, io::kSeekEnd), -1);
    EXPECT_EQ(reader.tell(), 0);
    char byte = 0;
    EXPECT_EQ(reader.read(&byte, 0), 0);
    EXPECT_EQ(reader.read(&byte, 1), -1);
}

// The two texts differ, so the bytes read show which source served, not just the value open
// returned.
TEST_F(IoTest, DiskIsPreferredToTheArchive) {
    openArchive({{"script.txt", "from the archive"}});
    writeFile(folder_ / "script.txt", "from the disk");
    io::FileReader reader;
    EXPECT_FALSE(reader.open("script.txt", &archive_));
    char bytes[13] = {};
    EXPECT_EQ(reader.read(bytes, 13), 13);
    EXPECT_EQ(std::string(bytes, 13), "from the disk");
}

TEST_F(IoTest, ArchiveLookupIgnoresLetterCaseButTheDiskDoesNot) {
    openArchive({{"Textures/Wood.PNG", "wood"}});
    writeFile(folder_ / "Lower.txt", "disk");
    io::FileReader reader;
    EXPECT_TRUE(reader.open("textures/wood.png", &archive_));
    char bytes[4] = {};
    EXPECT_EQ(reader.read(bytes, 4), 4);
    EXPECT_EQ(std::string(bytes, 4), "wood");
    // The folder has "Lower.txt" and the archive has nothing similar, so neither lookup can match.
    EXPECT_EQ(raisedText([&] { reader.open("LOWER.TXT", &archive_); }), "Archivo 'LOWER.TXT' no encontrado!");
}

// archive_ is passed but was never opened. It must act as if it had no members, leaving the disk
// as the one place to look.
TEST_F(IoTest, WithoutArchiveOnlyDiskFilesAreFound) {
    writeFile(folder_ / "models" / "a.vkx", "disk");
    io::FileReader reader;
    EXPECT_FALSE(reader.open("models/a.vkx", &archive_));
    EXPECT_EQ(raisedText([&] { reader.open("models/b.vkx", &archive_); }), "Archivo 'models/b.vkx' no encontrado!");
    EXPECT_FALSE(reader.isOpen());
}

// The reader holds a good member first: a failed open must drop it, so that later reads cannot
// return the previous file's bytes.
TEST_F(IoTest, NameInNeitherPlaceLeavesTheReaderEmpty) {
    openArchive({{"a.txt", "a"}});
    io::FileReader reader;
    reader.open("a.txt", &archive_);
    EXPECT_EQ(raisedText([&] { reader.open("missing.vkx", &archive_); }), "Archivo 'missing.vkx' no encontrado!");
    EXPECT_FALSE(reader.isOpen());
}

// Only regular files are read from disk: a folder, a named pipe (which would
// block the open) and a device count as absent, so the archive's member of the
// name is read instead, and without one the name is not found.
TEST_F(IoTest, OnlyRegularFilesOnDiskAreFiles) {
    writeFile(folder_ / "plain.txt", "on disk");
    std::filesystem::create_directory(folder_ / "folder");
    ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    // An endless device: reading it as a file would never reach an end. The link is followed and
    // its target judged, so this one is refused while the link to plain.txt counts as a file.
    std::filesystem::create_symlink("/dev/zero", folder_ / "device");
    std::filesystem::create_symlink(folder_ / "plain.txt", folder_ / "link.txt");
    // "link.txt" is in the archive too, so its false result below proves that the disk link was
    // chosen although a member was available.
    openArchive({{"folder", "member"}, {"pipe", "member"}, {"device", "member"}, {"link.txt", "member"}});
    const struct {
        const char* name;
        bool fromArchive;
    } cases[] = {{"plain.txt", false}, {"link.txt", false}, {"folder", true}, {"pipe", true}, {"device", true}};
    for (const auto& c : cases) {
        io::FileReader reader;
        EXPECT_EQ(reader.open(c.name, &archive_), c.fromArchive) << c.name;
    }
    // With the archive closed nothing can stand in for the three names, and they must be reported
    // as not found.
    archive_.close();
    for (const char* name : {"folder", "pipe", "device"}) {
        io::FileReader reader;
        EXPECT_EQ(raisedText([&] { reader.open(name, &archive_); }),
                  std::string("Archivo '") + name + "' no encontrado!");
        EXPECT_FALSE(reader.isOpen()) << name;
    }
}

// An archive that is not a regular file does not open (a pipe would block).
TEST_F(IoTest, ArchiveThatIsAPipeDoesNotOpen) {
    // Opening a pipe for reading waits for a writer, and none exists here, so the test would hang
    // if the kind of file were not checked first.
    ASSERT_EQ(mkfifo((folder_ / "pipe.vkz").c_str(), 0600), 0);
    io::Archive archive;
    EXPECT_FALSE(archive.open((folder_ / "pipe.vkz").string()));
    EXPECT_FALSE(archive.isOpen());
}

// Before any open, each call answers -1 instead of touching a source, and close may be repeated.
TEST_F(IoTest, EmptyReaderAnswersMinusOneAndClosesSafely) {
    io::FileReader reader;
    char byte = 0;
    EXPECT_EQ(reader.read(&byte, 1), -1);
    EXPECT_EQ(reader.seek(0, io::kSeekStart), -1);
    EXPECT_EQ(reader.tell(), -1);
    reader.close();
    reader.close();
    EXPECT_FALSE(reader.isOpen());
}

// A negative count converted to an unsigned size would become huge, so it has to be refused before
// any copy. Both sources answer -1 and keep both the buffer and the position.
TEST_F(IoTest, NegativeCountReadsNothing) {
    writeFile(folder_ / "disk.bin", kTen);
    openArchive({{"memory.bin", kTen}});
    for (const char* name : {"disk.bin", "memory.bin"}) {
        io::FileReader reader;
        reader.open(name, &archive_);
        char byte = 'x';
        EXPECT_EQ(reader.read(&byte, -1), -1) << name;
        EXPECT_EQ(byte, 'x') << name;
        EXPECT_EQ(reader.tell(), 0) << name;
    }
}

TEST_F(IoTest, OpeningAgainReplacesTheSource) {
    writeFile(folder_ / "disk.bin", "DISK");
    openArchive({{"memory.bin", "MEMORY"}});
    io::FileReader reader;
    reader.open("disk.bin", &archive_);
    // Moves away from 0 so that a position carried over to the next source would make the reads
    // below fail.
    reader.seek(2, io::kSeekStart);
    reader.open("memory.bin", &archive_);
    EXPECT_TRUE(reader.isMemory());
    char bytes[6] = {};
    EXPECT_EQ(reader.read(bytes, 6), 6);
    EXPECT_EQ(std::string(bytes, 6), "MEMORY");
    reader.open("disk.bin", &archive_);
    EXPECT_FALSE(reader.isMemory());
    EXPECT_EQ(reader.tell(), 0);
}

// The first member is read to its end, position 10. Carried over, that position would lie past the
// 6 bytes of the second member and its read would answer -1.
TEST_F(IoTest, TwoArchiveFilesInTurnThroughOneReaderStartAtTheirFirstByte) {
    openArchive({{"first.vkx", "FIRST-FILE"}, {"second.vkx", "SECOND"}});
    io::FileReader reader;
    char bytes[10] = {};
    reader.open("first.vkx", &archive_);
    EXPECT_EQ(reader.read(bytes, 10), 10);
    EXPECT_EQ(std::string(bytes, 10), "FIRST-FILE");
    reader.close();
    reader.open("second.vkx", &archive_);
    EXPECT_EQ(reader.tell(), 0);
    EXPECT_EQ(reader.read(bytes, 6), 6);
    EXPECT_EQ(std::string(bytes, 6), "SECOND");
    reader.close();
    EXPECT_FALSE(reader.isOpen());
}

}  // namespace
