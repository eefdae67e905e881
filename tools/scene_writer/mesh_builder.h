// MeshBuilder: turns faces given corner by corner (a position, a normal, a
// texture coordinate, a colour) into the indexed lists of a scene file, so
// that the player's welding gives every corner its own values.
//
// The player chooses a corner's vertex by a key index (the normal index when
// lighting, the colour index when coloured, the position index otherwise) and,
// within that home slot, compares only the texture coordinate; a home slot
// holding (0, 0) counts as free. So the builder gives each distinct
// (position, normal, texture coordinate) its own normal index and each distinct
// (position, colour, texture coordinate) its own colour index; a mesh drawn
// unlit gets a position entry per distinct (position, texture coordinate).
// Corners that share a key then never disagree, and no split is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene_writer/scene_types.h"

namespace scene_writer {

struct Corner {
    std::int32_t position = 0;  // index returned by addPosition
    Vec3 normal{};
    Vec2 texCoord{};             // as stored in the file (the player negates v)
    Vec3 color{1, 1, 1};
};

struct MeshLists {
    bool normals = true;
    bool texCoords = false;
    bool colors = false;
};

class MeshBuilder {
public:
    static constexpr std::int32_t kMaxListSize = 65536;  // 16-bit indices

    MeshBuilder(std::string name, MeshLists lists, std::int32_t materialId = -1);

    std::int32_t addPosition(Vec3 position);
    void addFace(const Corner& a, const Corner& b, const Corner& c);

    // The file form. Raises when a list would need more than 65536 entries.
    MeshData build() const;
    // For each position of the built mesh, the addPosition index it came from
    // (so a skin given per added position can follow).
    std::vector<std::int32_t> builtPositionSources() const;

private:
    struct Built;
    Built assemble() const;

    std::string name_;
    MeshLists lists_;
    std::int32_t materialId_;
    std::vector<Vec3> positions_;
    std::vector<Corner> corners_;
};

// The skin of a skinned mesh built by a MeshBuilder: influences given per
// added position, reordered to the built positions.
std::vector<std::vector<Influence>> skinForBuiltMesh(const MeshBuilder& builder,
                                                     const std::vector<std::vector<Influence>>& skinPerAddedPosition);

}  // namespace scene_writer
