// A show reads nothing outside its folder, through the real player: textures,
// scenes and music named by '..', by an absolute path, or through a symbolic
// link (to a file or a folder) that leads out of the folder end the show with
// the message of a missing file, although the outside file is valid and would
// load; links that stay inside the folder keep working.
#include <unistd.h>

#include <filesystem>

#include "player_fixture.h"
#include "show_scenes.h"
#include "support/media_reader.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Kind {
    const char* extension;
    std::string (*script)(const std::string& name);
    const char* missingFormat;  // the failure's last line, %s the name
};

std::string textureScript(const std::string& name) { return "warpper.uploadTexture(\"" + name + "\");\n"; }
std::string sceneScript(const std::string& name) { return "Scene s;\ns.load(\"" + name + "\");\n"; }
std::string musicScript(const std::string& name) {
    return "warpper.initSound();\nwarpper.createStream(\"" + name + "\");\nwarpper.playStream();\n";
}

const Kind kKinds[] = {
    {"png", textureScript, "Error critico: Archivo '%s' no encontrado!"},
    {"vkx", sceneScript, "Error critico: Archivo '%s' no encontrado!"},
    {"wav", musicScript, "Error critico: Error '%s' no encontrado."},
};

std::string lineFor(const char* format, const std::string& name) {
    const std::string text = format;
    const std::size_t at = text.find("%s");
    return text.substr(0, at) + name + text.substr(at + 2);
}

class ShowFolderReach : public ShowTest {
protected:
    fs::path outside() const { return rootDir() / "outside"; }

    // file.EXT, valid, written in the show folder and moved to where.
    void writeValid(const std::string& extension, const fs::path& where) const {
        const std::string name = "valid." + extension;
        if (extension == "png") writePng(name, 0xFFFF0000);
        if (extension == "wav") test_support::writeToneWav(showPath(name), 0.5);
        if (extension == "vkx") {
            sw::SceneFile scene;
            scene.nodes.push_back(freeCamera("Camara"));
            writeScene(scene, name);
        }
        fs::create_directories(where.parent_path());
        fs::rename(showPath(name), where);
    }

    void link(const std::string& target, const std::string& name) const {
        ASSERT_EQ(::symlink(target.c_str(), showPath(name).c_str()), 0) << name;
    }

    // The show folder holding inside.EXT and sub/, the folder beside it holding
    // outside.EXT, and links of every kind between them.
    void layOut(const std::string& extension) const {
        fs::remove_all(showDir());
        fs::remove_all(outside());
        fs::create_directories(showDir() / "sub");
        const std::string outsideFile = "outside." + extension;
        writeValid(extension, outside() / outsideFile);
        writeValid(extension, showDir() / ("inside." + extension));
        link((outside() / outsideFile).string(), "absolute-out." + extension);
        link("../outside/" + outsideFile, "relative-out." + extension);
        link("sub/../inside." + extension, "in." + extension);
        link("../outside", "outdir");
        link("..", "sub/up");
    }
};

TEST_F(ShowFolderReach, NamesLeadingOutOfTheFolderAreMissing) {
    for (const Kind& kind : kKinds) {
        const std::string extension = kind.extension;
        const std::string outsideFile = "outside." + extension;
        const std::string refused[] = {
            "../outside/" + outsideFile,
            (outside() / outsideFile).string(),
            "sub/../../outside/" + outsideFile,
            "absolute-out." + extension,
            "relative-out." + extension,
            "outdir/" + outsideFile,
            "sub/up/../outside/" + outsideFile,
        };
        for (const std::string& name : refused) {
            layOut(extension);
            writeScript(kind.script(name));
            const PlayerRun run = play({"--fps", "30"});
            EXPECT_EQ(run.exitStatus, 255) << name << ": " << describe(run);
            EXPECT_EQ(run.lastErrorLine(), lineFor(kind.missingFormat, name)) << name;
            EXPECT_NE(run.errorOutput.find("names outside the show folder are not read"), std::string::npos)
                << name << ": " << describe(run);
        }
    }
}

TEST_F(ShowFolderReach, NamesStayingInsideTheFolderLoad) {
    for (const Kind& kind : kKinds) {
        const std::string extension = kind.extension;
        for (const std::string& name : {"inside." + extension, "in." + extension, "sub/../inside." + extension,
                                        "sub/up/inside." + extension}) {
            layOut(extension);
            writeScript(kind.script(name));
            const PlayerRun run = play({"--fps", "30"});
            EXPECT_EQ(run.exitStatus, 0) << name << ": " << describe(run);
        }
    }
}

}  // namespace
}  // namespace e2e
