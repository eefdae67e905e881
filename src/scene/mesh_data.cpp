#include "scene/mesh_data.h"

#include "base/error.h"
#include "io/chunk_reader.h"
#include "render/packed_color.h"
#include "scene/field_reading.h"
#include "scene/scene_messages.h"

namespace scene {
namespace {

static_assert(sizeof(Float3) == 12 && sizeof(Float2) == 8);

// One index list of three indices a face, every index below listSize.
void readIndices(std::vector<std::uint16_t>& indices, std::int32_t faceCount, std::int32_t listSize,
                 const char* listName, const char* meshName) {
    checkListFits(faceCount, 6);
    readList(indices, 3 * faceCount);
    for (std::uint16_t index : indices)
        if (index >= listSize) base::raiseError(kMeshIndexMessage, listName, meshName, static_cast<int>(index));
}

}  // namespace

// The script's own packing, opaque: a component that is not a number counts as 0.
std::uint32_t packColor(const Float3& color) { return render::packColor(color.x, color.y, color.z, 1.0f); }

void MeshData::read(char* name, std::size_t nameCapacity, const char* nameField) {
    io::readString(name, nameCapacity, nameField);
    materialId = io::readInt32();
    positionCount = io::readInt32();
    faceCount = io::readInt32();
    texCoordCount = io::readInt32();
    colorCount = io::readInt32();
    normalCount = io::readInt32();
    readList(positions, positionCount);
    readIndices(positionIndices, faceCount, positionCount, "posicion", name);
    readList(faceExtra, 3 * faceCount);
    if (texCoordCount > 0) {
        readList(texCoords, texCoordCount);
        readIndices(texCoordIndices, faceCount, texCoordCount, "coordenada de textura", name);
        for (Float2& coordinate : texCoords) coordinate.v = -coordinate.v;
    }
    if (colorCount > 0) {
        readList(colors, colorCount);
        readIndices(colorIndices, faceCount, colorCount, "color", name);
    }
    if (normalCount > 0) {
        readList(normals, normalCount);
        readIndices(normalIndices, faceCount, normalCount, "normal", name);
    }
}

}  // namespace scene
