/*
 * Collects positions and triangle corners, then turns them into indexed lists in which equal
 * entries are shared. Positions must be added before the faces that use them; nothing is merged
 * until assemble walks the corners in order. build and builtPositionSources each run assemble
 * afresh, and the same input gives the same order, so their results match entry by entry as long
 * as nothing is added in between. skinForBuiltMesh relies on this to carry skin weights over to
 * the built positions.
 */
#include "scene_writer/mesh_builder.h"

#include <map>
#include <tuple>
#include <utility>

#include "base/error.h"

namespace scene_writer {
namespace {

using Key = std::tuple<std::int32_t, float, float, float, float, float>;

// Hands out indices to distinct keys in order of first use.
template <typename K>
class Indexer {
public:
    std::int32_t indexOf(const K& key, bool* added = nullptr) {
        // The size is read before the insertion, so new keys get 0, 1, 2 and so on; for a known
        // key the offered value is ignored and its first index stays.
        auto [place, inserted] = indices_.try_emplace(key, static_cast<std::int32_t>(indices_.size()));
        if (added) *added = inserted;
        return place->second;
    }
    std::size_t size() const { return indices_.size(); }

private:
    std::map<K, std::int32_t> indices_;
};

std::uint16_t checkedIndex(std::int32_t index, const std::string& mesh, const char* list) {
    // Checked before the cast, which would otherwise wrap a large index to a wrong but
    // valid-looking 16-bit one.
    if (index >= MeshBuilder::kMaxListSize)
        base::raiseError("El objeto '%s' necesita mas de %d %s.", mesh.c_str(), MeshBuilder::kMaxListSize, list);
    return static_cast<std::uint16_t>(index);
}

}  // namespace

struct MeshBuilder::Built {
    MeshData mesh;
    // Entry i is the addPosition index that mesh.positions[i] came from.
    std::vector<std::int32_t> positionSources;
};

MeshBuilder::MeshBuilder(std::string name, MeshLists lists, std::int32_t materialId)
    : name_(std::move(name)), lists_(lists), materialId_(materialId) {}

// Equal coordinates added twice stay two positions, since corners are told apart by index and not
// by place.
std::int32_t MeshBuilder::addPosition(Vec3 position) {
    positions_.push_back(position);
    return static_cast<std::int32_t>(positions_.size()) - 1;
}

void MeshBuilder::addFace(const Corner& a, const Corner& b, const Corner& c) {
    for (const Corner* corner : {&a, &b, &c}) {
        if (corner->position < 0 || corner->position >= static_cast<std::int32_t>(positions_.size()))
            base::raiseError("El objeto '%s' usa la posicion %d, que no existe.", name_.c_str(), corner->position);
        corners_.push_back(*corner);
    }
}

MeshBuilder::Built MeshBuilder::assemble() const {
    Built built;
    MeshData& mesh = built.mesh;
    mesh.name = name_;
    mesh.materialId = materialId_;
    // Drawn unlit only when it has neither normals nor colours: then the
    // position index is the key and must tell texture coordinates apart.
    const bool splitPositionsByTexCoord = lists_.texCoords && !lists_.normals && !lists_.colors;
    Indexer<Key> positionKeys, texCoordKeys, normalKeys, colorKeys;
    for (const Corner& corner : corners_) {
        // Without a texture coordinate list u and v become 0, so unused corner values cannot split
        // any entry.
        const float u = lists_.texCoords ? corner.texCoord.u : 0, v = lists_.texCoords ? corner.texCoord.v : 0;
        bool added = false;
        // Position 3 used with (0, 0) and with (1, 0) gives two entries when split and one
        // otherwise.
        Key positionKey{corner.position, splitPositionsByTexCoord ? u : 0, splitPositionsByTexCoord ? v : 0, 0, 0, 0};
        std::int32_t position = positionKeys.indexOf(positionKey, &added);
        if (added) {
            // Positions come out in order of first use and unused ones drop out: with four added,
            // a single face (2, 0, 3) gives sources 2, 0, 3 and indices 0, 1, 2.
            mesh.positions.push_back(positions_[corner.position]);
            built.positionSources.push_back(corner.position);
        }
        mesh.positionIndices.push_back(checkedIndex(position, name_, "posiciones"));
        if (lists_.texCoords) {
            // Keyed by the coordinates alone, so different positions share an entry.
            std::int32_t index = texCoordKeys.indexOf(Key{0, u, v, 0, 0, 0}, &added);
            if (added) mesh.texCoords.push_back(corner.texCoord);
            mesh.texCoordIndices.push_back(checkedIndex(index, name_, "coordenadas"));
        }
        if (lists_.colors) {
            const Vec3& c = corner.color;
            // The key holds the built position and the texture coordinates too, so one colour at
            // two positions takes two entries, and a colour index alone settles all three.
            std::int32_t index = colorKeys.indexOf(Key{position, c.x, c.y, c.z, u, v}, &added);
            if (added) mesh.colors.push_back(c);
            mesh.colorIndices.push_back(checkedIndex(index, name_, "colores"));
        }
        if (lists_.normals) {
            const Vec3& n = corner.normal;
            // As with colours, a normal is shared only by corners that also agree in position and
            // texture coordinates.
            std::int32_t index = normalKeys.indexOf(Key{position, n.x, n.y, n.z, u, v}, &added);
            if (added) mesh.normals.push_back(n);
            mesh.normalIndices.push_back(checkedIndex(index, name_, "normales"));
        }
    }
    return built;
}

MeshData MeshBuilder::build() const { return assemble().mesh; }

std::vector<std::int32_t> MeshBuilder::builtPositionSources() const { return assemble().positionSources; }

std::vector<std::vector<Influence>> skinForBuiltMesh(const MeshBuilder& builder,
                                                     const std::vector<std::vector<Influence>>& skinPerAddedPosition) {
    std::vector<std::vector<Influence>> skin;
    for (std::int32_t source : builder.builtPositionSources()) {
        if (source >= static_cast<std::int32_t>(skinPerAddedPosition.size()))
            base::raiseError("Falta la piel de la posicion %d.", source);
        // A position that was split appears as a source more than once, and each copy gets the
        // same influences.
        skin.push_back(skinPerAddedPosition[source]);
    }
    return skin;
}

}  // namespace scene_writer
