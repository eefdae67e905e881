/*
 * Runs programs as child processes for the tests, reads back the frames they write, and loads
 * scene files inside the test process. runVkix and playShow build argument lists for runProgram,
 * which goes through the shell and collects both output streams from temporary files. The fixture
 * gives a test its own folder and removes it at the end. A loaded scene is built on the parts of
 * an open show, so the scene must be dropped before the show.
 */
#include "vkix_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "io/file_reader.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

// Makes one shell word: inside single quotes the shell changes nothing, so only a quote itself
// needs care, and it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// A file that cannot be opened gives an empty string, not an error.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Restores the working folder when it goes out of scope.
class WorkingFolder {
public:
    // The working folder belongs to the whole process, so relative paths elsewhere change meaning
    // while this object lives.
    explicit WorkingFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~WorkingFolder() { fs::current_path(previous_); }

private:
    fs::path previous_;
};

}  // namespace

// Trailing newlines go first, so "a\nb\n\n" gives "b"; empty output gives an empty string.
std::string RunResult::lastErrorLine() const {
    std::string text = err;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const std::size_t newline = text.rfind('\n');
    return newline == std::string::npos ? text : text.substr(newline + 1);
}

RunResult runVkix(const std::vector<std::string>& arguments) { return runProgram(VKIX_BIN, arguments); }

RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    static int runs = 0;
    // The process id separates test processes running side by side, the counter the runs within
    // one process.
    const fs::path base = fs::temp_directory_path() / ("vkix_run_" + std::to_string(getpid()) + "_" + std::to_string(++runs));
    std::string command = quoted(program);
    for (const std::string& argument : arguments) command += " " + quoted(argument);
    command += " >" + quoted(base.string() + ".out") + " 2>" + quoted(base.string() + ".err");
    RunResult result;
    const int status = std::system(command.c_str());
    // The status is the one the shell passes on; -1 means the shell itself did not exit normally.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readAll(base.string() + ".out");
    result.err = readAll(base.string() + ".err");
    fs::remove(base.string() + ".out");
    fs::remove(base.string() + ".err");
    return result;
}

std::optional<platform::image::Image> readFrame(const fs::path& png) {
    const std::string bytes = readAll(png);
    auto decoded = platform::image::decodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    if (!decoded) return std::nullopt;
    return std::move(decoded->image);
}

std::string frameName(int k) {
    char name[16];
    std::snprintf(name, sizeof name, "%06d.png", k);
    return name;
}

int litPixels(const platform::image::Image& frame) {
    // The mask drops the top byte, so 0xFF000000 counts as black.
    int lit = 0;
    for (std::uint32_t pixel : frame.pixels) lit += (pixel & 0xFFFFFF) != 0;
    return lit;
}

double meanBrightness(const platform::image::Image& frame, const platform::image::Image* where) {
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        // Pixels are matched by flat index, so both images need the same width; those past the end
        // of where are left out.
        if (where != nullptr && (i >= where->pixels.size() || (where->pixels[i] & 0xFFFFFF) == 0)) continue;
        const std::uint32_t p = frame.pixels[i];
        sum += (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
        ++counted;
    }
    return counted == 0 ? 0 : sum / static_cast<double>(counted);
}

RunResult playShow(const fs::path& show, const fs::path& captureDir, int fps, int frames) {
    fs::create_directories(captureDir);
    std::vector<std::string> arguments = {"--headless", "--mute", "--fps", std::to_string(fps), "--capture",
                                          captureDir.string()};
    // Without --frames the player runs until the script ends.
    if (frames > 0) arguments.insert(arguments.end(), {"--frames", std::to_string(frames)});
    arguments.push_back(show.string());
    return runProgram(VKPLAYER_BIN, arguments);
}

fs::path modelsDir() { return test_support::testDataPath("3ds"); }

fs::path audioDir() { return test_support::testDataPath("audio"); }

VkixTest::VkixTest() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    // A slash in a parameterized test's name would otherwise split the folder name into nested
    // folders.
    for (char& c : name)
        if (c == '/') c = '_';
    folder_ = fs::temp_directory_path() / ("vkix_" + name + "_" + std::to_string(getpid()));
    // A folder left by an earlier process with the same id must not leak files into this test.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

VkixTest::~VkixTest() {
    // The scene goes before the show it was built on, and both before the folder holding their
    // files.
    scene_.reset();
    warpper_.reset();
    fs::remove_all(folder_);
}

void VkixTest::writeText(const std::string& name, const std::string& text) const {
    std::ofstream(path(name), std::ios::binary) << text;
}

fs::path VkixTest::importModel(const fs::path& model, const std::string& name, const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"import", model.string(), "-o", path(name).string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const RunResult result = runVkix(arguments);
    // A failed import is recorded but does not stop the test; the path is returned either way.
    EXPECT_EQ(result.status, 0) << result.err;
    return path(name);
}

// The returned reference holds only until the next load or the end of the test.
scene::Scene& VkixTest::load(const fs::path& sceneFile) {
    scene_.reset();
    warpper_.reset();  // the old show closes before the next opens: the player never holds two
    warpper_ = test_support::openHeadlessShow(kLoadShowWidth, kLoadShowHeight);
    scene_ = std::make_unique<scene::Scene>(&warpper_->parts());
    // Give an absolute path: the load below happens after the folder change, so a relative one
    // would be looked up from the scene's own folder.
    WorkingFolder inFolder(sceneFile.parent_path());
    scene_->load(sceneFile.string().c_str());
    return *scene_;
}

}  // namespace vkix_test
