// Shows whose files sit in data.vkz: the script itself, a scene and the
// texture its material names; the disk copy winning over the member; music,
// which is only ever read from disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "player_fixture.h"
#include "show_scenes.h"

namespace {

using namespace e2e;

class ArchiveShow : public ShowTest {};

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A script that fills the frame with one colour for one frame.
std::string fillScript(const char* rgb) {
    return std::string("warpper.clear(1, 1);\nwarpper.drawRectangle(0, 0, 1, 1, ") + rgb + ", 1);\nwarpper.flip();\n";
}

TEST_F(ArchiveShow, ScriptFoundOnlyInTheArchiveWhateverTheLetterCaseOfItsName) {
    for (const char* member : {"script.txt", "SCRIPT.TXT", "Script.Txt"}) {
        clearCapture();
        removeFile("data.vkz");
        writeArchive({{member, bytesOf(fillScript("1, 0, 0"))}});
        const PlayerRun run = play({"--fps", "30"});
        EXPECT_EQ(run.exitStatus, 0) << member << describe(run);
        ASSERT_EQ(capturedFrames(), 1) << member;
        EXPECT_EQ(frame(1).rgb(320, 240), 0xFF0000u) << member;
    }
}

TEST_F(ArchiveShow, ScriptOnDiskWinsOverTheArchivesScript) {
    writeArchive({{"script.txt", bytesOf(fillScript("1, 0, 0"))}});
    writeScript(fillScript("0, 0, 1"));
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(capturedFrames(), 1);
    EXPECT_EQ(frame(1).rgb(320, 240), 0x0000FFu);
}

// A large script member is read where it was unpacked: its NUL bytes count
// as blanks and its last byte is still read (the text ends after the member).
TEST_F(ArchiveShow, LargeScriptMemberWithZeroBytesRuns) {
    std::string script(8 << 20, '\0');
    script.replace(script.size() / 2, 14, "float x = 1; \n");
    script += fillScript("0, 1, 0") + "warpper.noExiste(x)";
    writeArchive({{"script.txt", bytesOf(script)}});
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(),
              "Error critico: Miembro 'noExiste' no implementado o no existente en linea 5. Tiene 1 argumentos");
    ASSERT_EQ(capturedFrames(), 1);
    EXPECT_EQ(frame(1).rgb(320, 240), 0x00FF00u);
}

// The member's bytes are stored as they are; one of them is changed after
// the archive was written, so its CRC no longer matches.
TEST_F(ArchiveShow, DamagedScriptMemberEndsWithTheCrcMessage) {
    const std::string script = fillScript("1, 0, 0");
    writeArchive({{"Script.txt", bytesOf(script)}}, true);
    std::vector<std::uint8_t> archive = fileBytes("data.vkz");
    const auto at = std::search(archive.begin(), archive.end(), script.begin(), script.end());
    ASSERT_NE(at, archive.end());
    *(at + script.find("1, 0, 0")) = '0';
    writeText("data.vkz", std::string(archive.begin(), archive.end()));
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(), "Error critico: Error de CRC en archivo comprimido 'script.txt'.");
    EXPECT_EQ(capturedFrames(), 0);
}

// The scene and its texture exist only as members (the texture's member name
// in other letter case than the material's map); the script is on disk.
TEST_F(ArchiveShow, SceneAndItsTextureAreReadFromTheArchive) {
    sw::SceneFile scene;
    scene.nodes.push_back(freeCamera("Camara"));
    scene.nodes.push_back(squareNode("Cuadro", 0, 2, {0, 0, 0}));
    scene.materials.push_back(texturedMaterial("VERDE", "textura.png"));
    writeScene(scene, "escena.vkx");
    writePng("textura.png", 0xFF00FF00);
    writeArchive({{"Escena.VKX", fileBytes("escena.vkx")}, {"Textura.PNG", fileBytes("textura.png")}});
    removeFile("escena.vkx");
    removeFile("textura.png");
    writeScript(R"(Scene s;
s.load("escena.vkx");
warpper.lightsOn(0);
warpper.clear(1, 1);
s.draw(0);
warpper.flip();
)");
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 0) << describe(run);
    ASSERT_EQ(capturedFrames(), 1);
    const Frame shown = frame(1);
    const Pixel centre = pixelOf(0, 0), corner = pixelOf(1.8f, 1.8f), beside = pixelOf(2.5f, 0);
    EXPECT_EQ(shown.rgb(centre.x, centre.y), 0x00FF00u);
    EXPECT_EQ(shown.rgb(corner.x, corner.y), 0x00FF00u);
    EXPECT_EQ(shown.rgb(beside.x, beside.y), 0u);
}

TEST_F(ArchiveShow, MissingTextureOfAnArchivedSceneNamesTheTexture) {
    sw::SceneFile scene;
    scene.nodes.push_back(freeCamera("Camara"));
    scene.nodes.push_back(squareNode("Cuadro", 0, 2, {0, 0, 0}));
    scene.materials.push_back(texturedMaterial("VERDE", "falta.png"));
    writeScene(scene, "escena.vkx");
    writeArchive({{"escena.vkx", fileBytes("escena.vkx")}});
    removeFile("escena.vkx");
    writeScript("Scene s;\ns.load(\"escena.vkx\");\n");
    const PlayerRun run = play({"--fps", "30"});
    EXPECT_EQ(run.exitStatus, 255) << describe(run);
    EXPECT_EQ(run.lastErrorLine(), "Error critico: Archivo 'falta.png' no encontrado!");
}

// A short 8-bit mono PCM WAV file.
std::vector<std::uint8_t> wavFile() {
    const std::uint32_t rate = 8000, samples = 800;
    std::vector<std::uint8_t> bytes(44 + samples);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); };
    auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&bytes[at], &v, 2); };
    std::memcpy(&bytes[0], "RIFF", 4);
    put32(4, 36 + samples);
    std::memcpy(&bytes[8], "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);  // PCM
    put16(22, 1);  // mono
    put32(24, rate);
    put32(28, rate);
    put16(32, 1);
    put16(34, 8);
    std::memcpy(&bytes[36], "data", 4);
    put32(40, samples);
    for (std::uint32_t i = 0; i < samples; ++i) bytes[44 + i] = static_cast<std::uint8_t>(i % 16 < 8 ? 96 : 160);
    return bytes;
}

constexpr const char* kMusicScript = R"(warpper.initSound();
warpper.createStream("musica.wav");
warpper.playStream();
warpper.clear(1, 1);
warpper.flip();
)";

TEST_F(ArchiveShow, MusicIsReadFromDiskOnlyNeverFromTheArchive) {
    writeScript(kMusicScript);
    writeArchive({{"musica.wav", wavFile()}});
    const PlayerRun fromArchive = play({"--fps", "30"});
    EXPECT_EQ(fromArchive.exitStatus, 255) << describe(fromArchive);
    EXPECT_EQ(fromArchive.lastErrorLine(), "Error critico: Error 'musica.wav' no encontrado.");

    const std::vector<std::uint8_t> wav = wavFile();
    writeText("musica.wav", std::string(wav.begin(), wav.end()));
    clearCapture();
    const PlayerRun fromDisk = play({"--fps", "30"});
    EXPECT_EQ(fromDisk.exitStatus, 0) << describe(fromDisk);
    EXPECT_EQ(capturedFrames(), 1);
}

}  // namespace
