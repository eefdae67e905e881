// Nesting far past the limit, through the real player: the show ends with the
// nesting message naming the line, never with a crash of the stack.
#include <string>

#include "player_fixture.h"

namespace e2e {
namespace {

std::string repeated(const std::string& piece, int count) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

class DeepNesting : public ShowTest {};

TEST_F(DeepNesting, EndsTheShowWithItsMessage) {
    const std::string scripts[] = {
        "float x = 1;\nx = " + repeated("-", 20000) + "1;\n",
        "float x = 1;\nx = " + repeated("(", 40000) + "1" + repeated(")", 40000) + ";\n",
        "float x = 1;\n" + repeated("{", 40000) + repeated("}", 40000) + "\n",
        "float x = 1;\n" + repeated("if (x) ", 40000) + "x = 2;\n",
    };
    for (const std::string& script : scripts) {
        writeScript(script);
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 255) << script.substr(0, 30) << describe(run);
        EXPECT_EQ(run.lastErrorLine(), "Error critico: Demasiados niveles de anidamiento en linea 2")
            << script.substr(0, 30);
    }
}

}  // namespace
}  // namespace e2e
