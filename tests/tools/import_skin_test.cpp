// glTF skins: a skinned strip that the test writes imports as a skinned
// mesh whose bones are the nodes of its joints, with its weights and each
// position's place in each joint's space, and the player carries it with the
// joint: in memory, and in the frames the real player draws.
#include <map>

#include "made_models.h"
#include "scene/skinned_mesh.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

class ImportSkin : public VkixTest {
protected:
    scene::SkinnedMesh* importStrip() {
        writeSkinnedGltf(folder_);
        load(importModel(path("strip.gltf"), "show/scene.vkx"));
        EXPECT_EQ(countOf<scene::SkinnedMesh>(), 1);
        return nodeNamed<scene::SkinnedMesh>("Strip");
    }

    std::string boneName(const scene::SkinInfluence& influence) const {
        return scene_->node(influence.bone)->name;
    }
};

// Positions in the model's y-up world, weights by joint name, offsets in the joint's space.
struct Expected {
    float x, y;
    std::map<std::string, float> weights;
    std::map<std::string, float> offsetY;
};

TEST_F(ImportSkin, GltfSkinBecomesASkinnedMeshOnItsJointNodes) {
    const scene::SkinnedMesh* strip = importStrip();
    ASSERT_NE(strip, nullptr);
    const Expected expected[] = {
        {0, 0, {{"Root", 1}}, {{"Root", 0}}},
        {1, 0, {{"Root", 1}}, {{"Root", 0}}},
        {0, 1, {{"Root", 0.5f}, {"Tip", 0.5f}}, {{"Root", 1}, {"Tip", 0}}},
        {1, 1, {{"Root", 0.5f}, {"Tip", 0.5f}}, {{"Root", 1}, {"Tip", 0}}},
        {0, 2, {{"Tip", 1}}, {{"Tip", 1}}},
        {1, 2, {{"Tip", 1}}, {{"Tip", 1}}},
    };
    const scene::MeshData& mesh = strip->mesh;
    ASSERT_EQ(mesh.positions.size(), 6u);
    EXPECT_EQ(mesh.faceCount, 4);
    int matched = 0;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        for (const Expected& e : expected) {
            if (mesh.positions[i].x != e.x || mesh.positions[i].y != e.y) continue;
            ++matched;
            std::map<std::string, float> weights, offsetY;
            for (std::int32_t k = strip->skin.first[i]; k < strip->skin.first[i + 1]; ++k) {
                const scene::SkinInfluence& influence = strip->skin.influences[static_cast<std::size_t>(k)];
                weights[boneName(influence)] = influence.weight;
                offsetY[boneName(influence)] = influence.offset.y;
                EXPECT_FLOAT_EQ(influence.offset.x, e.x) << "position " << i;
            }
            EXPECT_EQ(weights, e.weights) << "position " << i;
            EXPECT_EQ(offsetY, e.offsetY) << "position " << i;
        }
    }
    EXPECT_EQ(matched, 6);
}

// The player's own deformation at 0 and 1000 ms: the top moves one unit
// along x (the model's x is the player's), the middle half a unit, the
// bottom stays; the model's up (+y) is the player's +z.
TEST_F(ImportSkin, PlayerCarriesThePositionsWithTheJoint) {
    scene::SkinnedMesh* strip = importStrip();
    ASSERT_NE(strip, nullptr);
    std::vector<scene::Float3> rest, moved;
    scene_->updateNodes(0);
    strip->deform(scene_->matrices.get());
    rest = strip->mesh.positions;
    scene_->updateNodes(1000);
    strip->deform(scene_->matrices.get());
    moved = strip->mesh.positions;
    ASSERT_EQ(rest.size(), 6u);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const float height = rest[i].z;
        EXPECT_NEAR(rest[i].y, 0, 1e-5f) << i;
        // 1000 ms is the animation's end, which lies between the last two samples at 30 a second.
        EXPECT_NEAR(moved[i].x - rest[i].x, height / 2, 0.01f) << "position " << i << " at height " << height;
        EXPECT_NEAR(moved[i].z, rest[i].z, 1e-4f) << i;
    }
}

// Mean x of the lit pixels in rows [y0, y1); -1 when none is lit.
double meanLitX(const platform::image::Image& frame, std::uint32_t y0, std::uint32_t y1) {
    double sum = 0;
    int lit = 0;
    for (std::uint32_t y = y0; y < y1; ++y)
        for (std::uint32_t x = 0; x < frame.width; ++x)
            if ((frame.at(x, y) & 0xFFFFFF) != 0) {
                sum += x;
                ++lit;
            }
    return lit == 0 ? -1 : sum / lit;
}

// The lit rows' first and last.
std::pair<std::uint32_t, std::uint32_t> litRows(const platform::image::Image& frame) {
    std::uint32_t first = frame.height, last = 0;
    for (std::uint32_t y = 0; y < frame.height; ++y)
        for (std::uint32_t x = 0; x < frame.width; ++x)
            if ((frame.at(x, y) & 0xFFFFFF) != 0) {
                first = std::min(first, y);
                last = std::max(last, y);
            }
    return {first, last};
}

TEST_F(ImportSkin, DrawnFramesShowTheTopFollowingTheJoint) {
    ASSERT_NE(importStrip(), nullptr);
    writeText("show/script.txt", R"(Scene s;
s.load("scene.vkx");
warpper.lightsOn(1);
warpper.clear(1, 1);
s.draw(0);
warpper.flip();
warpper.clear(1, 1);
s.draw(1000);
warpper.flip();
)");
    const RunResult played = playShow(path("show"), path("frames"), 30);
    ASSERT_EQ(played.status, 0) << played.err;
    const auto rest = readFrame(path("frames") / frameName(1));
    const auto moved = readFrame(path("frames") / frameName(2));
    ASSERT_TRUE(rest && moved);
    ASSERT_GT(litPixels(*rest), 500);
    ASSERT_GT(litPixels(*moved), 500);
    // The top fifth of the resting strip in both frames; its lowest corner,
    // which only Root carries, where the lowest rows of each frame are lit.
    const auto [top, bottom] = litRows(*rest);
    const std::uint32_t band = (bottom - top) / 5;
    const double topShift = meanLitX(*moved, top, top + band) - meanLitX(*rest, top, top + band);
    EXPECT_GT(topShift, 30) << "the top follows the joint to the right";
    EXPECT_EQ(litRows(*moved).second, bottom);
    EXPECT_NEAR(meanLitX(*moved, bottom - 2, bottom + 1), meanLitX(*rest, bottom - 2, bottom + 1), 3) << "the bottom stays";
}

}  // namespace
}  // namespace vkix_test
