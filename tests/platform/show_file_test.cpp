// The names a show gives resolve beneath its folder, both through the kernel's
// own resolution and through the portable walk used where the kernel lacks it:
// one table of names, each opened both ways, each either reading the inside
// file's bytes or refused, and refused as leading out of the folder.
#include "platform/show_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Takes over the descriptor and closes it. At most 15 bytes are read, enough for the short texts
// these tests write. A failed open, passed in as a negative number, gives an empty string, which
// matches no expected text.
std::string firstBytes(int descriptor) {
    char text[16] = {};
    const ssize_t got = ::read(descriptor, text, sizeof text - 1);
    ::close(descriptor);
    return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
}

class ShowFileTest : public ::testing::Test {
protected:
    // A relative link target is resolved from the folder holding the link: sub/up leads to the
    // show folder itself and stays inside, while outdir leads to its sibling. The link named loop
    // points at itself and never resolves.
    ShowFileTest() {
        const fs::path show = root_.path() / "show";
        fs::create_directories(show / "sub");
        fs::create_directories(root_.path() / "outside");
        std::ofstream(show / "inside.txt") << "inside";
        std::ofstream(root_.path() / "outside" / "x.txt") << "outside";
        fs::create_symlink(root_.path() / "outside" / "x.txt", show / "absolute-out");
        fs::create_symlink("../outside/x.txt", show / "relative-out");
        fs::create_symlink("sub/../inside.txt", show / "in");
        fs::create_symlink("../outside", show / "outdir");
        fs::create_symlink("..", show / "sub" / "up");
        fs::create_symlink("loop", show / "loop");
        previous_ = fs::current_path();
        fs::current_path(show);
        // ShowFolder is given no path, so it must be made after the move into the show folder.
        folder_ = std::make_unique<platform::ShowFolder>();
    }
    // The working directory leaves the tree before the members are destroyed.
    ~ShowFileTest() override {
        folder_.reset();
        fs::current_path(previous_);
    }

    // Declared first, so it exists before the constructor's body builds in it and is destroyed
    // last.
    test_support::TempFolder root_{"show_file"};
    fs::path previous_;
    std::unique_ptr<platform::ShowFolder> folder_;
};

TEST_F(ShowFileTest, NamesResolveBeneathTheShowFolderBothWays) {
    const std::string outsideFile = (root_.path() / "outside" / "x.txt").string();
    // The last name needs its link followed before the `..` is applied: sub/up is the show folder,
    // so `..` leaves it. Cancelling the two as text would give sub/outside/x.txt, merely missing.
    // A missing file, a folder, a trailing slash and a loop are refused too, but not as leading
    // outside.
    const struct {
        std::string name;
        const char* read;  // the bytes read, or nullptr when refused
        bool outside;      // refused for leading out of the folder
    } cases[] = {
        {"inside.txt", "inside", false},
        {"./sub/../inside.txt", "inside", false},
        {"in", "inside", false},
        {"sub/up/inside.txt", "inside", false},
        {"missing.txt", nullptr, false},
        {"sub", nullptr, false},
        {"inside.txt/", nullptr, false},
        {"loop", nullptr, false},
        {"../outside/x.txt", nullptr, true},
        {"sub/../../outside/x.txt", nullptr, true},
        {outsideFile, nullptr, true},
        {"absolute-out", nullptr, true},
        {"relative-out", nullptr, true},
        {"outdir/x.txt", nullptr, true},
        {"sub/up/../outside/x.txt", nullptr, true},
    };
    ASSERT_TRUE(folder_->isOpen());
    // The fixture has made the show folder the current one, so "." gives the walk the same root as
    // the kernel's way.
    const int folder = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    for (const auto& c : cases) {
        platform::ShowFileRefusal kernel = platform::ShowFileRefusal::None, walk = kernel;
        const int byKernel = platform::openShowDescriptor(c.name.c_str(), &kernel);
        const int byWalk = platform::walkShowDescriptor(folder, c.name.c_str(), &walk);
        for (const int descriptor : {byKernel, byWalk}) {
            if (c.read == nullptr) EXPECT_LT(descriptor, 0) << c.name;
            else EXPECT_EQ(firstBytes(descriptor), c.read) << c.name;
            // firstBytes has closed the descriptors of readable names, so this closes just those
            // that opened against expectation.
            if (c.read == nullptr && descriptor >= 0) ::close(descriptor);
        }
        const auto expected = c.outside ? platform::ShowFileRefusal::Outside : platform::ShowFileRefusal::None;
        EXPECT_EQ(kernel, expected) << c.name;
        EXPECT_EQ(walk, expected) << c.name;
    }
    ::close(folder);
}

// A plain TEST, so no ShowFolder is alive. The temporary stream is destroyed at the end of its
// statement, which writes the text out before the file is opened.
TEST(ShowFileWithoutFolder, NamesArePlainPathsWhileNoShowIsPlayed) {
    test_support::TempFolder root{"show_file_plain"};
    std::ofstream(root.path() / "x.txt") << "plain";
    EXPECT_EQ(firstBytes(platform::openShowDescriptor(root.file("x.txt").c_str())), "plain");
}

}  // namespace
