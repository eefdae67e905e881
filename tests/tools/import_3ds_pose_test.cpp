// What the player makes of an imported 3D Studio file, against what the file
// and lib3ds say: each node's world matrix at every key frame is the one
// lib3ds evaluates, the stored vertices sit where the first frame puts them
// (the modeller's own two records agree), a rolled target camera looks as
// lib3ds's camera matrix does, and every welded corner shows its own
// position, texture coordinate and smoothing-group normal.
#include <lib3ds/file.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "scene/camera.h"
#include "scene/mesh.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

struct FileFree {
    void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};
using File3ds = std::unique_ptr<Lib3dsFile, FileFree>;

std::int32_t frameMs(int frame) { return scene::millisecondsFromTicks(frame * 160); }

// The largest difference of two matrices, relative to the larger of 1 and the
// largest element (world matrices of big scenes hold large translations).
float difference(const anim::Matrix4& a, const float b[4][4]) {
    float largest = 1, worst = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            largest = std::max(largest, std::fabs(b[r][c]));
            worst = std::max(worst, std::fabs(a(r, c) - b[r][c]));
        }
    return worst / largest;
}

float differenceFromIdentity(const anim::Matrix4& a) {
    const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    return difference(a, identity);
}

class Import3dsPose : public VkixTest {
protected:
    File3ds importBoth(const char* file) {
        const fs::path model = modelsDir() / file;
        load(importModel(model));
        File3ds read(lib3ds_file_load(model.string().c_str()));
        EXPECT_NE(read, nullptr);
        return read;
    }
};

TEST_F(Import3dsPose, WorldMatricesAreLib3dsOnesAtEveryKeyFrame) {
    VKIX_REQUIRE_MODELS();
    // Children of cameras are left out: lib3ds gives a camera node its
    // position alone, where the keyframer's child follows the whole camera
    // (see the next test).
    for (const char* file : {"CameraRollAnim.3ds", "TargetCameraAnim.3ds", "RotatingCube.3DS",
                             "cube_with_diffuse_texture.3DS", "cubes_with_alpha.3DS", "test1.3ds"}) {
        SCOPED_TRACE(file);
        File3ds read = importBoth(file);
        ASSERT_NE(read, nullptr);
        int compared = 0;
        for (int frame : {0, 1, 2, 45, 90, 150, 181}) {
            lib3ds_file_eval(read.get(), static_cast<float>(frame));
            scene_->updateNodes(frameMs(frame));
            for (std::int32_t i = 0; i < scene_->nodeCount; ++i) {
                const auto* mesh = dynamic_cast<const scene::Mesh*>(scene_->node(i));
                if (mesh == nullptr) continue;
                const Lib3dsNode* node = lib3ds_file_node_by_name(read.get(), mesh->name, LIB3DS_OBJECT_NODE);
                ASSERT_NE(node, nullptr) << mesh->name;
                EXPECT_LT(difference(mesh->world, node->matrix), 1e-5f) << mesh->name << " at frame " << frame;
                ++compared;
            }
        }
        EXPECT_GT(compared, 0);
    }
}

TEST_F(Import3dsPose, StoredVerticesSitWhereTheFirstFramePutsThem) {
    VKIX_REQUIRE_MODELS();
    // RotatingCube is left out: its vertices were stored at another frame.
    for (const char* file : {"CameraRollAnim.3ds", "CameraRollAnimWithChildObject.3ds", "TargetCameraAnim.3ds",
                             "cube_with_diffuse_texture.3DS", "cubes_with_alpha.3DS", "test1.3ds", "fels.3ds",
                             "nonbsd/cart_wheel.3DS", "nonbsd/jeep1.3ds", "nonbsd/pyramob.3DS"}) {
        SCOPED_TRACE(file);
        if (!fs::exists(modelsDir() / file)) continue;
        load(importModel(modelsDir() / file));
        scene_->updateNodes(scene_->startTime);
        for (std::int32_t i = 0; i < scene_->nodeCount; ++i)
            if (const auto* mesh = dynamic_cast<const scene::Mesh*>(scene_->node(i))) {
                // The offset and the world matrix cancel: allow the rounding of their translations.
                float largest = 0;
                for (float element : mesh->offset.m) largest = std::max(largest, std::fabs(element));
                EXPECT_LT(differenceFromIdentity(mesh->geometry), 1e-6f * (10 + largest)) << mesh->name;
            }
    }
}

TEST_F(Import3dsPose, RolledTargetCameraLooksAsLib3dsCameraMatrixSays) {
    VKIX_REQUIRE_MODELS();
    File3ds read = importBoth("CameraRollAnim.3ds");
    ASSERT_NE(read, nullptr);
    auto* camera = nodeNamed<scene::Camera>("Camera01");
    ASSERT_NE(camera, nullptr);
    for (int frame : {60, 120}) {
        lib3ds_file_eval(read.get(), static_cast<float>(frame));
        Lib3dsNode* eye = lib3ds_file_node_by_name(read.get(), "Camera01", LIB3DS_CAMERA_NODE);
        Lib3dsNode* target = lib3ds_file_node_by_name(read.get(), "Camera01", LIB3DS_TARGET_NODE);
        ASSERT_NE(eye, nullptr);
        ASSERT_NE(target, nullptr);
        ASSERT_GT(std::fabs(eye->data.camera.roll), 30);  // degrees: far from level at both frames
        // lib3ds's view: world to camera, x right, y forward, z up, roll in radians.
        Lib3dsMatrix view;
        lib3ds_matrix_camera(view, eye->data.camera.pos, target->data.target.pos,
                             eye->data.camera.roll * static_cast<float>(std::numbers::pi / 180));
        const anim::Matrix4 world = camera->update(frameMs(frame));
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(world(0, k), view[k][0], 1e-4f) << "right, frame " << frame;
            EXPECT_NEAR(world(1, k), view[k][2], 1e-4f) << "up, frame " << frame;
            EXPECT_NEAR(world(2, k), -view[k][1], 1e-4f) << "back, frame " << frame;
            EXPECT_NEAR(world(3, k), eye->data.camera.pos[k], 1e-3f) << "eye, frame " << frame;
        }
    }
}

// Normals as the importer computes them: by smoothing group, a mesh without
// any group smoothed as one.
std::vector<Lib3dsVector> expectedNormals(Lib3dsMesh& mesh) {
    bool grouped = false;
    for (Lib3dsDword f = 0; f < mesh.faces; ++f) grouped = grouped || mesh.faceL[f].smoothing != 0;
    if (!grouped)
        for (Lib3dsDword f = 0; f < mesh.faces; ++f) mesh.faceL[f].smoothing = 1;
    std::vector<Lib3dsVector> normals(3 * static_cast<std::size_t>(mesh.faces));
    lib3ds_mesh_calculate_normals(&mesh, normals.data());
    return normals;
}

TEST_F(Import3dsPose, EveryWeldedCornerShowsItsOwnPositionTextureCoordinateAndNormal) {
    VKIX_REQUIRE_MODELS();
    for (const char* file : {"cube_with_diffuse_texture.3DS", "test1.3ds", "fels.3ds", "CameraRollAnim.3ds"}) {
        SCOPED_TRACE(file);
        File3ds read = importBoth(file);
        ASSERT_NE(read, nullptr);
        for (Lib3dsMesh* source = read->meshes; source != nullptr; source = source->next) {
            const scene::Mesh* mesh = nodeNamed<scene::Mesh>(source->name);
            ASSERT_NE(mesh, nullptr) << source->name;
            const std::vector<Lib3dsVector> normals = expectedNormals(*source);
            const render::WarpperMesh& drawn = mesh->drawnBuffer();
            ASSERT_EQ(drawn.indexCount(), static_cast<std::int32_t>(3 * source->faces)) << source->name;
            for (std::int32_t k = 0; k < drawn.indexCount(); ++k) {
                const Lib3dsWord point = source->faceL[k / 3].points[k % 3];
                const int j = drawn.indices.at(k);
                const render::MeshPosition& p = drawn.positions.at(j);
                EXPECT_EQ(p.x, source->pointL[point].pos[0]) << source->name << " corner " << k;
                EXPECT_EQ(p.y, source->pointL[point].pos[1]) << source->name << " corner " << k;
                EXPECT_EQ(p.z, source->pointL[point].pos[2]) << source->name << " corner " << k;
                const render::MeshPosition& n = drawn.normals.at(j);
                EXPECT_NEAR(n.x, normals[k][0], 1e-6f) << source->name << " corner " << k;
                EXPECT_NEAR(n.y, normals[k][1], 1e-6f) << source->name << " corner " << k;
                EXPECT_NEAR(n.z, normals[k][2], 1e-6f) << source->name << " corner " << k;
                if (source->texels > 0) {
                    EXPECT_EQ(drawn.texCoords.at(j).u, source->texelL[point][0]) << source->name << " corner " << k;
                    EXPECT_EQ(drawn.texCoords.at(j).v, -source->texelL[point][1]) << source->name << " corner " << k;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vkix_test
