// vkix pack on hostile and large show folders: links out of the folder and
// names with "..", files beyond the player's limit, a machine short of memory
// or of disk, members beyond the classic zip format's count; and what the
// archive and the tool's report say: each member's date, what was left out,
// the music that stays on disk.
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <utime.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>

#include "io/archive.h"
#include "io/archive_members.h"
#include "io/archive_writer.h"
#include "support/memory_cap.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

struct Member {
    std::uint64_t size = 0;
    std::uint32_t dosDateTime = 0;
};

// Every member of the archive by name, as its directory lists them.
std::map<std::string, Member> membersOf(const fs::path& archive) {
    std::map<std::string, Member> members;
    io::ArchiveMembers walk;
    if (!walk.open(archive.string())) return members;
    while (walk.next()) members[walk.name()] = {walk.size(), walk.dosDateTime()};
    EXPECT_FALSE(walk.damaged()) << archive;
    return members;
}

// A member's bytes as the player reads them.
std::string extracted(const fs::path& archive, const std::string& name) {
    io::Archive reader;
    if (!reader.open(archive.string())) return "(no archive)";
    std::int32_t size = 0;
    const auto block = reader.extract(name, size);
    return block ? std::string(reinterpret_cast<const char*>(block.get()), static_cast<std::size_t>(size)) : "(none)";
}

bool anyPartFileIn(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().rfind("data.vkz.part", 0) == 0) return true;
    return false;
}

class VkixPack : public VkixTest {
protected:
    fs::path show() const { return path("show"); }
    fs::path archive() const { return path("show/data.vkz"); }
    void writeShowFile(const std::string& name, const std::string& text) const {
        fs::create_directories((show() / name).parent_path());
        writeText("show/" + name, text);
    }
    RunResult pack() const { return runVkix({"pack", show().string()}); }
};

TEST_F(VkixPack, LinksOutOfTheFolderAndDotDotNamesAreLeftOutAndNamed) {
    const std::string secret = "outside-secret-bytes";
    writeText("outside-secret.txt", secret);
    fs::create_directories(path("outside-folder"));
    writeText("outside-folder/inner.png", secret);
    writeShowFile("script.txt", "warpper.flip();\n");
    writeShowFile("sub/notes.txt", "notes");
    fs::create_symlink("../outside-secret.txt", show() / "link.txt");
    fs::create_symlink(path("outside-secret.txt"), show() / "absolute.txt");
    fs::create_symlink("../../outside-secret.txt", show() / "sub/deep.txt");
    fs::create_symlink("../outside-folder", show() / "folder");
    fs::create_symlink("sub/notes.txt", show() / "inside.txt");
    // An archive already there (made by any tool) whose names climb out.
    {
        io::ArchiveWriter old;
        ASSERT_TRUE(old.create(archive().string()));
        for (const char* name : {"../escape.txt", "sub/../../escape2.txt", "/etc/absolute.txt", "kept.txt"})
            ASSERT_TRUE(old.add(name, reinterpret_cast<const std::uint8_t*>(secret.data()), secret.size(), 0)) << name;
        ASSERT_TRUE(old.finish());
    }

    const RunResult packed = pack();
    ASSERT_EQ(packed.status, 0) << packed.err;
    std::vector<std::string> names;
    for (const auto& [name, member] : membersOf(archive())) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"inside.txt", "kept.txt", "script.txt", "sub/notes.txt"}));
    EXPECT_EQ(extracted(archive(), "inside.txt"), "notes");
    for (const char* line : {"  link.txt: its real path lies outside the show folder",
                             "  absolute.txt: its real path lies outside the show folder",
                             "  sub/deep.txt: its real path lies outside the show folder",
                             "  folder: its real path lies outside the show folder",
                             "  ../escape.txt (in the archive): a name that is not a plain path inside the show folder",
                             "  sub/../../escape2.txt (in the archive): a name that is not a plain path inside the show folder",
                             "  /etc/absolute.txt (in the archive): a name that is not a plain path inside the show folder"})
        EXPECT_NE(packed.out.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << packed.out;
    EXPECT_NE(packed.out.find("vkix: left out 7 files:\n"), std::string::npos) << packed.out;
}

// Every member carries its file's modification time as a valid MS-DOS date
// (1980-01-00, the date of a zeroed field, is none), kept on a re-pack; the
// report says where the music went.
TEST_F(VkixPack, MembersCarryTheirFilesDatesAndTheMusicIsNamedAsStayingOnDisk) {
    writeShowFile("script.txt", "warpper.flip();\n");
    writeShowFile("music.ogg", "not packed");
    std::tm moment{};
    moment.tm_year = 2021 - 1900;
    moment.tm_mon = 2;  // March
    moment.tm_mday = 4;
    moment.tm_hour = 5;
    moment.tm_min = 6;
    moment.tm_sec = 8;
    moment.tm_isdst = -1;
    const std::time_t when = std::mktime(&moment);
    const utimbuf times{when, when};
    ASSERT_EQ(utime((show() / "script.txt").c_str(), &times), 0);
    // 2021-03-04 05:06:08 in the zip format: years from 1980, months from 1, seconds halved.
    const std::uint32_t expected = (41u << 9 | 3u << 5 | 4u) << 16 | (5u << 11 | 6u << 5 | 4u);

    const RunResult packed = pack();
    ASSERT_EQ(packed.status, 0) << packed.err;
    EXPECT_EQ(membersOf(archive()).at("script.txt").dosDateTime, expected);
    EXPECT_EQ(membersOf(archive()).count("music.ogg"), 0u);
    EXPECT_NE(packed.out.find("vkix: the music stays on disk beside data.vkz, where the player opens it:\n  music.ogg\n"),
              std::string::npos)
        << packed.out;

    fs::remove(show() / "script.txt");
    ASSERT_EQ(pack().status, 0);
    EXPECT_EQ(membersOf(archive()).at("script.txt").dosDateTime, expected) << "kept with its date";
}

// A file is streamed into the archive, never held whole: 400 MiB pack under a
// 160 MiB address space. A file beyond the player's 1 GiB limit for one file
// stays out, named.
TEST_F(VkixPack, LargeFilesAreStreamedAndFilesBeyondThePlayersLimitLeftOut) {
    VK_REQUIRE_UNSANITIZED_BUILD(test_support::kCappedRunSkip);
    writeShowFile("script.txt", "warpper.flip();\n");
    writeShowFile("big.bin", "");
    writeShowFile("huge.bin", "");
    fs::resize_file(show() / "big.bin", 400 * test_support::kMiB);  // sparse: no disk taken
    fs::resize_file(show() / "huge.bin", 1700 * test_support::kMiB);

    const RunResult packed =
        runProgram("prlimit", test_support::cappedArguments(160 * test_support::kMiB, VKIX_BIN, {"pack", show().string()}));
    ASSERT_EQ(packed.status, 0) << packed.err;
    const auto members = membersOf(archive());
    ASSERT_EQ(members.count("big.bin"), 1u);
    EXPECT_EQ(members.at("big.bin").size, 400 * test_support::kMiB);
    EXPECT_EQ(members.count("huge.bin"), 0u);
    EXPECT_NE(packed.out.find("  huge.bin: larger than 1 GiB, more than the player reads of one file\n"), std::string::npos)
        << packed.out;
    EXPECT_FALSE(anyPartFileIn(show()));
}

// A write that fails half-way (here: a cap on the size of any file the tool
// writes) ends the pack with the archive's name and leaves neither the
// archive nor its unfinished file behind.
TEST_F(VkixPack, FailedWriteLeavesNothingBehind) {
    writeShowFile("script.txt", "warpper.flip();\n");
    std::string noise(3 << 20, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    writeShowFile("noise.bin", noise);

    const RunResult packed = runProgram("prlimit", {"--fsize=1048576", VKIX_BIN, "pack", show().string()});
    EXPECT_EQ(packed.status, 1) << packed.err;
    EXPECT_EQ(packed.lastErrorLine(), "Error critico: The file '" + archive().string() + "' cannot be written.");
    EXPECT_FALSE(fs::exists(archive()));
    EXPECT_FALSE(anyPartFileIn(show()));
}

// A pack ended by a signal half-way (Ctrl-C, kill) leaves no unfinished
// archive behind either, and ends as the signal ends a program.
TEST_F(VkixPack, PackEndedByASignalLeavesNothingBehind) {
    writeShowFile("script.txt", "warpper.flip();\n");
    writeShowFile("big.bin", "");
    fs::resize_file(show() / "big.bin", std::uint64_t{1} << 30);  // seconds of deflating, no disk taken
    for (int signal : {SIGTERM, SIGINT}) {
        std::string program = VKIX_BIN, command = "pack", folder = show().string();
        char* arguments[] = {program.data(), command.data(), folder.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!anyPartFileIn(show()) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(anyPartFileIn(show())) << "the pack never began its archive";
        kill(child, signal);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_FALSE(anyPartFileIn(show())) << signal;
        EXPECT_FALSE(fs::exists(archive())) << signal;
    }
}

// 70,000 members, more than the classic zip format counts: packed, re-packed
// with every member kept from the archive, and read by the player, whose
// script is the archive's last member.
TEST_F(VkixPack, SeventyThousandMembersRepackAndPlay) {
    constexpr int kMembers = 70000;
    for (int i = 0; i < kMembers; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "m/%05d.txt", i);
        writeShowFile(name, std::to_string(i));
    }
    writeShowFile("script.txt", "warpper.clear(1, 1);\nwarpper.drawRectangle(0, 0, 1, 1, 0, 1, 0, 1);\nwarpper.flip();\n");
    ASSERT_EQ(pack().status, 0);
    fs::remove_all(show() / "m");
    fs::remove(show() / "script.txt");
    writeShowFile("new.txt", "new");

    const RunResult repacked = pack();
    ASSERT_EQ(repacked.status, 0) << repacked.err;
    EXPECT_NE(repacked.out.find("70002 files"), std::string::npos) << repacked.out.substr(0, 200);
    const auto members = membersOf(archive());
    EXPECT_EQ(members.size(), static_cast<std::size_t>(kMembers + 2));
    EXPECT_EQ(extracted(archive(), "m/69999.txt"), "69999");
    EXPECT_EQ(extracted(archive(), "NEW.TXT"), "new");

    const RunResult played = playShow(show(), path("frames"), 30);
    ASSERT_EQ(played.status, 0) << played.err;
    const auto first = readFrame(path("frames") / frameName(1));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at(10, 10) & 0xFFFFFF, 0x00FF00u);
}

}  // namespace
}  // namespace vkix_test
