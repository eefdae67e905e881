// Which saves of a show's files count: the files the show asked for, by name
// relative to the show's folder, written in place or renamed over; a burst
// counts once the settle time passed without another change.
#include "live/show_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "io/opened_files.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class ShowWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(folder_.path() / "maps");
        for (const char* name : {"script.txt", "room.vkx", "maps/stone.png", "notes.txt"}) write(name);
        before_ = fs::current_path();
        fs::current_path(folder_.path());
        opened_.note("room.vkx");
        opened_.note("./maps/../maps/stone.png");
        opened_.note("../outside.png");
    }
    void TearDown() override { fs::current_path(before_); }

    void write(const std::string& name) const { std::ofstream(folder_.path() / name, std::ios::trunc) << "x"; }
    // Whether a change counts within three settle times, asked every few
    // milliseconds as a show asks at each frame.
    static bool settled(live::ShowWatch& watch) {
        bool counted = false;
        for (int i = 0; i < 12; ++i) {
            counted = watch.takeSettledChange() || counted;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return counted;
    }

    test_support::TempFolder folder_{"show_watch"};
    fs::path before_;
    io::OpenedFiles opened_;
};

TEST_F(ShowWatchTest, TheShowsFilesCountAndNoOthers) {
    live::ShowWatch watch(20);
    ASSERT_TRUE(watch.usable());
    watch.watchFiles(opened_);
    EXPECT_TRUE(watch.watches("script.txt"));
    EXPECT_TRUE(watch.watches("data.vkz"));
    EXPECT_TRUE(watch.watches("maps/stone.png"));
    EXPECT_FALSE(watch.watches("../outside.png"));

    const struct {
        const char* name;
        bool counts;
    } cases[] = {{"script.txt", true}, {"room.vkx", true}, {"maps/stone.png", true}, {"notes.txt", false},
                 {"maps/other.png", false}, {"data.vkz", true}};
    for (const auto& save : cases) {
        write(save.name);
        EXPECT_EQ(settled(watch), save.counts) << save.name;
        if (save.counts) {
            EXPECT_EQ(watch.lastChanged(), save.name);
        }
    }
}

TEST_F(ShowWatchTest, ASaveByRenameCountsAndABurstCountsOnce) {
    live::ShowWatch watch(20);
    watch.watchFiles(opened_);
    write("room.vkx.tmp");
    fs::rename(folder_.path() / "room.vkx.tmp", folder_.path() / "room.vkx");
    EXPECT_TRUE(settled(watch));

    for (int i = 0; i < 5; ++i) write("script.txt");
    // Within the settle time it does not count yet; once it passed, once.
    EXPECT_FALSE(watch.takeSettledChange());
    EXPECT_TRUE(settled(watch));
    EXPECT_FALSE(settled(watch));
}

}  // namespace
