/*
 * Cuts a mesh into face ranges small enough for the builder's lists and builds each range on its
 * own. A range with too many distinct corners is halved and both halves are tried again, first
 * half first, so the parts come out in face order. Each part starts from a fresh MeshBuilder, so
 * nothing is shared between parts but the source.
 */
#include "vkix/mesh_parts.h"

#include <set>
#include <tuple>

#include "vkix/scene_builder.h"

namespace vkix {
namespace {

using Key = std::tuple<std::int32_t, float, float, float, float, float, float, float, float>;

// The position enters as its index, not its coordinates, so two positions at the same place still
// count as different corners.
Key cornerKey(const scene_writer::Corner& c) {
    return {c.position, c.normal.x, c.normal.y, c.normal.z, c.texCoord.u, c.texCoord.v, c.color.x, c.color.y, c.color.z};
}

// Every list the builder makes holds at most one entry per distinct corner,
// so the faces fit when their distinct corners do.
bool fits(const MeshSource& source, std::size_t first, std::size_t last) {
    // One face has at most three distinct corners, which is why the halving comes to an end.
    std::set<Key> distinct;
    for (std::size_t f = first; f < last; ++f)
        for (const scene_writer::Corner& corner : source.faces[f]) distinct.insert(cornerKey(corner));
    return distinct.size() <= static_cast<std::size_t>(scene_writer::MeshBuilder::kMaxListSize);
}

void buildRange(const MeshSource& source, std::size_t first, std::size_t last, std::vector<MeshPart>& parts) {
    if (first == last) return;
    if (!fits(source, first, last)) {
        // Five faces split as [0, 2) and [2, 5): no face is lost or built twice.
        const std::size_t middle = first + (last - first) / 2;
        buildRange(source, first, middle, parts);
        buildRange(source, middle, last, parts);
        return;
    }
    scene_writer::MeshBuilder builder(fitName(source.name), source.lists, source.materialId);
    // All positions are added in source order, even for a partial range, so the indices in the
    // faces need no renumbering.
    for (const scene_writer::Vec3& position : source.positions) builder.addPosition(position);
    for (std::size_t f = first; f < last; ++f) {
        const auto& face = source.faces[f];
        builder.addFace(face[0], face[1], face[2]);
    }
    MeshPart part{builder.build(), {}};
    if (!source.skin.empty()) part.skin = scene_writer::skinForBuiltMesh(builder, source.skin);
    parts.push_back(std::move(part));
}

}  // namespace

std::vector<MeshPart> buildMeshParts(const MeshSource& source) {
    std::vector<MeshPart> parts;
    buildRange(source, 0, source.faces.size(), parts);
    return parts;
}

std::string partName(const std::string& name, std::size_t k) {
    if (k == 0) return fitName(name);
    // k counts from 0 but the suffix from 2: k = 1 gives "#2", which leaves 253 characters for the
    // name, so the cut never removes the number.
    const std::string suffix = "#" + std::to_string(k + 1);
    return fitName(name).substr(0, 255 - suffix.size()) + suffix;
}

}  // namespace vkix
