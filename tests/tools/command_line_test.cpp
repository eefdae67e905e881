// The vkix command line: a bad one prints the usage and exits with 2; --help
// prints it and --version the version, both exiting with 0; a model that cannot be imported ends with
// status 1 and the reason last on standard error.
#include <fstream>
#include <iterator>

#include "made_models.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

// Runs the vkix program with whole command lines and judges it from outside, by its exit status,
// its two output streams and the files it leaves. Four of the tests walk a table of cases in one
// loop; the other makes a show and reads it back. Status 2 means the arguments make no sense, 1
// that sound arguments met input that fails, and 0 success.
class VkixCommandLine : public VkixTest {};

TEST_F(VkixCommandLine, BadCommandLinesPrintTheUsageAndExitWith2) {
    // No file named here is written by this test. A well-formed import of an absent model ends
    // with status 1, so status 2 shows that the arguments are refused before the model is looked
    // for.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"dump"},
        {"dump", "a.vkx", "b.vkx"},
        {"dump", "a.vkx", "--fps", "30"},
        {"dump", "a.vkx", "--show"},
        {"import", "m.3ds"},
        {"import", "m.3ds", "-o"},
        {"import", "m.3ds", "-o", "x.vkx", "--fps", "0"},
        {"import", "m.3ds", "-o", "x.vkx", "--fps", "thirty"},
        {"import", "m.3ds", "-o", "x.vkx", "--rate", "2.5"},
        {"import", "m.3ds", "-o", "x.vkx", "--bogus"},
        {"import", "m.3ds", "n.3ds", "-o", "x.vkx"},
        {"import", "m.3ds", "-o", "x.vkx", "--seconds", "0"},
        {"import", "m.3ds", "-o", "x.vkx", "--music", "a.ogg"},
        {"show", "m.3ds"},
        {"show", "m.3ds", "-o", "dir", "--seconds", "4000"},
        {"show", "m.3ds", "-o", "dir", "--title"},
        {"pack"},
        {"pack", "dir", "other"},
        {"pack", "dir", "-o", "x"},
        {"import", "m.3ds", "--output=x.vkx"},
        {"import", "m.3ds", "-o", "x.vkx", "--seconds="},
        {"import", "m.3ds", "-o", "x.vkx", "--no-default-view=1"},
    };
    for (const std::vector<std::string>& arguments : cases) {
        std::string shown;
        for (const std::string& argument : arguments) shown += argument + " ";
        const RunResult result = runVkix(arguments);
        EXPECT_EQ(result.status, 2) << shown;
        // rfind from position 0 can match only at the very front, so this is a starts-with test: 0
        // on a match, npos otherwise.
        EXPECT_EQ(result.err.rfind("vkix: ", 0), 0u) << shown << result.err;
        EXPECT_NE(result.err.find("usage: vkix dump FILE"), std::string::npos) << shown;
        EXPECT_EQ(result.out, "") << shown;
    }
}

TEST_F(VkixCommandLine, HelpAndVersionPrintOnStandardOutput) {
    // The last row puts --version after a dump of a file that is not there: status 0 shows that
    // the request wins over the command.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"import", "--help"}, "usage: vkix dump FILE"},
        {{"-h"}, "usage: vkix dump FILE"},
        {{"--version"}, "vkix " VK_VERSION "\n"},
        {{"dump", "x.vkx", "--version"}, "vkix " VK_VERSION "\n"},
    };
    for (const auto& [arguments, start] : cases) {
        const RunResult result = runVkix(arguments);
        EXPECT_EQ(result.status, 0) << arguments.back();
        EXPECT_EQ(result.out.rfind(start, 0), 0u) << arguments.back() << result.out;
        EXPECT_EQ(result.err, "");
    }
}

TEST_F(VkixCommandLine, ModelsThatCannotBeImportedEndWithTheReason) {
    writeText("notes.txt", "not a model\n");
    writeText("fake.3ds", "not a 3D Studio file at all\n");
    struct Case {
        std::string model;
        std::string message;
    } cases[] = {
        {path("none.3ds").string(), "'" + path("none.3ds").string() + "' is not there."},
        {path("notes.txt").string(),
         "The model '" + path("notes.txt").string() + "' is of no kind vkix knows (.3ds, .gltf, .glb or .obj)."},
        {path("fake.3ds").string(),
         "The model '" + path("fake.3ds").string() + "' cannot be read: it is not a 3D Studio file lib3ds can read"},
        {path("damaged.3ds").string(), "The model '" + path("damaged.3ds").string() + "' cannot be read: the file is damaged"},
    };
    // A face that names point 60000 of a three-point mesh: lib3ds reads past its points.
    writeKeyframed3ds(path("damaged.3ds"));
    std::string bytes;
    {
        // The inner block closes this stream before the same path is opened again for writing.
        std::ifstream in(path("damaged.3ds"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The search for the second pair of bytes starts at the first pair, so an equal pair earlier
    // in the file is not taken for it. When either is missing the result is npos (a search from
    // npos finds nothing), and the assertion below stops the test before bytes is indexed out of
    // range.
    const std::size_t faces = bytes.find(std::string("\x20\x41", 2), bytes.find(std::string("\x10\x41", 2)));
    ASSERT_NE(faces, std::string::npos);
    // 60000 is 0xEA60 and the format stores the low byte first: 0x60 goes here, 0xEA to the byte
    // after it.
    bytes[faces + 8] = static_cast<char>(60000 & 0xFF);
    bytes[faces + 9] = static_cast<char>(60000 >> 8);
    // The temporary stream closes at the end of this statement, so the damaged file is complete on
    // disk before vkix reads it.
    std::ofstream(path("damaged.3ds"), std::ios::binary) << bytes;
    for (const Case& c : cases) {
        const RunResult result = runVkix({"import", c.model, "-o", path("out.vkx").string()});
        EXPECT_EQ(result.status, 1) << c.model;
        EXPECT_EQ(result.lastErrorLine(), "Error critico: " + c.message);
        EXPECT_FALSE(std::filesystem::exists(path("out.vkx"))) << c.model;
    }
}

TEST_F(VkixCommandLine, OptionsTakeTheirValueAfterAnEqualsSignToo) {
    writeObjCube(folder_);
    // The title holds an equals sign of its own: the option must be split at the first one, giving
    // --title and the value Cubo = 1.
    const RunResult made = runVkix({"show", path("cube.obj").string(), "-o", path("show").string(), "--seconds=3",
                                    "--title=Cubo = 1"});
    ASSERT_EQ(made.status, 0) << made.err;
    const scene::Scene& loaded = load(path("show/scene.vkx"));
    EXPECT_EQ(loaded.endTime, 3000);
    std::ifstream script(path("show/script.txt"));
    const std::string text((std::istreambuf_iterator<char>(script)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"Cubo = 1\""), std::string::npos) << text;
}

TEST_F(VkixCommandLine, ShowsAndPacksThatCannotBeMadeEndWithTheReason) {
    writeObjCube(folder_);
    const std::string music = path("none.ogg").string(), folder = path("nowhere").string();
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"show", path("cube.obj").string(), "-o", path("show").string(), "--music", music},
         "'" + music + "' is not there."},
        {{"pack", folder}, "The folder '" + folder + "' cannot be opened."},
    };
    for (const auto& c : cases) {
        const RunResult result = runVkix(c.arguments);
        EXPECT_EQ(result.status, 1) << c.arguments[0];
        EXPECT_EQ(result.lastErrorLine(), "Error critico: " + c.message);
    }
    // The absent music has to be noticed before the folder of the show is created.
    EXPECT_FALSE(std::filesystem::exists(path("show"))) << "nothing is written";
}

}  // namespace
}  // namespace vkix_test
