// Every example of the script manual (docs/script.md), each a whole script in
// a ```script block, played by the real player in a copy of the example show
// for at most three frames: each must run without a message.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "player_fixture.h"

namespace {

using namespace e2e;

struct Example {
    int line = 0;  // of the block's opening fence, for the test's name
    std::string script;
};

std::vector<Example> manualExamples() {
    std::ifstream manual(std::string(VK_SOURCE_DIR) + "/docs/script.md");
    std::vector<Example> examples;
    std::string text;
    bool inside = false;
    for (int number = 1; std::getline(manual, text); ++number) {
        if (!inside && text == "```script") {
            examples.push_back({number, ""});
            inside = true;
        } else if (inside && text == "```") {
            inside = false;
        } else if (inside) {
            examples.back().script += text + "\n";
        }
    }
    return examples;
}

class ManualExample : public ShowTest, public ::testing::WithParamInterface<Example> {};

TEST_P(ManualExample, PlaysWithoutAMessage) {
    ASSERT_TRUE(copyExampleShow()) << "the example show is not generated";
    writeScript(GetParam().script);
    const PlayerRun run = play({"--fps", "30", "--frames", "3"});
    EXPECT_EQ(run.exitStatus, 0) << GetParam().script << describe(run);
    EXPECT_EQ(run.errorOutput, "") << GetParam().script;
    EXPECT_GE(capturedFrames(), 1);
}

INSTANTIATE_TEST_SUITE_P(Manual, ManualExample, ::testing::ValuesIn(manualExamples()),
                         [](const ::testing::TestParamInfo<Example>& example) {
                             return "line" + std::to_string(example.param.line);
                         });

TEST(Manual, HasExamples) { EXPECT_GE(manualExamples().size(), 10u); }

}  // namespace
