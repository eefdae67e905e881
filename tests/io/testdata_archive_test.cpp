// The archive layer on real zip archives made by other tools: every file of
// the reference tree comes out whole with its CRC, and damaged archives end
// with one of the layer's messages, never a crash.
#include <gtest/gtest.h>
#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "io/archive.h"
#include "io/file_reader.h"
#include "support/test_data.h"
#include "io_fixture.h"

namespace {

using iotest::raisedText;

const std::filesystem::path kZipDir = test_support::testDataPath("zip");

class TestdataArchiveTest : public iotest::IoTest {
protected:
    // The base SetUp comes first because TearDown, which runs even when the guard stops the test,
    // needs previous_ and folder_ filled in. The manifest stands for the whole zip folder, so one
    // guard covers the tests of the derived fixtures too.
    void SetUp() override {
        IoTest::SetUp();
        VK_REQUIRE_TEST_DATA("zip/MANIFEST-made-here.txt");
    }
    // Returns void because ASSERT_TRUE can only be used in a function without a result.
    void openTestArchive(const std::string& file) {
        ASSERT_TRUE(archive_.open((kZipDir / file).string())) << file;
    }
    // The whole file through a reader, as the loaders take it.
    std::string readAll(const std::string& name) {
        io::FileReader reader;
        reader.open(name, &archive_);
        // The size comes from seeking to the end and asking for the position. For an empty member
        // this seek gives -1 and the position stays 0, so the result is an empty string and the
        // read of 0 bytes still matches.
        reader.seek(0, io::kSeekEnd);
        std::string bytes(static_cast<std::size_t>(reader.tell()), '\0');
        reader.seek(0, io::kSeekStart);
        EXPECT_EQ(reader.read(bytes.data(), static_cast<std::int32_t>(bytes.size())),
                  static_cast<std::int32_t>(bytes.size()));
        return bytes;
    }
};

// One row of the manifest: what a member must give after extraction, whichever archive it came
// from.
struct ManifestFile {
    std::string path;
    std::size_t size;
    std::uint32_t crc;
};

// The files (not the folders) of the reference tree.
std::vector<ManifestFile> manifestFiles() {
    std::ifstream in(kZipDir / "MANIFEST-made-here.txt");
    std::string line;
    std::getline(in, line);  // heading
    std::vector<ManifestFile> files;
    // Each row is path, size and CRC separated by white space, so a path may not contain blanks. A
    // size of "-" marks a folder and the row is skipped. For example, "a.txt 12 ff" gives path
    // a.txt, size 12 and CRC 255, as the CRC column is hexadecimal.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string path, size, crc;
        fields >> path >> size >> crc;
        if (path.empty() || size == "-") continue;
        files.push_back({path, std::stoul(size), static_cast<std::uint32_t>(std::stoul(crc, nullptr, 16))});
    }
    return files;
}

// The parameter is the archive's file name, so each test below runs once for every archive in the
// list and expects the same tree from all of them.
class MadeHereArchiveTest : public TestdataArchiveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MadeHereArchiveTest, EveryFileComesOutWholeWithItsCrc) {
    openTestArchive(GetParam());
    std::vector<ManifestFile> files = manifestFiles();
    // Without a fixed count, a missing or shortened manifest would leave the loop with little or
    // nothing to check and the test would still pass.
    ASSERT_EQ(files.size(), 11u);
    for (const ManifestFile& file : files) {
        // Readme.txt differs from README.TXT only in letter case: the lookup
        // ignoring case finds the member that comes first (README.TXT).
        if (file.path == "Readme.txt") continue;
        std::string bytes = readAll(file.path);
        EXPECT_EQ(bytes.size(), file.size) << file.path;
        EXPECT_EQ(iotest::crcOf(bytes), file.crc) << file.path;
    }
}

// The CRC tells which member's bytes came back. "Readme.txt" is the exact name of a later member
// and still has to give README.TXT, so position in the archive wins over an exact match. The last
// two lookups show that folder names are matched without regard to case as well.
TEST_P(MadeHereArchiveTest, NamesDifferingOnlyInLetterCaseFindTheFirstMember) {
    openTestArchive(GetParam());
    const std::uint32_t upperCrc = 0xcc781eba;  // README.TXT, first in the archive
    EXPECT_EQ(iotest::crcOf(readAll("Readme.txt")), upperCrc);
    EXPECT_EQ(iotest::crcOf(readAll("readme.TXT")), upperCrc);
    EXPECT_EQ(iotest::crcOf(readAll("SUB/NOTE.TXT")), 0x6bb633feu);
    EXPECT_EQ(iotest::crcOf(readAll("TEXTURES/BASN2C08.png")), 0xadf6fe36u);
}

// An empty member is present, not missing: open succeeds. Seeking to its end reports -1 all the
// same, so code that uses the reader must not take that result to mean the file is absent.
TEST_P(MadeHereArchiveTest, EmptyMemberOpens) {
    openTestArchive(GetParam());
    io::FileReader reader;
    EXPECT_TRUE(reader.open("empty.dat", &archive_));
    EXPECT_EQ(reader.seek(0, io::kSeekEnd), -1);
    EXPECT_EQ(reader.tell(), 0);
    char byte = 0;
    EXPECT_EQ(reader.read(&byte, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Archives, MadeHereArchiveTest,
                         ::testing::Values("infozip_deflated.zip", "infozip_stored.zip", "infozip_nodirs.zip",
                                           "infozip_streamed.zip", "python_stored.zip", "python_deflated.zip",
                                           "python_zip64.zip", "python_mixed.zip"),
                         [](const auto& testCase) {
                             // Test names may hold only letters, digits and underscores, so the
                             // name is cut at the first dot: "python_zip64.zip" becomes
                             // python_zip64.
                             std::string name = testCase.param;
                             return name.substr(0, name.find('.'));
                         });

// What each named member of a real archive gives: its bytes' size, or the raised text.
struct MemberCase {
    const char* archive;
    const char* member;
    const char* message;  // null: the member reads whole
    // Compared only when message is null; the rows that expect a message carry 0 here.
    std::size_t size;
};

// GoogleTest finds this by argument-dependent lookup and prints "archive:member" for a failing
// case in place of the struct's raw bytes.
void PrintTo(const MemberCase& c, std::ostream* out) { *out << c.archive << ":" << c.member; }

class MemberOutcomeTest : public TestdataArchiveTest, public ::testing::WithParamInterface<MemberCase> {};

TEST_P(MemberOutcomeTest, GivesItsBytesOrItsMessage) {
    const MemberCase& c = GetParam();
    openTestArchive(c.archive);
    if (c.message == nullptr) {
        EXPECT_EQ(readAll(c.member).size(), c.size);
    } else {
        io::FileReader reader;
        // Only open runs inside the lambda, so damage has to be reported at that point, before a
        // caller has read a single byte.
        EXPECT_EQ(raisedText([&] { reader.open(c.member, &archive_); }), c.message);
    }
}

// Cases are named by their index because archives repeat and their names contain characters a test
// name may not have. A row inserted in the middle therefore renames the cases after it: the second
// row is Case1 now and would become Case2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemberOutcomeTest,
    ::testing::Values(
        // inflate completes with wrong bytes here but stops short of the size
        MemberCase{"infozip_deflated_CORRUPT_script_like.zip", "script_like.txt",
                   "Error descomprimiendo 'script_like.txt'.", 0},
        MemberCase{"infozip_deflated_CORRUPT_script_like.zip", "hello.txt", nullptr, 36},
        MemberCase{"libzip_broken.zip", "storedok", nullptr, 10240},
        MemberCase{"libzip_broken.zip", "deflateok", nullptr, 43133},
        MemberCase{"libzip_broken.zip", "storedcrcerror", "Error de CRC en archivo comprimido 'storedcrcerror'.", 0},
        MemberCase{"libzip_broken.zip", "deflatecrcerror", "Error de CRC en archivo comprimido 'deflatecrcerror'.", 0},
        MemberCase{"libzip_broken.zip", "deflatezliberror", "Error descomprimiendo 'deflatezliberror'.", 0},
        MemberCase{"libzip_broken.zip", "cryptok", "Error descomprimiendo 'cryptok'.", 0},
        MemberCase{"libzip_incons-data.zip", "a", "Error de CRC en archivo comprimido 'a'.", 0},
        MemberCase{"libzip_encrypt.zip", "encrypted", "Error de CRC en archivo comprimido 'encrypted'.", 0},
        MemberCase{"libzip_encrypt.zip", "plain", nullptr, 4},
        MemberCase{"libzip_testbzip2.zip", "abac-repeat.txt", "Error descomprimiendo 'abac-repeat.txt'.", 0},
        // a method that cannot be opened counts as an absent member
        MemberCase{"libzip_testfile-lzma.zip", "abac-repeat.txt", "Archivo 'abac-repeat.txt' no encontrado!", 0},
        MemberCase{"libzip_teststored.zip", "abac-repeat.txt", nullptr, 60},
        MemberCase{"libzip_testdeflated.zip", "ABAC-REPEAT.TXT", nullptr, 60},
        MemberCase{"libzip_streamed.zip", "-", nullptr, 2},
        MemberCase{"libzip_zip64.zip", "-", nullptr, 2},
        MemberCase{"libzip_junk-at-start.zip", "testdir/test2", nullptr, 5},
        MemberCase{"libzip_filename_duplicate.zip", "test1", nullptr, 6},
        MemberCase{"libzip_bigzero-zip.zip", "bigzero.zip", nullptr, 4168377},
        MemberCase{"infozip_stdin_streamed_zip64.zip", "-", nullptr, 22000},
        // this minizip reports the forced zip64 sizes as 0xFFFFFFFF
        MemberCase{"infozip_zip64.zip", "hello.txt", "Error memoria insuficiente", 0}),
    [](const auto& testCase) { return "Case" + std::to_string(testCase.index); });

// After a failed open, archive_ can still be passed to a reader, which then finds files on disk
// only. The working folder is fresh and holds no file called "test", so the message for an absent
// file is expected.
TEST_F(TestdataArchiveTest, ArchivesThatCannotBeOpenedLeaveTheDiskOnly) {
    for (const char* file : {"libzip_testfile-truncated.zip", "libzip_incons-eocd-magic-bad.zip",
                             "libzip_incons-cdoffset.zip"}) {
        EXPECT_FALSE(archive_.open((kZipDir / file).string())) << file;
        io::FileReader reader;
        EXPECT_EQ(raisedText([&] { reader.open("test", &archive_); }), "Archivo 'test' no encontrado!") << file;
    }
}

// Every member of every archive in the folder, looked up by its stored name:
// it reads whole or raises one of the layer's texts. Nothing else may happen.
TEST_F(TestdataArchiveTest, NoArchiveMemberEndsOtherwiseThanWholeOrWithAMessage) {
    // Counts the members tried over all archives, for the check at the end.
    int members = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kZipDir)) {
        std::string path = entry.path().string();
        // The names are listed with minizip directly rather than through the archive layer, so the
        // layer under test does not decide what gets tested. Files minizip refuses, such as the
        // text manifest, are skipped; those it accepts must also open as archive_ below.
        unzFile zip = unzOpen(path.c_str());
        if (zip == nullptr) continue;
        std::vector<std::string> names;
        // The walk stops at the first result other than UNZ_OK, which covers both the normal end
        // of the list and a damaged directory entry.
        for (int r = unzGoToFirstFile(zip); r == UNZ_OK; r = unzGoToNextFile(zip)) {
            char name[1024] = {};
            unz_file_info info;
            unzGetCurrentFileInfo(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0);
            names.push_back(name);
        }
        unzClose(zip);
        // The listing handle is closed by now, and a failure here ends the test because the
        // lookups below would have no archive to search.
        ASSERT_TRUE(archive_.open(path));
        for (const std::string& name : names) {
            ++members;
            std::string text = raisedText([&] {
                io::FileReader reader;
                reader.open(name, &archive_);
            });
            // The set is built per member since three of the texts contain its name: a message
            // that names a different member fails as well. kNothingRaised stands for a member that
            // opened without complaint.
            std::set<std::string> allowed = {test_support::kNothingRaised,
                                             "Error memoria insuficiente",
                                             "Archivo '" + name + "' no encontrado!",
                                             "Error descomprimiendo '" + name + "'.",
                                             "Error de CRC en archivo comprimido '" + name + "'."};
            EXPECT_TRUE(allowed.count(text)) << entry.path().filename() << " " << name << ": " << text;
        }
        // The same archive_ object serves every file in the folder, so it is closed before the
        // next one is opened.
        archive_.close();
    }
    // Guards against a pass with nothing tested, for instance when the folder is nearly empty or
    // minizip refuses most of the archives.
    EXPECT_GT(members, 150);
}

}  // namespace
