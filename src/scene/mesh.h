// Mesh: a rigid mesh node. Its transform is a target's (scale, rotation,
// translation, then the parent's world), with the object-offset matrix in
// front of it for the geometry. At link its corners are welded into three
// device buffers, lit (by normal index), coloured (by colour index) and unlit
// (by position index); it draws the coloured one when it has colours, else
// the lit one when it has normals, else the unlit one.
//
// "Msh " content: the mesh data, "Pos ", "Rot ", "Scl ", then the offset
// matrix as four rows of three floats (x axis, y axis, z axis, translation).
#pragma once

#include <cstdint>
#include <memory>

#include "anim/vec4.h"
#include "render/warpper_mesh.h"
#include "base/grow_array.h"
#include "scene/mesh_data.h"
#include "scene/mesh_welding.h"
#include "scene/scene_node.h"
#include "scene/transform_tracks.h"

namespace scene {

class Mesh : public SceneNode {
public:
    Mesh() : SceneNode(io::chunkId("Msh ")) {}

    // Deferred (false) when its transparency differs from the pass; skipped
    // when its box lies outside the view; else drawn with its material.
    bool draw(std::int32_t pass) override;
    anim::Matrix4 update(std::int32_t time) override;
    void read(io::ChunkInput& input) override;
    // The bounding box, then the welded buffers, committed.
    void link(Scene& scene) override;

    // The buffer draw uses.
    render::WarpperMesh& drawnBuffer() const;

    Scene* scene = nullptr;
    MeshData mesh;
    std::unique_ptr<render::WarpperMesh> litBuffer, colorBuffer, unlitBuffer;
    base::GrowArray<MeshVertex> vertices;               // welding scratch of the lit and unlit builds
    base::GrowArray<std::int32_t> cornerVertices;
    std::int32_t vertexCount = 0;                 // U of the last of the lit and unlit builds
    base::GrowArray<ColorVertex> colorVertices;
    base::GrowArray<std::int32_t> colorCornerVertices;
    std::int32_t colorVertexCount = 0;
    anim::Vec4 boxMax, boxMin;                    // of the positions and the origin
    TransformTracks tracks;

private:
    void computeBox();
};

}  // namespace scene
