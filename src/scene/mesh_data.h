// The mesh data of rigid and skinned meshes as the scene file keeps it:
// separate indexed lists of positions, texture coordinates, colours and
// normals, each face naming one index per list for each of its three corners
// (corner c of face f is element 3f + c of every index list).
//
// In the file: name, material id, counts V F T C N, positions (V × 3 floats),
// position indices (F × 3 uint16), face extras (F × 3 bytes), then when T > 0
// the texture coordinates (v negated on reading) and their indices, when C > 0
// the colours and their indices, when N > 0 the normals and their indices.
#pragma once

#include <cstdint>
#include <vector>

#include "io/chunk_input.h"

namespace scene {

struct Float3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Float3&, const Float3&) = default;
};
struct Float2 {
    float u = 0, v = 0;
    friend bool operator==(const Float2&, const Float2&) = default;
};

struct MeshData {
    std::int32_t materialId = -1;
    std::int32_t positionCount = 0, faceCount = 0, texCoordCount = 0, colorCount = 0, normalCount = 0;
    std::vector<Float3> positions;
    std::vector<std::uint16_t> positionIndices;
    std::vector<std::uint8_t> faceExtra;  // read and not used
    std::vector<Float2> texCoords;
    std::vector<std::uint16_t> texCoordIndices;
    std::vector<Float3> colors;
    std::vector<std::uint16_t> colorIndices;
    std::vector<Float3> normals;
    std::vector<std::uint16_t> normalIndices;

    // Reads the name into name and the rest into this record. Every index is
    // checked against its list: an index that names nothing is rejected
    // naming the object.
    void read(io::ChunkInput& input, char* name, std::size_t nameCapacity, const char* nameField);
    std::int32_t cornerCount() const { return 3 * faceCount; }
    bool hasTexCoords() const { return texCoordCount > 0; }
};

// 0xFF000000 + R·65536 + G·256 + B with R = trunc(r × 255) and so on. The
// components are clamped to 0..1 first, so a stray value cannot spill into
// the neighbouring bytes.
std::uint32_t packColor(const Float3& color);

}  // namespace scene
