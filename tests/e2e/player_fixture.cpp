/*
 * Gives each test a private folder tree, runs a program on it as a child process and reads back
 * what the child left there. The constructor makes the folders and the write helpers fill the show
 * folder. play() then adds the capture options and passes through runPlayer() to runProgram(),
 * which sends the child's output to files under the root and waits for its end. Captured PNG files
 * become Frame values that can be asked for single pixels or compared whole. A failed start or an
 * unreadable frame is recorded as a test failure, and the caller still gets a default PlayerRun or
 * Frame.
 */
#include "player_fixture.h"

#include <fcntl.h>
#include <minizip/zip.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "platform/image/image.h"
#include "support/solid_png.h"

extern char** environ;

namespace e2e {

namespace {

constexpr auto kRunLimit = std::chrono::seconds(60);

// A file that cannot be opened gives an empty string, so fileBytes() and frameIn() see a missing
// file as one without bytes.
std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits for the child; kills it when it outlives the limit.
int waitForExit(pid_t child) {
    // The steady clock keeps the limit independent of changes to the system time.
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    int status = 0;
    for (;;) {
        // With WNOHANG the call answers 0 while the child still runs, which leaves room to check
        // the deadline between polls.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0) return -1;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // This wait blocks until the killed child is reaped, so no zombie stays behind.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the player did not end within " << kRunLimit.count() << " s";
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Death by a signal gives -1, which no normal exit status (0 to 255) can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::uint32_t Frame::rgb(int x, int y) const {
    // kOutside has a bit above the 24 colour bits, so it never equals the colour of a real pixel.
    if (x < 0 || y < 0 || x >= width || y >= height) return kOutside;
    // The mask drops alpha, so every comparison made through rgb() is of colour alone.
    return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF;
}

// Keep the box inside the frame: a pixel beyond it reads as kOutside, which is not 0 and is
// counted as lit.
int Frame::litPixels(int x0, int y0, int x1, int y1) const {
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) count += rgb(x, y) != 0 ? 1 : 0;
    return count;
}

::testing::AssertionResult sameFrame(const Frame& actual, const Frame& expected) {
    // Two frames of size 0 pass as the same; for frames that could not be read, the failure comes
    // from frameIn().
    if (actual.width != expected.width || actual.height != expected.height)
        return ::testing::AssertionFailure() << actual.width << " x " << actual.height << ", expected "
                                             << expected.width << " x " << expected.height;
    int differing = 0, firstX = 0, firstY = 0;
    // The count is raised only when two pixels differ, so the test against 0 holds once, for the
    // first difference in row order.
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x)
            if (actual.rgb(x, y) != expected.rgb(x, y) && differing++ == 0) firstX = x, firstY = y;
    if (differing == 0) return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "%d pixels differ, the first at (%d, %d): 0x%06X, expected 0x%06X", differing,
                  firstX, firstY, actual.rgb(firstX, firstY), expected.rgb(firstX, firstY));
    return ::testing::AssertionFailure() << text;
}

// Empty lines at the end do not hide the message, and output without any text gives an empty
// string.
std::string PlayerRun::lastErrorLine() const {
    std::istringstream lines(errorOutput);
    std::string line, last;
    while (std::getline(lines, line))
        if (!line.empty()) last = line;
    return last;
}

std::string describe(const PlayerRun& run) {
    return "exit status " + std::to_string(run.exitStatus) + ", standard error:\n" + run.errorOutput;
}

ShowTest::ShowTest() {
    // gtest sets the current test before it builds the fixture, so its names are known here. The
    // process id keeps apart test processes that run side by side.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = "vk_e2e_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                       std::to_string(getpid());
    // Names of parameterized tests contain slashes, which would otherwise split the folder name
    // into nested folders.
    for (char& c : leaf)
        if (c == '/') c = '_';
    root_ = std::filesystem::temp_directory_path() / leaf;
    // An earlier process with the same id may have left a folder of this name after a failure.
    std::filesystem::remove_all(root_);
    showDir_ = root_ / "show";
    captureDir_ = root_ / "frames";
    std::filesystem::create_directories(showDir_);
    std::filesystem::create_directories(captureDir_);
}

ShowTest::~ShowTest() {
    // A failing test leaves its show and frames behind for a look.
    if (HasFailure()) {
        std::printf("show and frames kept in %s\n", root_.c_str());
        return;
    }
    // The overload with an error code does not throw when removal fails; an exception leaving a
    // destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void ShowTest::writeText(const std::string& name, const std::string& text) const {
    std::ofstream out(showDir_ / name, std::ios::binary);
    out << text;
    EXPECT_TRUE(out.good()) << name;
}

void ShowTest::writeScene(const sw::SceneFile& scene, const std::string& name) const {
    sw::saveScene(scene, showPath(name));
}

void ShowTest::writePng(const std::string& name, std::uint32_t argb, int w, int h) const {
    // The size comes before the colour here, the reverse of this method's own parameters.
    test_support::writeSolidPng(showPath(name), w, h, argb);
}

// The assertions leave only this function when they fail, and the calling test runs on with the
// failure recorded.
void ShowTest::writeArchive(const std::vector<ArchiveMember>& members, bool stored) const {
    zipFile zip = zipOpen(showPath("data.vkz").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (const ArchiveMember& member : members) {
        zip_fileinfo info{};
        // Method 0 stores the bytes unchanged, so a test can find a member's content in the
        // archive and alter it there.
        ASSERT_EQ(zipOpenNewFileInZip(zip, member.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                      stored ? 0 : Z_DEFLATED, stored ? 0 : Z_DEFAULT_COMPRESSION),
                  ZIP_OK)
            << member.name;
        ASSERT_EQ(zipWriteInFileInZip(zip, member.bytes.data(), static_cast<unsigned>(member.bytes.size())), ZIP_OK);
        ASSERT_EQ(zipCloseFileInZip(zip), ZIP_OK);
    }
    // Closing writes the central directory, without which the members cannot be looked up.
    ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

std::vector<std::uint8_t> ShowTest::fileBytes(const std::string& name) const {
    const std::string text = readWhole(showDir_ / name);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

void ShowTest::removeFile(const std::string& name) const { std::filesystem::remove(showDir_ / name); }

bool ShowTest::copyExampleShow() const {
    const std::filesystem::path generated = std::filesystem::path(VK_BINARY_DIR) / "examples" / "show";
    // The script stands for the whole example: without it nothing is copied.
    if (!std::filesystem::exists(generated / "script.txt")) return false;
    std::filesystem::copy(generated, showDir_, std::filesystem::copy_options::recursive |
                                                   std::filesystem::copy_options::overwrite_existing);
    return true;
}

PlayerRun ShowTest::play(const std::vector<std::string>& options) const {
    // The player refuses a capture folder that already holds numbered frames; --overwrite lets a
    // second play() use the same one.
    std::vector<std::string> arguments = {"--headless", "--mute", "--overwrite", "--capture", captureDir_.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(showDir_.string());
    return runPlayer(arguments);
}

PlayerRun ShowTest::runPlayer(const std::vector<std::string>& arguments) const {
    // This holds for runs that are expected to fail as well, whatever their exit status.
    PlayerRun run = runProgram(VKPLAYER_BIN, arguments);
    // The player goes on after a GL error; the run that caused one fails here.
    EXPECT_EQ(run.errorOutput.find("GL error"), std::string::npos) << describe(run);
    return run;
}

PlayerRun ShowTest::runProgram(const std::string& program, const std::vector<std::string>& arguments) const {
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of words, so words must not change or go away before the spawn.
    // The list ends with a null pointer, as exec requires.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    // Files take any amount of output while this process only waits; an unread pipe would fill up
    // and block the child.
    const std::string errorFile = (root_ / "stderr.txt").string();
    const std::string outputFile = (root_ / "stdout.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // The result is an error number, 0 on success. On failure run keeps its exit status of -1.
    const int spawned = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    PlayerRun run;
    if (spawned != 0) {
        ADD_FAILURE() << "cannot start " << program;
        return run;
    }
    run.exitStatus = waitForExit(child);
    run.errorOutput = readWhole(errorFile);
    return run;
}

int ShowTest::capturedFrames() const {
    int count = 0;
    // Only the extension counts, so audio.wav beside the frames is left out.
    for (const auto& entry : std::filesystem::directory_iterator(captureDir_))
        count += entry.path().extension() == ".png" ? 1 : 0;
    return count;
}

void ShowTest::clearCapture() const {
    std::filesystem::remove_all(captureDir_);
    std::filesystem::create_directories(captureDir_);
}

Frame ShowTest::frame(int number) const { return frameIn(captureDir_, number); }

Frame ShowTest::frameIn(const std::filesystem::path& folder, int number) const {
    char name[32];
    // Six digits with leading zeros: frame 7 is 000007.png.
    std::snprintf(name, sizeof name, "%06d.png", number);
    const std::string bytes = readWhole(folder / name);
    Frame frame;
    const auto decoded =
        platform::image::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!decoded) {
        ADD_FAILURE() << "captured frame " << name << " is missing or cannot be decoded";
        return frame;
    }
    frame.width = static_cast<int>(decoded->image.width);
    frame.height = static_cast<int>(decoded->image.height);
    frame.pixels = decoded->image.pixels;
    return frame;
}

}  // namespace e2e
