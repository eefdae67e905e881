// Turns a model's mesh, given face by face with each corner's own values,
// into the mesh data of one or more scene-file meshes through the scene
// writer's MeshBuilder, which respects the player's welding. A mesh whose
// lists would need more entries than 16-bit indices address is cut into
// parts by faces, each part small enough.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_types.h"

namespace vkix {

struct MeshSource {
    std::string name;
    std::int32_t materialId = -1;
    scene_writer::MeshLists lists;
    std::vector<scene_writer::Vec3> positions;
    std::vector<std::array<scene_writer::Corner, 3>> faces;  // corners name positions by index
    // A skinned mesh: the influences of each position; empty for a rigid one.
    std::vector<std::vector<scene_writer::Influence>> skin;
};

struct MeshPart {
    scene_writer::MeshData mesh;
    std::vector<std::vector<scene_writer::Influence>> skin;  // one list per position of mesh; empty when rigid
};

// The parts in face order; every part is named source.name. A source
// without faces gives no part.
std::vector<MeshPart> buildMeshParts(const MeshSource& source);

// The name of the k-th part (from 0) of a mesh called name: name itself, then
// name#2, name#3, ...
std::string partName(const std::string& name, std::size_t k);

}  // namespace vkix
