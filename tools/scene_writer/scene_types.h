// The content of a scene file as a writer describes it: plain values that
// mirror the stored fields one for one, with defaults chosen so that a node of
// any kind, a track of either form or a material takes a few lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace scene_writer {

struct Vec2 {
    float u = 0, v = 0;
    bool operator==(const Vec2&) const = default;
};
struct Vec3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3&) const = default;
};
struct Quat4 {
    float w = 1, x = 0, y = 0, z = 0;  // stored w first, as the files hold it
};

// Optional key parameters. A parameter is written (and its flag bit set) when
// it is non-zero; extraFlags adds bits of its own (bits 0-4 force a zero to be
// written, higher bits are carried and ignored by readers).
struct KeyParams {
    float tension = 0, continuity = 0, bias = 0, easeTo = 0, easeFrom = 0;
    std::int32_t extraFlags = 0;
};

struct FloatKey {
    std::int32_t time = 0;
    float value = 0;
    KeyParams params{};
};
struct VectorKey {
    std::int32_t time = 0;
    Vec3 value{};
    KeyParams params{};
};
// Axis and angle (radians) of the turn from the previous key's orientation.
struct RotationKey {
    std::int32_t time = 0;
    Vec3 axis{0, 0, 1};
    float angle = 0;
    KeyParams params{};
};

// A track of either form: keyed (keys) or sampled (sampled = true: start,
// rate and samples; the sample count written is samples.size() unless
// sampleCountField overrides it).
template <typename Key, typename Sample>
struct Track {
    std::vector<Key> keys;
    bool sampled = false;
    std::int32_t start = 0;
    std::int32_t rate = 1;
    std::vector<Sample> samples;
    std::optional<std::int32_t> sampleCountField;

    static Track keyed(std::vector<Key> keys) {
        Track track;
        track.keys = std::move(keys);
        return track;
    }
    static Track sampledAt(std::int32_t start, std::int32_t rate, std::vector<Sample> samples) {
        Track track;
        track.sampled = true;
        track.start = start;
        track.rate = rate;
        track.samples = std::move(samples);
        return track;
    }
};

using FloatTrack = Track<FloatKey, float>;
using VectorTrack = Track<VectorKey, Vec3>;
using RotationTrack = Track<RotationKey, Quat4>;

inline FloatTrack constantFloat(float value) { return FloatTrack::keyed({FloatKey{0, value, {}}}); }
inline VectorTrack constantVector(Vec3 value) { return VectorTrack::keyed({VectorKey{0, value, {}}}); }
inline RotationTrack constantRotation(Vec3 axis = {0, 0, 1}, float angle = 0) {
    return RotationTrack::keyed({RotationKey{0, axis, angle, {}}});
}

// The mesh data shared by rigid and skinned meshes, as stored: separate
// indexed lists, three indices per face in every index list present. Texture
// coordinates are stored as given; the player negates v when it reads them.
struct MeshData {
    std::string name;
    std::int32_t materialId = -1;
    std::vector<Vec3> positions;
    std::vector<std::uint16_t> positionIndices;
    std::vector<std::uint8_t> faceExtra;  // 3 bytes a face; zeros when shorter
    std::vector<Vec2> texCoords;
    std::vector<std::uint16_t> texCoordIndices;
    std::vector<Vec3> colors;
    std::vector<std::uint16_t> colorIndices;
    std::vector<Vec3> normals;
    std::vector<std::uint16_t> normalIndices;

    std::int32_t faceCount() const { return static_cast<std::int32_t>(positionIndices.size() / 3); }
};

// Fields every object chunk starts with. objectNumber overrides the number
// written (by default the node's place in the scene).
struct NodeHeader {
    std::int32_t parent = -1;
    std::int32_t reserved = 0;
    std::optional<std::int32_t> objectNumber;
};

struct TargetNode {
    NodeHeader header{};
    std::string name;
    VectorTrack position = constantVector({0, 0, 0});
    RotationTrack rotation = constantRotation();
    VectorTrack scale = constantVector({1, 1, 1});
};

struct BoneSample {
    Vec3 position{};
    Quat4 rotation{};
};
struct BoneNode {
    NodeHeader header{};
    std::string name;
    std::int32_t startTime = 0;  // ms, stored as is
    std::int32_t rate = 30;
    std::vector<BoneSample> samples;
    std::optional<std::int32_t> sampleCountField;
};

// Object-offset matrix: rows x axis, y axis, z axis, translation.
struct OffsetRows {
    Vec3 rows[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};

struct MeshNode {
    NodeHeader header{};
    MeshData mesh;
    VectorTrack position = constantVector({0, 0, 0});
    RotationTrack rotation = constantRotation();
    VectorTrack scale = constantVector({1, 1, 1});
    OffsetRows offset{};
};

struct Influence {
    std::int32_t bone = 0;
    float weight = 1;
    Vec3 offset{};
};
struct SkinnedMeshNode {
    NodeHeader header{};
    MeshData mesh;
    std::vector<std::vector<Influence>> skin;  // one list per position
};

// A camera or light with target -1 is free (it has a rotation track); any
// other target names the node it looks at (a camera then has a roll track).
struct CameraNode {
    NodeHeader header{};
    std::string name;
    std::string secondName;
    std::int32_t target = -1;
    VectorTrack position = constantVector({0, 0, 0});
    RotationTrack rotation = constantRotation();
    VectorTrack scale = constantVector({1, 1, 1});
    FloatTrack fov = constantFloat(0.785398f);
    FloatTrack roll = constantFloat(0);
    float nearPlane = 1;
    float farPlane = 1000;
};

struct LightNode {
    NodeHeader header{};
    std::string name;
    std::string secondName;
    std::int32_t target = -1;
    VectorTrack position = constantVector({0, 0, 0});
    RotationTrack rotation = constantRotation();
    VectorTrack scale = constantVector({1, 1, 1});
    VectorTrack color = constantVector({1, 1, 1});
    std::int32_t lightType = 0;  // 0 point, 1 spot, 2 directional
    float multiplier = 1;
    float hotspot = 30;  // degrees
    float falloff = 45;  // degrees
    std::int32_t reserved[6] = {};
    std::int32_t switches[3] = {};
};

// An object of a kind the player does not know: written with its id and its
// bytes after the common header, and skipped by the player.
struct RawNode {
    NodeHeader header{};
    std::string id;
    std::vector<std::uint8_t> content;
};

using Node = std::variant<TargetNode, BoneNode, MeshNode, SkinnedMeshNode, CameraNode, LightNode, RawNode>;

struct MaterialMap {
    std::int32_t slot = 1;  // 1 base map, 9 reflection map
    std::string fileName;
    float amount = 1;
};

struct Material {
    std::string name;
    std::int32_t reserved0 = 0;
    Vec3 ambient{0, 0, 0};
    Vec3 diffuse{1, 1, 1};
    Vec3 specular{0, 0, 0};
    std::int32_t reserved1[2] = {};
    float transparency = 0;
    std::int32_t blendMode = 2;
    std::int32_t reserved2[3] = {};
    std::int32_t twoSided = 0;  // only the lowest byte counts
    std::int32_t wireframe = 0;
    std::int32_t thirdSwitch = 0;
    std::vector<MaterialMap> maps;
};

// A whole file. Times are ticks of 1/4800 s. The object count field is the
// number of objects plus one unless objectCountField overrides it.
struct SceneFile {
    std::int32_t startTicks = 0;
    std::int32_t endTicks = 4800;
    std::vector<Node> nodes;
    std::vector<Material> materials;
    std::optional<std::int32_t> objectCountField;
};

}  // namespace scene_writer
