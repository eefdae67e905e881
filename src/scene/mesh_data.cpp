/*
 * Reads the indexed lists of a mesh and rejects indices that lie outside them. The counts come
 * first in the file and decide which of the later lists are present, so the reading order here
 * must match the file exactly. Each value list is read before the indices that refer to it.
 */
#include "scene/mesh_data.h"

#include "base/error.h"
#include "io/chunk_reader.h"
#include "render/packed_color.h"
#include "scene/field_reading.h"
#include "scene/scene_messages.h"

namespace scene {
namespace {

// readList copies file bytes straight into these structs, so padding would misplace the elements.
static_assert(sizeof(Float3) == 12 && sizeof(Float2) == 8);

// One index list of three indices a face, every index below listSize.
void readIndices(io::ChunkInput& input, std::vector<std::uint16_t>& indices, std::int32_t faceCount,
                 std::int32_t listSize, const char* listName, const char* meshName) {
    // Three 2-byte indices make 6 bytes a face, so 10 faces need 60. Checking first stops a
    // negative or oversized face count before 3 × faceCount is formed.
    checkListFits(input, faceCount, 6);
    readList(input, indices, 3 * faceCount);
    // A list of 4 elements accepts indices 0 to 3; an empty list accepts none.
    for (std::uint16_t index : indices)
        if (index >= listSize) base::raiseError(kMeshIndexMessage, listName, meshName, static_cast<int>(index));
}

}  // namespace

// The script's own packing, opaque: a component that is not a number counts as 0.
std::uint32_t packColor(const Float3& color) { return render::packColor(color.x, color.y, color.z, 1.0f); }

void MeshData::read(io::ChunkInput& input, char* name, std::size_t nameCapacity, const char* nameField) {
    io::readString(input, name, nameCapacity, nameField);
    materialId = io::readInt32(input);
    positionCount = io::readInt32(input);
    faceCount = io::readInt32(input);
    texCoordCount = io::readInt32(input);
    colorCount = io::readInt32(input);
    normalCount = io::readInt32(input);
    readList(input, positions, positionCount);
    readIndices(input, positionIndices, faceCount, positionCount, "posicion", name);
    readList(input, faceExtra, 3 * faceCount);
    // A count of zero or less means that neither the values nor their indices are read; colours
    // and normals follow the same rule.
    if (texCoordCount > 0) {
        readList(input, texCoords, texCoordCount);
        readIndices(input, texCoordIndices, faceCount, texCoordCount, "coordenada de textura", name);
        for (Float2& coordinate : texCoords) coordinate.v = -coordinate.v;
    }
    if (colorCount > 0) {
        readList(input, colors, colorCount);
        readIndices(input, colorIndices, faceCount, colorCount, "color", name);
    }
    if (normalCount > 0) {
        readList(input, normals, normalCount);
        readIndices(input, normalIndices, faceCount, normalCount, "normal", name);
    }
}

}  // namespace scene
