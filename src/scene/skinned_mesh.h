// SkinnedMesh: a mesh deformed by the world matrices of other nodes, its
// bones. It has no transform of its own: every frame each position becomes a
// weighted blend of bone-space offsets carried by the bones' current world
// matrices, smooth normals are recomputed from the deformed triangles, and the
// result is drawn in world space. Corners are welded once, keyed by the
// normal index; the file's normals only decide where vertices split.
//
// "Def " content: the mesh data, then for each position its influence count
// and that many influences (bone node index, weight, offset x, y, z).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "render/warpper_mesh.h"
#include "base/grow_array.h"
#include "scene/mesh_data.h"
#include "scene/mesh_welding.h"
#include "scene/scene_node.h"

namespace scene {

// One bone acting on a position; the weight is used as stored.
struct SkinInfluence {
    std::int32_t bone = 0;  // object number
    float weight = 0;
    Float3 offset;          // the position in the bone's space
};

// The influences of every position, one list after the other: position i has
// the influences first[i] to first[i + 1] - 1, so a frame walks one array.
struct Skin {
    std::vector<std::int32_t> first;  // V + 1 entries
    std::vector<SkinInfluence> influences;

    std::int32_t influenceCount(std::size_t position) const { return first[position + 1] - first[position]; }
};

class SkinnedMesh : public SceneNode {
public:
    SkinnedMesh() : SceneNode(io::chunkId("Def ")) {}

    // Deferred (false) when its transparency differs from the pass; else
    // deforms, uploads and draws under the identity world.
    bool draw(std::int32_t pass) override;
    void read(io::ChunkInput& input) override;
    // Rejects a mesh without normals and a bone index that names no node;
    // welds the corners into buffer.
    void link(Scene& scene) override;

    // The frame's work without the device: positions from the bones' matrices
    // (the scene's matrix table), smooth normals, both handed to buffer.
    // Allocates nothing.
    void deform(const anim::Matrix4* boneMatrices);

    Scene* scene = nullptr;
    MeshData mesh;                                  // positions are overwritten by deform
    std::unique_ptr<render::WarpperMesh> buffer;
    base::GrowArray<MeshVertex> vertices;                 // welding scratch
    base::GrowArray<bool> homeWritten;                    // welding scratch: home slot written yet
    base::GrowArray<std::uint16_t> vertexSources;         // the position each vertex shows
    base::GrowArray<std::uint16_t> cornerVertices;
    std::int32_t vertexCount = 0;                   // U
    Skin skin;
    std::vector<Float3> normalSums;                 // per position, reused every frame

private:
    void weld();
};

}  // namespace scene
