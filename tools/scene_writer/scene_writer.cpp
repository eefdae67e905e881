/*
 * Turns a described scene into the bytes of a scene file by sending its fields, one after another,
 * to a ChunkWriter. The fields carry no names, so the order of the write calls is the format
 * itself. writeScene opens the outer chunk and passes each node to writeNode, where std::visit
 * picks the chunk id and content writer for the node's type; the material list follows. Counts
 * come from the container sizes unless an override field is set. Mesh and skin sizes are checked
 * before their data is written, and a mismatch raises an error.
 */
#include "scene_writer/scene_writer.h"

#include <type_traits>

#include "base/error.h"

namespace scene_writer {
namespace {

void writeVec3(ChunkWriter& out, const Vec3& value) {
    out.writeFloat(value.x);
    out.writeFloat(value.y);
    out.writeFloat(value.z);
}

void writeQuat(ChunkWriter& out, const Quat4& value) {
    out.writeFloat(value.w);
    out.writeFloat(value.x);
    out.writeFloat(value.y);
    out.writeFloat(value.z);
}

// time, flags, the parameters the flags announce; the value follows.
void writeKeyHeader(ChunkWriter& out, std::int32_t time, const KeyParams& params) {
    // The place in this array is the flag bit: tension is bit 0, easeFrom bit 4. With bias 0.5 and
    // extraFlags 1, the flags become 1 | 4 = 5, and the floats written are a zero tension and then
    // 0.5.
    const float values[5] = {params.tension, params.continuity, params.bias, params.easeTo, params.easeFrom};
    std::int32_t flags = params.extraFlags;
    for (int bit = 0; bit < 5; ++bit)
        if (values[bit] != 0) flags |= 1 << bit;
    out.writeInt32(time);
    out.writeInt32(flags);
    // Tests the flags and not the values, so that a zero forced by extraFlags is written too. Bits
    // above 4 stay in the flags word and add no float.
    for (int bit = 0; bit < 5; ++bit)
        if (flags & (1 << bit)) out.writeFloat(values[bit]);
}

// These overloads let writeTrack serve every sample type. They must stay above it: a plain float
// brings no namespace to search, so a later declaration would not be found when the template is
// instantiated.
void writeSample(ChunkWriter& out, float sample) { out.writeFloat(sample); }
void writeSample(ChunkWriter& out, const Vec3& sample) { writeVec3(out, sample); }
void writeSample(ChunkWriter& out, const Quat4& sample) { writeQuat(out, sample); }

void writeKeyValue(ChunkWriter& out, const FloatKey& key) { out.writeFloat(key.value); }
void writeKeyValue(ChunkWriter& out, const VectorKey& key) { writeVec3(out, key.value); }
// A key stores axis then angle, while a rotation sample stores a quaternion with w first. Both are
// four floats, so only the track's form tells them apart.
void writeKeyValue(ChunkWriter& out, const RotationKey& key) {
    writeVec3(out, key.axis);
    out.writeFloat(key.angle);
}

// count; then the keys, or -1, start, rate, sample count and the samples.
template <typename Key, typename Sample>
void writeTrack(ChunkWriter& out, const char* id, const Track<Key, Sample>& track) {
    out.openChunk(id);
    // The sampled flag alone picks the form: keys left in a sampled track, or samples in a keyed
    // one, are not written.
    if (track.sampled) {
        // Stands where a keyed track has its key count, which marks the sampled form. A keyed
        // track without keys writes 0 here and nothing more.
        out.writeInt32(-1);
        out.writeInt32(track.start);
        out.writeInt32(track.rate);
        // The override changes only the stored number; every sample still follows.
        out.writeInt32(track.sampleCountField.value_or(static_cast<std::int32_t>(track.samples.size())));
        for (const Sample& sample : track.samples) writeSample(out, sample);
    } else {
        out.writeInt32(static_cast<std::int32_t>(track.keys.size()));
        for (const Key& key : track.keys) {
            writeKeyHeader(out, key.time, key.params);
            writeKeyValue(out, key);
        }
    }
    out.closeChunk();
}

void writeIndices(ChunkWriter& out, const std::vector<std::uint16_t>& indices) {
    for (std::uint16_t index : indices) {
        // Low byte first whatever the host's byte order: 0x1234 goes out as 0x34, 0x12.
        out.writeByte(static_cast<std::uint8_t>(index & 0xFF));
        out.writeByte(static_cast<std::uint8_t>(index >> 8));
    }
}

// Every index list present must hold three indices a face.
void checkIndexList(const MeshData& mesh, const std::vector<std::uint16_t>& indices, bool present, const char* list) {
    // Equal length means three indices a face only because writeMeshData has already checked that
    // the position indices divide by three. An absent list is not checked, since its indices are
    // not written.
    if (present && indices.size() != mesh.positionIndices.size())
        base::raiseError("La lista de indices de %s del objeto '%s' no tiene tres indices por cara.", list,
                        mesh.name.c_str());
}

void writeHeader(ChunkWriter& out, std::int32_t objectNumber, const NodeHeader& header) {
    // The override replaces only this number. Parent is written as given, so it has to name the
    // number its parent is really written with.
    out.writeInt32(header.objectNumber.value_or(objectNumber));
    out.writeInt32(header.parent);
    out.writeInt32(header.reserved);
}

void writeTarget(ChunkWriter& out, const TargetNode& node) {
    out.writeString(node.name);
    // Position and scale have the same form and differ only by chunk id.
    writeVectorTrack(out, "Pos ", node.position);
    writeRotationTrack(out, node.rotation);
    writeVectorTrack(out, "Scl ", node.scale);
}

void writeBone(ChunkWriter& out, const BoneNode& node) {
    out.writeString(node.name);
    out.writeInt32(node.startTime);
    out.writeInt32(node.rate);
    // The samples lie directly in the object chunk, position and rotation alternating, not in
    // track chunks.
    out.writeInt32(node.sampleCountField.value_or(static_cast<std::int32_t>(node.samples.size())));
    for (const BoneSample& sample : node.samples) {
        writeVec3(out, sample.position);
        writeQuat(out, sample.rotation);
    }
}

void writeMesh(ChunkWriter& out, const MeshNode& node) {
    writeMeshData(out, node.mesh);
    writeVectorTrack(out, "Pos ", node.position);
    writeRotationTrack(out, node.rotation);
    writeVectorTrack(out, "Scl ", node.scale);
    for (const Vec3& row : node.offset.rows) writeVec3(out, row);
}

void writeSkinnedMesh(ChunkWriter& out, const SkinnedMeshNode& node) {
    // The file holds no count of the outer lists, so their number must match the position count in
    // the mesh data. A position without influences still needs an empty list, which writes a 0.
    if (node.skin.size() != node.mesh.positions.size())
        base::raiseError("La piel del objeto '%s' no tiene una lista por posicion.", node.mesh.name.c_str());
    writeMeshData(out, node.mesh);
    for (const std::vector<Influence>& influences : node.skin) {
        out.writeInt32(static_cast<std::int32_t>(influences.size()));
        for (const Influence& influence : influences) {
            out.writeInt32(influence.bone);
            out.writeFloat(influence.weight);
            writeVec3(out, influence.offset);
        }
    }
}

// What camera and light chunks start with: names, target and placement tracks
// (the rotation only for a free node).
template <typename Viewer>
void writeViewerPlacement(ChunkWriter& out, const Viewer& node) {
    out.writeString(node.name);
    out.writeString(node.secondName);
    out.writeInt32(node.target);
    writeVectorTrack(out, "Pos ", node.position);
    // The target written above tells a reader whether this chunk is present, so both must follow
    // the same test.
    if (node.target == -1) writeRotationTrack(out, node.rotation);
    writeVectorTrack(out, "Scl ", node.scale);
}

void writeCamera(ChunkWriter& out, const CameraNode& node) {
    writeViewerPlacement(out, node);
    writeFloatTrack(out, node.fov);
    // The reverse of the rotation test: a camera gets either a rotation or a roll track. Roll has
    // the same chunk id as the field of view, so it must come second.
    if (node.target != -1) writeFloatTrack(out, node.roll);
    out.writeFloat(node.nearPlane);
    out.writeFloat(node.farPlane);
}

void writeLight(ChunkWriter& out, const LightNode& node) {
    writeViewerPlacement(out, node);
    // The colour goes out under the position's chunk id; only its place after the scale track sets
    // it apart.
    writeVectorTrack(out, "Pos ", node.color);
    out.writeInt32(node.lightType);
    out.writeFloat(node.multiplier);
    out.writeFloat(node.hotspot);
    out.writeFloat(node.falloff);
    for (std::int32_t value : node.reserved) out.writeInt32(value);
    for (std::int32_t value : node.switches) out.writeInt32(value);
}

// A type added to Node needs an overload both here and in chunkIdOf, or the visits below do not
// compile.
void writeContent(ChunkWriter& out, const TargetNode& node) { writeTarget(out, node); }
void writeContent(ChunkWriter& out, const BoneNode& node) { writeBone(out, node); }
void writeContent(ChunkWriter& out, const MeshNode& node) { writeMesh(out, node); }
void writeContent(ChunkWriter& out, const SkinnedMeshNode& node) { writeSkinnedMesh(out, node); }
void writeContent(ChunkWriter& out, const CameraNode& node) { writeCamera(out, node); }
void writeContent(ChunkWriter& out, const LightNode& node) { writeLight(out, node); }
void writeContent(ChunkWriter& out, const RawNode& node) { out.writeBytes(node.content.data(), node.content.size()); }

const char* chunkIdOf(const TargetNode&) { return "Trgt"; }
const char* chunkIdOf(const BoneNode&) { return "Skl "; }
const char* chunkIdOf(const MeshNode&) { return "Msh "; }
const char* chunkIdOf(const SkinnedMeshNode&) { return "Def "; }
const char* chunkIdOf(const CameraNode&) { return "Cam "; }
const char* chunkIdOf(const LightNode&) { return "Lght"; }
// Points into the node's own string, so it holds only while the node lives unchanged.
const char* chunkIdOf(const RawNode& node) { return node.id.c_str(); }

}  // namespace

void writeFloatTrack(ChunkWriter& out, const FloatTrack& track) { writeTrack(out, "Flt ", track); }
void writeVectorTrack(ChunkWriter& out, const char* id, const VectorTrack& track) { writeTrack(out, id, track); }
void writeRotationTrack(ChunkWriter& out, const RotationTrack& track) { writeTrack(out, "Rot ", track); }

// name, material id, V, F, T, C, N, then the lists in file order.
void writeMeshData(ChunkWriter& out, const MeshData& mesh) {
    // Seven indices leave a remainder of 1 and raise; six give two faces. All the mesh checks come
    // before its first field is written.
    if (mesh.positionIndices.size() % 3 != 0)
        base::raiseError("El objeto '%s' tiene una cara incompleta.", mesh.name.c_str());
    checkIndexList(mesh, mesh.texCoordIndices, !mesh.texCoords.empty(), "coordenadas");
    checkIndexList(mesh, mesh.colorIndices, !mesh.colors.empty(), "colores");
    checkIndexList(mesh, mesh.normalIndices, !mesh.normals.empty(), "normales");
    const std::int32_t faces = mesh.faceCount();
    out.writeString(mesh.name);
    out.writeInt32(mesh.materialId);
    out.writeInt32(static_cast<std::int32_t>(mesh.positions.size()));
    out.writeInt32(faces);
    // A zero in this or the next two counts says that both the list and its indices are left out
    // below.
    out.writeInt32(static_cast<std::int32_t>(mesh.texCoords.size()));
    out.writeInt32(static_cast<std::int32_t>(mesh.colors.size()));
    out.writeInt32(static_cast<std::int32_t>(mesh.normals.size()));
    for (const Vec3& position : mesh.positions) writeVec3(out, position);
    writeIndices(out, mesh.positionIndices);
    // Always writes three bytes a face: for two faces, four given bytes are followed by two zeros,
    // and bytes past the sixth are dropped.
    for (std::size_t i = 0; i < static_cast<std::size_t>(faces) * 3; ++i)
        out.writeByte(i < mesh.faceExtra.size() ? mesh.faceExtra[i] : 0);
    if (!mesh.texCoords.empty()) {
        for (const Vec2& coordinate : mesh.texCoords) {
            out.writeFloat(coordinate.u);
            out.writeFloat(coordinate.v);
        }
        writeIndices(out, mesh.texCoordIndices);
    }
    if (!mesh.colors.empty()) {
        for (const Vec3& color : mesh.colors) writeVec3(out, color);
        writeIndices(out, mesh.colorIndices);
    }
    if (!mesh.normals.empty()) {
        for (const Vec3& normal : mesh.normals) writeVec3(out, normal);
        writeIndices(out, mesh.normalIndices);
    }
}

std::string nodeChunkId(const Node& node) {
    // Copies the id into a string, so the result does not depend on the node afterwards.
    return std::visit([](const auto& kind) { return std::string(chunkIdOf(kind)); }, node);
}

void writeNode(ChunkWriter& out, std::int32_t objectNumber, const Node& node) {
    std::visit(
        [&](const auto& kind) {
            out.openChunk(chunkIdOf(kind));
            writeHeader(out, objectNumber, kind.header);
            writeContent(out, kind);
            out.closeChunk();
        },
        node);
}

// name, reserved, colours, reserved, transparency, blend mode, reserved,
// the three switches, then the maps.
void writeMaterial(ChunkWriter& out, const Material& material) {
    out.openChunk("Mtl ");
    out.writeString(material.name);
    out.writeInt32(material.reserved0);
    writeVec3(out, material.ambient);
    writeVec3(out, material.diffuse);
    writeVec3(out, material.specular);
    for (std::int32_t value : material.reserved1) out.writeInt32(value);
    out.writeFloat(material.transparency);
    out.writeInt32(material.blendMode);
    for (std::int32_t value : material.reserved2) out.writeInt32(value);
    out.writeInt32(material.twoSided);
    out.writeInt32(material.wireframe);
    out.writeInt32(material.thirdSwitch);
    // The maps are plain fields without chunks of their own, so this count is what delimits them;
    // it is 0 when there are none.
    out.writeInt32(static_cast<std::int32_t>(material.maps.size()));
    for (const MaterialMap& map : material.maps) {
        out.writeInt32(map.slot);
        out.writeString(map.fileName);
        out.writeFloat(map.amount);
    }
    out.closeChunk();
}

void writeMaterialList(ChunkWriter& out, const std::vector<Material>& materials) {
    // Written even without materials, as a chunk holding a count of 0.
    out.openChunk("MLst");
    out.writeInt32(static_cast<std::int32_t>(materials.size()));
    for (const Material& material : materials) writeMaterial(out, material);
    out.closeChunk();
}

void writeScene(ChunkWriter& out, const SceneFile& scene) {
    out.openChunk("vkix");
    out.writeInt32(scene.startTicks);
    out.writeInt32(scene.endTicks);
    // Three nodes give 4, an empty scene gives 1.
    out.writeInt32(scene.objectCountField.value_or(static_cast<std::int32_t>(scene.nodes.size()) + 1));
    // The place in the vector becomes the object number that parents and targets refer to, so
    // reordering nodes changes what those references mean.
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) writeNode(out, static_cast<std::int32_t>(i), scene.nodes[i]);
    writeMaterialList(out, scene.materials);
    out.closeChunk();
}

std::vector<std::uint8_t> sceneBytes(const SceneFile& scene) {
    ChunkWriter out;
    writeScene(out, scene);
    return out.finish();
}

void saveScene(const SceneFile& scene, const std::string& path) {
    ChunkWriter out;
    // The scene is written in full before saveTo is called, so a mesh or skin error comes up
    // before the path is used.
    writeScene(out, scene);
    out.saveTo(path);
}

}  // namespace scene_writer
