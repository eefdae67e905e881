// The bound on a model's size: an OBJ's triangles counted from its face
// lines alone, and a model past the bound ending the import at once with a
// message that names the count and the bound.
#include <fstream>

#include "support/raised_text.h"
#include "vkix/model_size.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

class ModelSize : public VkixTest {};

TEST_F(ModelSize, ObjTrianglesAreCountedFromTheFaceLines) {
    struct Case {
        const char* text;
        std::uint64_t triangles;
    };
    for (const Case& c : {Case{"f 1 2 3\n", 1}, Case{"f 1 2 3 4\n", 2}, Case{"f 1/1/1 2/2/2 3/3/3 4/4/4 5/5/5", 3},
                          Case{"  \tf\t1 2 3  \r\n", 1}, Case{"f 1 2\n", 0}, Case{"fo 1 2 3\n# f 1 2 3\nv 1 2 3\n", 0},
                          Case{"vf 1 2 3\n", 0}, Case{"f 1 2 3\nf 4 5 6 7\n\nf 1 2 3 4 5 6\n", 7}, Case{"", 0}}) {
        writeText("model.obj", c.text);
        EXPECT_EQ(vkix::objTriangleCount(path("model.obj").string()), c.triangles) << c.text;
    }
}

// A face list far beyond the bound is refused before the model library reads it.
TEST_F(ModelSize, ObjBeyondTheBoundEndsTheImportWithTheCountAndTheBound) {
    {
        std::ofstream model(path("huge.obj"), std::ios::binary);
        model << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
        for (int i = 0; i < 1'000'001; ++i) model << "f 1 2 3 1 2 3\n";  // four triangles each
    }
    const RunResult run = runVkix({"import", path("huge.obj").string(), "-o", path("huge.vkx").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.lastErrorLine(), "Error critico: The model '" + path("huge.obj").string() +
                                       "' has 4000004 triangles; vkix imports models of at most 4000000.");
    EXPECT_FALSE(std::filesystem::exists(path("huge.vkx")));
    EXPECT_EQ(test_support::raisedText([&] { vkix::checkModelTriangles("m.obj", vkix::kMaxModelTriangles + 1); }),
              "The model 'm.obj' has 4000001 triangles; vkix imports models of at most 4000000.");
}

}  // namespace
}  // namespace vkix_test
