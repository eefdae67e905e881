/*
 * Draws a mesh whose shape follows other nodes of the scene. read stores a run of influences for
 * each position; link checks them and welds the corners into vertex slots, recording the position
 * each slot came from. When drawn, deform rebuilds the positions from the nodes' current matrices,
 * derives normals from the faces and writes both to the buffer through that record, so
 * Scene::updateNodes must have run first. Indices and texture coordinates stay as link left them.
 */
#include "scene/skinned_mesh.h"

#include <cmath>

#include "base/error.h"
#include "render/device_parts.h"
#include "io/chunk_reader.h"
#include "scene/field_reading.h"
#include "scene/scene.h"
#include "scene/scene_messages.h"

namespace scene {
namespace {

static_assert(sizeof(SkinInfluence) == 20, "influences are read as stored");

Float3 subtract(const Float3& a, const Float3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

Float3 cross(const Float3& a, const Float3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

void addTo(Float3& sum, const Float3& n) {
    sum.x += n.x;
    sum.y += n.y;
    sum.z += n.z;
}

// A zero vector comes back as it is, which avoids a division by zero for a position that no face
// uses or whose face normals cancel out.
Float3 normalized(const Float3& v) {
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (len == 0.0f) return v;
    const float f = 1.0f / len;
    return {f * v.x, f * v.y, f * v.z};
}

}  // namespace

// mesh data, then per position: n, n × (bone, weight, offset x y z)
void SkinnedMesh::read(io::ChunkInput& input) {
    mesh.read(input, name, sizeof name, nameField().c_str());
    // first holds running totals: influence counts of 2 and 1 give 0, 2, 3, so position i owns the
    // influences from first[i] up to, not including, first[i + 1].
    skin.first.assign(1, 0);
    skin.influences.clear();
    std::vector<SkinInfluence> stored;
    for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
        readList(input, stored, io::readInt32(input));
        skin.influences.insert(skin.influences.end(), stored.begin(), stored.end());
        skin.first.push_back(static_cast<std::int32_t>(skin.influences.size()));
    }
}

void SkinnedMesh::link(Scene& owner) {
    scene = &owner;
    if (mesh.normalCount <= 0) base::raiseError(kNoNormalsMessage, name);
    // deform uses bone as an index into the matrices without checking it, so a bad one has to be
    // stopped here.
    for (const SkinInfluence& influence : skin.influences)
        if (influence.bone < 0 || influence.bone >= owner.nodeCount)
            base::raiseError(kBoneIndexMessage, name, influence.bone);
    buffer = owner.device().resources().createMesh();
    // Needs the buffer, which it fills, and the positions as read, which the first deform
    // overwrites.
    weld();
    normalSums.assign(mesh.positions.size(), Float3{});
    buffer->commit();
}

// Home slot h (the corner's normal index) takes the corner when it holds the
// corner's texture coordinate and normal, or is unwritten, or shows another
// position; else the first equal split slot, else a new one.
void SkinnedMesh::weld() {
    const std::int32_t homeCount = mesh.normalCount;
    std::int32_t used = homeCount;
    for (std::int32_t h = homeCount - 1; h >= 0; --h) {
        vertices[h].texCoord = Float2{0, 0};
        // A written slot may itself hold (0, 0), so the coordinate alone cannot tell whether a
        // slot is in use.
        homeWritten[h] = false;
    }
    for (std::int32_t k = 0; k < mesh.cornerCount(); ++k) {
        MeshVertex corner{};
        corner.position = mesh.positions[mesh.positionIndices[k]];
        corner.normal = mesh.normals[mesh.normalIndices[k]];
        if (mesh.hasTexCoords()) corner.texCoord = mesh.texCoords[mesh.texCoordIndices[k]];
        const std::int32_t h = mesh.normalIndices[k];
        const MeshVertex& home = vertices.at(h);
        std::int32_t j = h;
        const bool homeFits = home.texCoord == corner.texCoord && home.normal == corner.normal;
        // With homeCount 3 and slot 1 written at a position with (0, 0), a corner of normal 1 at
        // that position with (0.5, 0) opens slot 3; a later equal corner finds it there.
        if (!homeFits && homeWritten.at(h) && home.position == corner.position) {
            j = -1;
            for (std::int32_t s = homeCount; s < used && j < 0; ++s) {
                const MeshVertex& v = vertices.at(s);
                if (v.texCoord == corner.texCoord && v.position == corner.position && v.normal == corner.normal)
                    j = s;
            }
            if (j < 0) {
                if (used >= kMaxWeldedVertices) base::raiseError(kTooManyVerticesMessage, name, kMaxWeldedVertices);
                j = used++;
            }
        }
        vertices[j] = corner;
        if (j < homeCount) homeWritten[j] = true;
        vertexSources[j] = mesh.positionIndices[k];
        cornerVertices[k] = static_cast<std::uint16_t>(j);
        buffer->setPosition(j, corner.position.x, corner.position.y, corner.position.z);
        buffer->setNormal(j, corner.normal.x, corner.normal.y, corner.normal.z);
        buffer->setTexCoord(j, corner.texCoord.u, corner.texCoord.v);
        buffer->setIndex(k, static_cast<std::uint16_t>(j));
    }
    vertexCount = used;
}

void SkinnedMesh::deform(const anim::Matrix4* boneMatrices) {
    const std::size_t positionCount = mesh.positions.size();
    // One pointer runs through all influences, so they must lie in position order, as read stores
    // them.
    const SkinInfluence* influence = skin.influences.data();
    for (std::size_t i = 0; i < positionCount; ++i) {
        // Weights are used as stored, not rescaled: 0.25 and 0.75 on x results of 4 and 8 give 7,
        // and a position without influences ends at the origin.
        Float3 p{};
        for (const SkinInfluence* last = influence + skin.influenceCount(i); influence != last; ++influence) {
            const anim::Matrix4& m = boneMatrices[influence->bone];
            const Float3& o = influence->offset;
            const float w = influence->weight;
            p.x += w * (o.x * m(0, 0) + o.y * m(1, 0) + o.z * m(2, 0) + m(3, 0));
            p.y += w * (o.x * m(0, 1) + o.y * m(1, 1) + o.z * m(2, 1) + m(3, 1));
            p.z += w * (o.x * m(0, 2) + o.y * m(1, 2) + o.z * m(2, 2) + m(3, 2));
        }
        mesh.positions[i] = p;
    }
    // Only the vertices a corner wrote: a home slot no corner named shows nothing.
    const std::int32_t written = static_cast<std::int32_t>(vertexSources.count());
    for (std::int32_t j = 0; j < written; ++j) {
        const Float3& p = mesh.positions[vertexSources.at(j)];
        buffer->setPosition(j, p.x, p.y, p.z);
    }
    for (Float3& sum : normalSums) sum = Float3{};
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        const std::uint16_t* corner = &mesh.positionIndices[3 * f];
        const Float3& p0 = mesh.positions[corner[0]];
        const Float3 n = cross(subtract(mesh.positions[corner[1]], p0), subtract(mesh.positions[corner[2]], p0));
        // The cross product is added unscaled; its length is twice the triangle's area, so larger
        // faces count for more. Edges (2, 0, 0) and (0, 3, 0) add (0, 0, 6).
        for (int c = 0; c < 3; ++c) addTo(normalSums[corner[c]], n);
    }
    for (Float3& sum : normalSums) sum = normalized(sum);
    for (std::int32_t j = 0; j < written; ++j) {
        // Sums are kept per position, so slots split from one position receive the same normal.
        const Float3& n = normalSums[vertexSources.at(j)];
        buffer->setNormal(j, n.x, n.y, n.z);
    }
}

bool SkinnedMesh::draw(std::int32_t pass) {
    // In the opaque pass a transparent material gives true != false and is put off; in the
    // transparent pass the two agree and it draws. A negative id skips the test and draws at once.
    // Returning before deform spares a deferred mesh a second skinning.
    if (mesh.materialId >= 0 && scene->isTransparent(mesh.materialId) != (pass == kTransparentPass)) return false;
    deform(scene->matrices.get());
    buffer->commit();
    scene->device().transforms().setWorld(geometry);
    scene->applyMaterial(mesh.materialId);
    buffer->render();
    return true;
}

}  // namespace scene
