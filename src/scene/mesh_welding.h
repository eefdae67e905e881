// Welding: turning a mesh's face corners into the one vertex list and index
// list of a device buffer, once, when the scene is linked.
//
// A build has a key attribute whose index gives each corner its home slot:
// the normal index (lit build), the colour index (coloured build) or the
// position index (unlit build); H, the size of the key list, is the number of
// home slots. Within its home slot a corner is compared by texture coordinate
// only, and a home slot holding (0, 0) counts as free. A corner that finds its
// home slot taken by another texture coordinate goes to the first split slot
// (H, H + 1, ...) whose values all equal its own, or to a new one. All
// comparisons are exact.
#pragma once

#include <cstdint>

#include "base/grow_array.h"
#include "scene/mesh_data.h"

namespace render {
class WarpperMesh;
}

namespace scene {

// 16-bit indices address this many vertices.
inline constexpr std::int32_t kMaxWeldedVertices = 65536;

struct MeshVertex {
    Float3 position;
    Float3 normal;
    Float2 texCoord;
};
struct ColorVertex {
    Float3 position;
    std::uint32_t color = 0;
    Float2 texCoord;
};

// Each build fills its scratch list and corner map, hands every corner's
// values and every index to buffer, and returns the build's vertex count U.
// A build that would need more than 65536 vertices is rejected naming the mesh.
std::int32_t weldLit(const MeshData& mesh, const char* name, base::GrowArray<MeshVertex>& vertices,
                     base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer);
std::int32_t weldColored(const MeshData& mesh, const char* name, base::GrowArray<ColorVertex>& vertices,
                         base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer);
std::int32_t weldUnlit(const MeshData& mesh, const char* name, base::GrowArray<MeshVertex>& vertices,
                       base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer);

}  // namespace scene
