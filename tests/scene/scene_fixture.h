// Helpers of the scene tests: scene files written by the scene writer into a
// temporary folder, loaded into a Scene on a show opened headless on the real
// GL device, and the text a failing call raises.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "scene_writer/chunk_writer.h"
#include "scene_writer/scene_writer.h"
#include "support/headless_show.h"
#include "support/raised_text.h"

namespace scene_test {

namespace sw = scene_writer;

using test_support::raisedText;

// The show's back buffer.
inline constexpr int kShowWidth = 128;
inline constexpr int kShowHeight = 96;

// A fresh folder per test, removed afterwards; a fresh show, opened headless,
// so that no test sees the textures, lights or device state another left.
class SceneTest : public ::testing::Test {
protected:
    // suiteShow: the show of the whole suite (see SuiteShowTest); null for one of the test's own.
    explicit SceneTest(render::Warpper* suiteShow = nullptr)
        : show_(suiteShow != nullptr ? nullptr : test_support::openHeadlessShow(kShowWidth, kShowHeight)),
          warpper_(suiteShow != nullptr ? *suiteShow : *show_) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string leaf = "vk_scene_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                           std::to_string(::getpid());
        for (char& c : leaf)
            if (c == '/') c = '_';  // parameterised names
        folder_ = std::filesystem::temp_directory_path() / leaf;
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    ~SceneTest() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string save(const sw::SceneFile& file, const std::string& name = "scene.vkx") {
        sw::saveScene(file, path(name));
        return path(name);
    }
    std::string saveBytes(const sw::ChunkWriter& writer, const std::string& name = "scene.vkx") {
        writer.saveTo(path(name));
        return path(name);
    }

    // Writes and loads the file into scene_.
    scene::Scene& load(const sw::SceneFile& file) {
        scene_.load(save(file).c_str());
        return scene_;
    }
    // The text loading the file raises.
    std::string loadFailure(const sw::SceneFile& file) {
        const std::string saved = save(file);
        return raisedText([&] { scene_.load(saved.c_str()); });
    }
    std::string loadFailure(const sw::ChunkWriter& writer) {
        const std::string saved = saveBytes(writer);
        return raisedText([&] { scene_.load(saved.c_str()); });
    }

    template <typename Node>
    Node& nodeAs(std::int32_t index) {
        auto* node = dynamic_cast<Node*>(scene_.node(index));
        if (node == nullptr) ADD_FAILURE() << "node " << index << " is not of the expected kind";
        return *node;
    }

    std::unique_ptr<render::Warpper> show_;  // the test's own show; null on the suite's
    render::Warpper& warpper_;                // the show the scenes load onto
    scene::Scene scene_{&warpper_.parts()};

private:
    std::filesystem::path folder_;
};

// A SceneTest on one show opened for the whole suite: opening a device costs
// more than most scene tests. Only for suites whose tests read nothing the
// show keeps from one test to the next (its light count, texture table, mesh
// list or device state): what they check is the scene alone.
class SuiteShowTest : public SceneTest {
public:
    static void SetUpTestSuite() { suiteShow_ = test_support::openHeadlessShow(kShowWidth, kShowHeight); }
    static void TearDownTestSuite() { suiteShow_.reset(); }

protected:
    SuiteShowTest() : SceneTest(suiteShow_.get()) {}

private:
    static inline std::unique_ptr<render::Warpper> suiteShow_;
};

// Matrix comparison with a tolerance, row by row in the failure text.
inline ::testing::AssertionResult matrixNear(const anim::Matrix4& actual, const anim::Matrix4& expected,
                                             float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        if (std::abs(actual.m[i] - expected.m[i]) > tolerance) {
            auto result = ::testing::AssertionFailure() << "element " << i << ": ";
            for (int j = 0; j < 16; ++j) result << actual.m[j] << (j % 4 == 3 ? " | " : " ");
            return result;
        }
    }
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult vecNear(const anim::Vec4& actual, const anim::Vec4& expected,
                                          float tolerance = 1e-5f) {
    if (std::abs(actual.x - expected.x) > tolerance || std::abs(actual.y - expected.y) > tolerance ||
        std::abs(actual.z - expected.z) > tolerance || std::abs(actual.w - expected.w) > tolerance)
        return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", "
                                             << actual.w << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace scene_test
