// Whole files as the script runner and the texture loader take them in.
#include "io/whole_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "io/file_reader.h"
#include "io_fixture.h"

namespace {

using iotest::IoTest;
using iotest::raisedText;
using iotest::writeFile;

// The explicit length keeps the zero bytes inside; built from the bare literal, the string would
// end after "PNG".
const std::string kBinary("PNG\0\x01\x02 zero bytes inside\0", 24);

TEST_F(IoTest, WholeDiskFileKeepsEveryByteAndEndsWithAZero) {
    writeFile(folder_ / "script.txt", kBinary);
    io::WholeFile file = io::readWholeFile("script.txt", &archive_);
    EXPECT_EQ(file.view(), kBinary);
    // The terminator sits at index size(), outside view(), so text() can be used as a C string
    // without the zero counting as content.
    EXPECT_EQ(file.text()[file.size()], '\0');
}

TEST_F(IoTest, WholeArchiveMemberAndEmptyFiles) {
    openArchive({{"Textures/Rock.png", kBinary}, {"empty.txt", ""}});
    io::WholeFile member = io::readWholeFile("textures/rock.PNG", &archive_);
    EXPECT_EQ(member.view(), kBinary);
    EXPECT_EQ(member.text()[member.size()], '\0');
    io::WholeFile empty = io::readWholeFile("empty.txt", &archive_);
    EXPECT_EQ(empty.view(), "");
    EXPECT_EQ(empty.text()[0], '\0');
    // blank.txt exists on disk only while the archive is open, so this read also shows that a name
    // the archive lacks is still found in the folder.
    writeFile(folder_ / "blank.txt", "");
    io::WholeFile blank = io::readWholeFile("blank.txt", &archive_);
    EXPECT_EQ(blank.view(), "");
    EXPECT_EQ(blank.text()[0], '\0');
}

TEST_F(IoTest, WholeFileLeavesAnOpenReaderWhereItWas) {
    openArchive({{"scene.vkx", "SCENEBYTES"}, {"wood.png", kBinary}});
    io::FileReader sceneFile;
    sceneFile.open("scene.vkx", &archive_);
    // Position 5 is just past "SCENE", so the read after the whole-file call must give "BYTES".
    // Both go through the same archive_, yet the reader has to keep its own position.
    sceneFile.seek(5, io::kSeekStart);
    EXPECT_EQ(io::readWholeFile("wood.png", &archive_).view(), kBinary);
    char bytes[5] = {};
    EXPECT_EQ(sceneFile.read(bytes, 5), 5);
    EXPECT_EQ(std::string(bytes, 5), "BYTES");
}

TEST_F(IoTest, WholeFileMissingOrTooLarge) {
    EXPECT_EQ(raisedText([] { io::readWholeFile("script.txt", nullptr); }), "Archivo 'script.txt' no encontrado!");
    // A sparse file beyond the largest block: refused before anything is allocated.
    { std::ofstream create(folder_ / "huge.bin"); }
    // truncate needs an existing file, hence the empty one made above. The new length is
    // 1073741825 bytes, one more than 1 GiB.
    ASSERT_EQ(truncate((folder_ / "huge.bin").c_str(), (off_t{1} << 30) + 1), 0);
    EXPECT_EQ(raisedText([] { io::readWholeFile("huge.bin", nullptr); }), "Error memoria insuficiente");
}

}  // namespace
