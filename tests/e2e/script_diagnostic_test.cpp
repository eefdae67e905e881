// A failure in the script is told where and what: before the last line,
// "Error critico: TEXT" exactly as ever, the offending line with a caret
// under the place and one compiler-style line that names what the text
// leaves out. Broken scripts, each with its last two lines of standard error.
#include <filesystem>
#include <sstream>
#include <vector>

#include "player_fixture.h"
#include "show_scenes.h"

namespace e2e {
namespace {

class ScriptDiagnostic : public ShowTest {
protected:
    // The last n lines of standard error, without their newlines.
    static std::vector<std::string> lastLines(const PlayerRun& run, std::size_t n) {
        std::vector<std::string> lines;
        std::istringstream err(run.errorOutput);
        for (std::string line; std::getline(err, line);) lines.push_back(line);
        if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(n));
        return lines;
    }
};

TEST_F(ScriptDiagnostic, BrokenScriptsSayWhereAndWhat) {
    sw::SceneFile scene;
    scene.nodes.push_back(freeCamera("Frente"));
    scene.nodes.push_back(freeCamera("Lado"));
    writeScene(scene, "escena.vkx");
    const std::string folder = showDir().string();
    const struct {
        const char* script;
        std::string where;  // the compiler-style line
        std::string last;   // the failure's own line, as ever
    } cases[] = {
        {"Warpper.flip();\n",
         "script.txt:1:1: 'Warpper' is not an object: the objects are warpper, timer and the variables declared Scene "
         "(names are told apart by letter case: 'warpper')",
         "Error critico: La variable no es una clase en linea 1"},
        {"float time = 1;\nfloat x = tiem + 1;\n",
         "script.txt:2:11: 'tiem' occurs nowhere else in the script, so it never got a value: a misspelt name? "
         "(did you mean 'time'?)",
         "Error critico: Error operacion no soportada con datos no numericos en linea 2"},
        {"warpper.printf(5);\n",
         "script.txt:1:9: argument number 0 (from 0) of the member 'printf' is not of the kind it takes",
         "Error critico: Argumento número 0 no válido. en linea 1"},
        {"int i;\nfor (i = 0; i < 3; i = i + 1) { }\n",
         "script.txt:2:1: the script language has no for loop: set the counter before a while (CONDITION) { ... } "
         "and step it at the end of the loop's body",
         "Error critico: Tipo de cadena desconocida en linea 2, 45"},
        {"i = 0;\ni++;\n", "script.txt:2:2: the script language has no ++: write i = i + 1",
         "Error critico: Tipo de cadena desconocida en linea 2, 6"},
        {"x = 1;\n  x += 2;\n", "script.txt:2:5: the script language has no +=: write x = x + VALUE",
         "Error critico: Tipo de cadena desconocida en linea 2, 33"},
        {"x = 1;\n/* a note */ y = 2;\n",
         "script.txt:2:1: the script language has no /* */ comments: begin each commented line with //",
         "Error critico: Tipo de cadena desconocida en linea 2, 9"},
        {"x = 1\ny = 2;\n", "script.txt:1:6: a ';' is missing at the end of the statement",
         "Error critico: Se esperava ';' en linea 1."},
        {"x = 3 $ 4;\n", "script.txt:1:7: a character the script language does not use",
         "Error critico: caracter no valido en linea 1."},
        {"Scene s;\ns.load(\"nada.vkx\");\n",
         "script.txt:2:8: 'nada.vkx' is not in " + folder + ", which has no archive data.vkz to look in",
         "Error critico: Archivo 'nada.vkx' no encontrado!"},
        {"Scene s;\ns.load(\"escena.vkx\");\ns.setCamera(\"Arriba\");\n",
         "script.txt:3:13: no camera of the scene bears this name; the scene's cameras: 'Frente', 'Lado'",
         "Error critico: Camara 'Arriba' no encontrada."},
        {"warpper.initSound();\nwarpper.createStream(\"musica.ogg\");\n",
         "script.txt:2:22: music is read from disk only, and 'musica.ogg' is not in " + folder,
         "Error critico: Error 'musica.ogg' no encontrado."},
    };
    for (const auto& c : cases) {
        writeScript(c.script);
        const PlayerRun run = runPlayer({"--headless", "--mute", folder});
        EXPECT_EQ(run.exitStatus, 255) << c.script << describe(run);
        const std::vector<std::string> lines = lastLines(run, 4);
        ASSERT_EQ(lines.size(), 4u) << c.script << describe(run);
        EXPECT_EQ(lines[2], c.where) << c.script;
        EXPECT_EQ(lines[3], c.last) << c.script;
        // Above them, the line of the script and a caret under the column the location names.
        const std::size_t firstColon = c.where.find(':'), secondColon = c.where.find(':', firstColon + 1);
        const int line = std::stoi(c.where.substr(firstColon + 1));
        const std::size_t column = std::stoul(c.where.substr(secondColon + 1));
        std::istringstream script(c.script);
        std::string quoted;
        for (int k = 0; k < line; ++k) std::getline(script, quoted);
        EXPECT_EQ(lines[0], quoted) << c.script;
        EXPECT_EQ(lines[1], std::string(column - 1, ' ') + "^") << c.script;
    }
}

// The archive counts among the places a missing file was looked for.
TEST_F(ScriptDiagnostic, AMissingFileNamesTheFolderAndTheArchive) {
    writeText("otro.txt", "x");
    writeArchive({{"otro.txt", fileBytes("otro.txt")}});
    removeFile("otro.txt");
    writeScript("Scene s;\ns.load(\"nada.vkx\");\n");
    const PlayerRun run = runPlayer({"--headless", "--mute", showDir().string()});
    const std::vector<std::string> lines = lastLines(run, 2);
    ASSERT_EQ(lines.size(), 2u) << describe(run);
    EXPECT_EQ(lines[0], "script.txt:2:8: 'nada.vkx' is neither in " + showDir().string() + " nor in its archive data.vkz");
    EXPECT_EQ(lines[1], "Error critico: Archivo 'nada.vkx' no encontrado!");
}

// Started in a folder without a show, the player says that it takes one.
TEST_F(ScriptDiagnostic, WithoutAShowTheFolderArgumentIsNamed) {
    removeFile("script.txt");
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(showDir());
    const PlayerRun bare = runProgram(VKPLAYER_BIN, {"--headless", "--mute"});
    std::filesystem::current_path(started);
    const std::vector<std::string> lines = lastLines(bare, 2);
    ASSERT_EQ(lines.size(), 2u) << describe(bare);
    EXPECT_EQ(lines[0], "vkplayer: 'script.txt' is not in " + showDir().string() +
                            ", which has no archive data.vkz to look in; vkplayer plays the show in the current "
                            "folder, or in the folder it is given: vkplayer [options] SHOW_DIR");
    EXPECT_EQ(lines[1], "Error critico: Archivo 'script.txt' no encontrado!");
    // Given the folder, the player does not tell what was given.
    const PlayerRun named = runPlayer({"--headless", "--mute", showDir().string()});
    EXPECT_EQ(lastLines(named, 2).at(0),
              "vkplayer: 'script.txt' is not in " + showDir().string() + ", which has no archive data.vkz to look in");
}

}  // namespace
}  // namespace e2e
