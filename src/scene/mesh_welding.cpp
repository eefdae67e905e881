/*
 * Gives each face corner of a mesh a vertex slot and fills the device buffer along the way. The
 * template weld walks the corners in order; a build type supplies the key, the values and the
 * comparison, and chooseSlot picks the home slot, an earlier split slot or a new one. The scratch
 * list vertices keeps what each slot last received, and later corners are compared with that, so
 * the slot numbers depend on corner order.
 */
#include "scene/mesh_welding.h"

#include "base/error.h"
#include "render/warpper_mesh.h"
#include "scene/scene_messages.h"

namespace scene {
namespace {

// What differs between the three builds: the key index, the values gathered
// for a corner, how they are compared, and what reaches the buffer.
struct LitBuild {
    using Vertex = MeshVertex;
    static std::int32_t homeCount(const MeshData& mesh) { return mesh.normalCount; }
    static std::int32_t key(const MeshData& mesh, std::int32_t k) { return mesh.normalIndices[k]; }
    static void gather(const MeshData& mesh, std::int32_t k, Vertex& v) {
        v.position = mesh.positions[mesh.positionIndices[k]];
        v.normal = mesh.normals[mesh.normalIndices[k]];
    }
    // Decides sharing among split slots; at the home slot chooseSlot looks at the texture
    // coordinate alone.
    static bool same(const Vertex& a, const Vertex& b) {
        return a.texCoord == b.texCoord && a.position == b.position && a.normal == b.normal;
    }
    static void hand(render::WarpperMesh& buffer, std::int32_t j, const Vertex& v) {
        buffer.setPosition(j, v.position.x, v.position.y, v.position.z);
        buffer.setNormal(j, v.normal.x, v.normal.y, v.normal.z);
    }
};

struct ColoredBuild {
    using Vertex = ColorVertex;
    static std::int32_t homeCount(const MeshData& mesh) { return mesh.colorCount; }
    static std::int32_t key(const MeshData& mesh, std::int32_t k) { return mesh.colorIndices[k]; }
    static void gather(const MeshData& mesh, std::int32_t k, Vertex& v) {
        v.position = mesh.positions[mesh.positionIndices[k]];
        // Packed before any comparison, so corners whose colours pack to the same value can share
        // a split slot.
        v.color = packColor(mesh.colors[mesh.colorIndices[k]]);
    }
    static bool same(const Vertex& a, const Vertex& b) {
        return a.texCoord == b.texCoord && a.position == b.position && a.color == b.color;
    }
    static void hand(render::WarpperMesh& buffer, std::int32_t j, const Vertex& v) {
        buffer.setPosition(j, v.position.x, v.position.y, v.position.z);
        buffer.setColor(j, v.color);
    }
};

struct UnlitBuild {
    using Vertex = MeshVertex;
    static std::int32_t homeCount(const MeshData& mesh) { return mesh.positionCount; }
    static std::int32_t key(const MeshData& mesh, std::int32_t k) { return mesh.positionIndices[k]; }
    static void gather(const MeshData& mesh, std::int32_t k, Vertex& v) {
        v.position = mesh.positions[mesh.positionIndices[k]];
    }
    static bool same(const Vertex& a, const Vertex& b) {
        return a.texCoord == b.texCoord && a.position == b.position;
    }
    static void hand(render::WarpperMesh& buffer, std::int32_t j, const Vertex& v) {
        buffer.setPosition(j, v.position.x, v.position.y, v.position.z);
    }
};

// The slot of one corner: its home slot h when the mesh has no texture
// coordinates, when h holds (0, 0) or the corner's own coordinate; else the
// first split slot from H with all values equal, or a new one.
template <typename Build>
std::int32_t chooseSlot(const MeshData& mesh, const char* name, const base::GrowArray<typename Build::Vertex>& vertices,
                        const typename Build::Vertex& corner, std::int32_t h, std::int32_t homeCount,
                        std::int32_t& used) {
    const Float2 home = vertices.at(h).texCoord;
    if (!mesh.hasTexCoords() || home == Float2{0, 0} || home == corner.texCoord) return h;
    // Split slots are not tied to a key, so a corner may join one opened under another. With H = 4
    // and used = 6, slots 4 and 5 are tried; if neither matches, the corner gets 6 and used
    // becomes 7.
    for (std::int32_t j = homeCount; j < used; ++j)
        if (Build::same(vertices.at(j), corner)) return j;
    // Asked after the search, so a full list still takes corners that match. At used = 65535 the
    // new slot still fits a 16-bit index; slot 65536 would wrap to 0.
    if (used >= kMaxWeldedVertices) base::raiseError(kTooManyVerticesMessage, name, kMaxWeldedVertices);
    return used++;
}

template <typename Build>
std::int32_t weld(const MeshData& mesh, const char* name, base::GrowArray<typename Build::Vertex>& vertices,
                  base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer) {
    const std::int32_t homeCount = Build::homeCount(mesh);
    // Home slots count from the start, so the result includes those no corner names.
    std::int32_t used = homeCount;
    vertices.clearKeepingStorage();
    // Runs downward so that the first write, at the highest index, extends the cleared list over
    // all home slots; chooseSlot then reads them with at.
    for (std::int32_t h = homeCount - 1; h >= 0; --h) vertices[h].texCoord = Float2{0, 0};
    for (std::int32_t k = 0; k < mesh.cornerCount(); ++k) {
        typename Build::Vertex corner{};
        Build::gather(mesh, k, corner);
        if (mesh.hasTexCoords()) corner.texCoord = mesh.texCoords[mesh.texCoordIndices[k]];
        const std::int32_t j = chooseSlot<Build>(mesh, name, vertices, corner, Build::key(mesh, k), homeCount, used);
        // Must follow chooseSlot, which judges by the slot's earlier content. With H = 4, a corner
        // with key 2 and coordinate (0.5, 0) takes free slot 2; the next one with key 2 but (0.25,
        // 1) finds it taken and opens slot 4.
        vertices[j] = corner;
        cornerVertices[k] = j;
        Build::hand(buffer, j, corner);
        buffer.setTexCoord(j, corner.texCoord.u, corner.texCoord.v);
        buffer.setIndex(k, static_cast<std::uint16_t>(j));
    }
    return used;
}

}  // namespace

std::int32_t weldLit(const MeshData& mesh, const char* name, base::GrowArray<MeshVertex>& vertices,
                     base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer) {
    return weld<LitBuild>(mesh, name, vertices, cornerVertices, buffer);
}

std::int32_t weldColored(const MeshData& mesh, const char* name, base::GrowArray<ColorVertex>& vertices,
                         base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer) {
    return weld<ColoredBuild>(mesh, name, vertices, cornerVertices, buffer);
}

std::int32_t weldUnlit(const MeshData& mesh, const char* name, base::GrowArray<MeshVertex>& vertices,
                       base::GrowArray<std::int32_t>& cornerVertices, render::WarpperMesh& buffer) {
    return weld<UnlitBuild>(mesh, name, vertices, cornerVertices, buffer);
}

}  // namespace scene
