// Declarations that ask for more than a script may hold end the show at once
// with "Memoria insuficiente", through the real player and its real Scene.
#include <gtest/gtest.h>

#include "player_fixture.h"

namespace {

using namespace e2e;

class ScriptMemory : public ShowTest {};

TEST_F(ScriptMemory, HugeSceneTablesEndWithTheMessage) {
    for (const char* script : {"Scene r[1000000];\n", "Scene r[-21454835712];\n"}) {
        writeScript(script);
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 255) << script << describe(run);
        EXPECT_EQ(run.lastErrorLine(), "Error critico: Memoria insuficiente") << script;
    }
}

}  // namespace
