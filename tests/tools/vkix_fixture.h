// Helpers of the vkix tests: a temporary folder per test, the vkix program
// run with its output and status caught, scene files loaded in-process with
// the player's loader (on a show opened headless on the real GL device, from
// the scene's own folder so its textures are found), and the real .3ds files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/image/image.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "support/headless_show.h"
#include "support/test_data.h"

namespace vkix_test {

struct RunResult {
    int status = -1;
    std::string out;  // standard output
    std::string err;  // standard error
    // The last line of standard error, without its newline.
    std::string lastErrorLine() const;
};

// Runs a program with these arguments and waits for it.
RunResult runProgram(const std::string& program, const std::vector<std::string>& arguments);
// Runs the vkix program with these arguments.
RunResult runVkix(const std::vector<std::string>& arguments);

// A frame the player captured; nothing when it cannot be read.
std::optional<platform::image::Image> readFrame(const std::filesystem::path& png);
// The name of captured frame k (from 1): 000001.png, ...
std::string frameName(int k);
// The number of pixels that are not black.
int litPixels(const platform::image::Image& frame);
// The mean of (r + g + b) / 3 over the pixels where `where` is not black (all
// pixels when where is null).
double meanBrightness(const platform::image::Image& frame, const platform::image::Image* where = nullptr);

// Plays the show folder with the real player: headless, mute, at fps frames
// a second of show time, frames written into captureDir; frames 0: until the
// script ends.
RunResult playShow(const std::filesystem::path& show, const std::filesystem::path& captureDir, int fps, int frames = 0);

// The folder of the real 3D Studio files (testdata/3ds), and of the audio files.
std::filesystem::path modelsDir();
std::filesystem::path audioDir();

#define VKIX_REQUIRE_MODELS() VK_REQUIRE_TEST_DATA("3ds/RotatingCube.3DS")

// The back buffer of the show files are loaded onto.
inline constexpr int kLoadShowWidth = 128;
inline constexpr int kLoadShowHeight = 96;

class VkixTest : public ::testing::Test {
protected:
    VkixTest();
    ~VkixTest() override;

    std::filesystem::path path(const std::string& name) const { return folder_ / name; }
    void writeText(const std::string& name, const std::string& text) const;

    // Imports the model into name (in the test folder); expects exit status 0.
    std::filesystem::path importModel(const std::filesystem::path& model, const std::string& name = "scene.vkx",
                                      const std::vector<std::string>& options = {});

    // Loads the file with the player's loader, from the file's folder, onto a
    // fresh headless show.
    scene::Scene& load(const std::filesystem::path& sceneFile);

    template <typename Node>
    Node* nodeNamed(const std::string& name) const {
        for (std::int32_t i = 0; i < scene_->nodeCount; ++i)
            if (auto* node = dynamic_cast<Node*>(scene_->node(i)); node != nullptr && name == node->name) return node;
        return nullptr;
    }
    template <typename Node>
    int countOf() const {
        int count = 0;
        for (std::int32_t i = 0; i < scene_->nodeCount; ++i) count += dynamic_cast<Node*>(scene_->node(i)) != nullptr;
        return count;
    }

    std::filesystem::path folder_;
    std::unique_ptr<render::Warpper> warpper_;
    std::unique_ptr<scene::Scene> scene_;
};

}  // namespace vkix_test
