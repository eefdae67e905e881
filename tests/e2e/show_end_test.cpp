// The ways a show ends, seen from outside the player: the script running out,
// a raised message, a missing script and the frame limit.
#include <gtest/gtest.h>

#include "player_fixture.h"
#include "show_scenes.h"

namespace {

using namespace e2e;

class ShowEnd : public ShowTest {};

// Three frames with a white rectangle in the top-left quarter.
constexpr const char* kThreeFrames = R"(int n = 0;
while (n < 3) {
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, 0.5, 0.5, 1, 1, 1, 1);
  warpper.flip();
  n = n + 1;
}
)";

TEST_F(ShowEnd, ScriptRunningOutEndsWithZeroAndOnlyTheScriptsFramesAreCaptured) {
    writeScript(kThreeFrames);
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "");
    ASSERT_EQ(capturedFrames(), 3);
    // The three cleared frames of start-up are not among them: the first
    // captured frame already holds the script's drawing.
    for (int k = 1; k <= 3; ++k) {
        const Frame shown = frame(k);
        EXPECT_EQ(shown.width, kFrameWidth);
        EXPECT_EQ(shown.height, kFrameHeight);
        EXPECT_EQ(shown.rgb(10, 10), 0xFFFFFFu) << "frame " << k;
        EXPECT_EQ(shown.rgb(600, 400), 0u) << "frame " << k;
    }
}

TEST_F(ShowEnd, ScriptThatPresentsNothingEndsWithZeroAndNoFrame) {
    writeScript("float x = 1;\n");
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    EXPECT_EQ(run.errorOutput, "");
    EXPECT_EQ(capturedFrames(), 0);
}

TEST_F(ShowEnd, MissingScriptEndsWithItsMessage) {
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(), "Error critico: Archivo 'script.txt' no encontrado!");
    EXPECT_EQ(capturedFrames(), 0);
}

// A mesh with a camera named "Camara", and a mesh without any camera.
sw::SceneFile squareScene(bool withCamera) {
    sw::SceneFile file;
    if (withCamera) file.nodes.push_back(freeCamera("Camara"));
    file.nodes.push_back(squareNode("Cuadro", -1, 1, {0, 0, 0}));
    return file;
}

TEST_F(ShowEnd, RaisedMessageEndsWith255AndIsTheLastLineOfStandardError) {
    writeScene(squareScene(true), "con_camara.vkx");
    writeScene(squareScene(false), "sin_camara.vkx");
    struct Case {
        const char* script;
        const char* lastLine;
        int frames;  // presented before the failure
    };
    const Case cases[] = {
        {"warpper.clear(1, 1);\nwarpper.flip();\nwarpper.Flip();\n",
         "Error critico: Miembro 'Flip' no implementado o no existente en linea 3. Tiene 0 argumentos", 1},
        {"warpper.flip();\nwarpper.flip();\n\n\nwarpper.drawRectangle(0, 0, 1, 1, 1, 1, 1);\n",
         "Error critico: El miembro 'drawRectangle' requiere 8 argumentos en linea 5.", 2},
        {"float t = timer.getTime(5);\n", "Error critico: El miembro 'getTime' requiere 0 argumentos en linea 1.", 0},
        {"warpper.printf(\"%f\", \"x\");\n", "Error critico: Error desconocido en linea 1", 0},
        {"float a;\nfloat b;\na = 1 b = 2;\n", "Error critico: Se esperava ';' en linea 3.", 0},
        {"Scene s;\ns.load(\"nada.vkx\");\n", "Error critico: Archivo 'nada.vkx' no encontrado!", 0},
        {"Scene s;\ns.load(\"con_camara.vkx\");\ns.setCamera(\"camara\");\n",
         "Error critico: Camara 'camara' no encontrada.", 0},
        {"Scene s;\ns.load(\"sin_camara.vkx\");\nwarpper.clear(1, 1);\nwarpper.flip();\ns.draw(0);\n",
         "Error critico: No hay ninguna cámara.", 1},
    };
    for (const Case& c : cases) {
        clearCapture();
        writeScript(c.script);
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 255) << c.script << describe(run);
        EXPECT_EQ(run.lastErrorLine(), c.lastLine) << c.script;
        EXPECT_EQ(capturedFrames(), c.frames) << c.script;
    }
}

// A message quoting bytes of a file stays the last line of standard error,
// with the bytes that are not printable escaped: a chunk id holding a line
// feed, and a PNG given as a scene (its signature byte 0x89).
TEST_F(ShowEnd, QuotedBytesStayOnTheLastLineEscaped) {
    writeText("salto.vkx", std::string("vk\nx\4\0\0\0\0\0\0\0", 12));
    writePng("imagen.vkx", 0xFFFFFFFF);
    const struct {
        const char* file;
        const char* lastLine;
    } cases[] = {
        {"salto.vkx", "Error critico: Error en la identificacion de un paquete vk\\x0ax"},
        {"imagen.vkx", "Error critico: Error en la identificacion de un paquete \\x89PNG"},
    };
    for (const auto& c : cases) {
        writeScript(std::string("Scene s;\ns.load(\"") + c.file + "\");\n");
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 255) << c.file << describe(run);
        EXPECT_EQ(run.lastErrorLine(), c.lastLine) << c.file;
        EXPECT_EQ(run.errorOutput.find('\x89'), std::string::npos) << c.file;
    }
}

// Every pass presents a frame; had the show gone on after its fifth frame,
// the next line would raise.
constexpr const char* kEndless = R"(int n = 0;
while (1) {
  warpper.clear(1, 1);
  warpper.drawRectangle(0, 0, 0.1 * (n + 1), 0.1, 1, 1, 1, 1);
  warpper.flip();
  n = n + 1;
  if (n >= 5) warpper.noDebeLlegar();
}
)";

TEST_F(ShowEnd, FrameLimitEndsQuietlyRightAfterTheNthFrame) {
    writeScript(kEndless);
    for (int limit : {1, 3, 5}) {
        clearCapture();
        const PlayerRun run = play({"--fps", "30", "--frames", std::to_string(limit)});
        EXPECT_EQ(run.exitStatus, 0) << limit << describe(run);
        EXPECT_EQ(run.errorOutput, "") << limit;
        ASSERT_EQ(capturedFrames(), limit);
        // Frame k is the script's k-th: its bar is k tenths wide.
        const Frame last = frame(limit);
        EXPECT_EQ(last.rgb(64 * limit - 3, 20), 0xFFFFFFu) << limit;
        EXPECT_EQ(last.rgb(64 * limit + 3, 20), 0u) << limit;
    }
}

TEST_F(ShowEnd, FrameLimitBeyondTheScriptLeavesTheScriptsOwnEnd) {
    writeScript(kEndless);
    const PlayerRun run = play({"--fps", "30", "--frames", "6"});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(),
              "Error critico: Miembro 'noDebeLlegar' no implementado o no existente en linea 7. Tiene 0 argumentos");
    EXPECT_EQ(capturedFrames(), 5);
}

TEST_F(ShowEnd, CommandLineChoosesTheFolderAndTheBackBufferSize) {
    writeScript(kThreeFrames);
    const PlayerRun small = play({"--fps", "30", "--size", "320x240"});
    EXPECT_EQ(small.exitStatus, 0) << describe(small);
    ASSERT_EQ(capturedFrames(), 3);
    const Frame shown = frame(1);
    EXPECT_EQ(shown.width, 320);
    EXPECT_EQ(shown.height, 240);
    EXPECT_EQ(shown.rgb(159, 119), 0xFFFFFFu);
    EXPECT_EQ(shown.rgb(162, 122), 0u);

    const std::string missing = (rootDir() / "no_such_show").string();
    const PlayerRun noFolder = runPlayer({"--headless", "--mute", missing});
    EXPECT_EQ(noFolder.exitStatus, 255) << describe(noFolder);
    EXPECT_EQ(noFolder.lastErrorLine(), "Error critico: No se puede abrir la carpeta '" + missing + "'.");

    const PlayerRun bad = runPlayer({"--headless", "--frames", "0", showDir().string()});
    EXPECT_EQ(bad.exitStatus, 2) << describe(bad);
    EXPECT_EQ(bad.errorOutput,
              "vkplayer: --frames needs a whole number of frames above 0\nTry 'vkplayer --help' for the options.\n");
}

}  // namespace
