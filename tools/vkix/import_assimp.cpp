// Models read through assimp (glTF 2.0, Wavefront .obj and the other formats
// it knows). Its node tree becomes the scene's nodes, each node's transform
// constant tracks, and the first animation sampled tracks at the chosen rate
// (absolute positions, orientations and scales, the player interpolating
// between samples). assimp's world has y up and the player's z up: one node
// "ejes" at the root turns the one into the other. Meshes are welded as the
// player welds (one scene mesh per assimp mesh, parted when too large);
// where the file has no normals they are computed smooth across edges
// flatter than the crease angle, and hard at sharper ones.
//
// The device does not renormalise normals, so a node's scale would scale
// the lighting with the model: a constant scale is baked into the vertices
// (normals by its inverse transpose, then made unit again) and into the
// children's positions, and the node keeps scale 1. A scale that is animated
// stays on its node, after one warning. A mesh with bones
// becomes a skinned mesh whose bones are the nodes of its joints: each
// position keeps its weights and its place in each joint's space at rest
// (the bone's offset matrix applied to it), and the player carries it with
// the joints' world matrices.
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>

#include "base/saturating_cast.h"
#include "scene_writer/scene_writer.h"
#include "vkix/default_view.h"
#include "vkix/mesh_parts.h"
#include "vkix/model_size.h"
#include "vkix/model_import.h"
#include "vkix/rotation_values.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

constexpr const char* kAxesNodeName = "ejes";
constexpr float kDefaultFov = 0.785398f;  // 45 degrees
constexpr float kDegreesPerRadian = static_cast<float>(180 / std::numbers::pi);
// assimp's default when a file states no rate.
constexpr double kDefaultTicksPerSecond = 25;
// Normals are smoothed across edges whose faces meet flatter than this.
constexpr float kCreaseAngleDegrees = 60;

// These copy the components without turning the axes. Values stored in scene nodes stay y-up
// because the axes node above them does the turning; only points meant for the extent go through
// zUp.
sw::Vec3 vec3(const aiVector3D& v) { return {v.x, v.y, v.z}; }
sw::Vec3 vec3(const aiColor3D& c) { return {c.r, c.g, c.b}; }

// assimp's rotation in the player's convention.
anim::Quat playerQuat(const aiQuaternion& q) { return conjugate(anim::Quat(q.w, q.x, q.y, q.z)); }

// A point of assimp's y-up world in the player's z-up one.
sw::Vec3 zUp(const aiVector3D& p) { return {p.x, -p.z, p.y}; }

// One node's local matrix taken apart, in the form setTracks needs for its three tracks.
struct Transform {
    aiVector3D position;
    aiQuaternion rotation;
    aiVector3D scale{1, 1, 1};
};

Transform decompose(const aiMatrix4x4& matrix) {
    Transform transform;
    // Position, rotation and scale cannot express shear, so any shear in the matrix is lost here.
    matrix.Decompose(transform.scale, transform.rotation, transform.position);
    return transform;
}

// The value of a key list at a time (ticks): held before the first key and
// after the last, blended in between.
template <typename Key, typename Blend>
auto valueAt(const Key* keys, unsigned count, double time, Blend blend) {
    // Needs at least one key, which setTracks checks before each call.
    if (time <= keys[0].mTime || count == 1) return keys[0].mValue;
    for (unsigned i = 1; i < count; ++i)
        if (time < keys[i].mTime) {
            // For keys at ticks 0 and 10, a time of 4 gives f = 0.4. A span that is not positive
            // gives 0, the earlier key, and avoids a division by zero.
            const double span = keys[i].mTime - keys[i - 1].mTime;
            const float f = span > 0 ? static_cast<float>((time - keys[i - 1].mTime) / span) : 0;
            return blend(keys[i - 1].mValue, keys[i].mValue, f);
        }
    return keys[count - 1].mValue;
}

aiVector3D lerp(const aiVector3D& a, const aiVector3D& b, float f) { return a + (b - a) * f; }
aiQuaternion slerpShortest(const aiQuaternion& a, const aiQuaternion& b, float f) {
    // assimp's Interpolate flips one end when needed to take the shorter arc. The result is
    // normalised because the blend can drift from unit length.
    aiQuaternion result;
    aiQuaternion::Interpolate(result, a, b, f);
    return result.Normalize();
}

// Rows X, Y, Z of a frame whose -z looks along forward with up as near as it can be.
void frameRows(aiVector3D forward, aiVector3D up, float rows[3][3]) {
    forward.Normalize();
    // Without an up vector, or with one parallel to forward, the cross product below vanishes and
    // x has no direction. The substitute is the y axis, or the x axis when forward itself runs
    // nearly along y.
    if (up.SquareLength() == 0 || (forward ^ up).SquareLength() < 1e-12f)
        up = std::fabs(forward.y) < 0.9f ? aiVector3D(0, 1, 0) : aiVector3D(1, 0, 0);
    // For forward (0, 0, -1) and up (0, 1, 0) this gives x = (1, 0, 0), then y = (0, 1, 0) and z =
    // (0, 0, 1): a camera looking along -z is not turned at all.
    aiVector3D x = forward ^ up;
    x.Normalize();
    // Computed anew rather than taken from up, which need not be square to forward.
    aiVector3D y = x ^ forward;
    y.Normalize();
    const aiVector3D z = -forward;
    const aiVector3D* axes[3] = {&x, &y, &z};
    for (int r = 0; r < 3; ++r) {
        rows[r][0] = axes[r]->x;
        rows[r][1] = axes[r]->y;
        rows[r][2] = axes[r]->z;
    }
}

sw::RotationTrack rotationFromRows(const float rows[3][3]) {
    // A single key at time 0, for nodes whose orientation does not change.
    return sw::RotationTrack::keyed({keyFromQuat(0, quatFromRows(rows))});
}

aiMatrix3x3 diagonal(const aiVector3D& v) { return aiMatrix3x3(v.x, 0, 0, 0, v.y, 0, 0, 0, v.z); }

bool isUniform(const aiMatrix3x3& m) {
    const float k = m.a1;
    const float tolerance = 1e-6f * std::fabs(k);
    const float off[] = {m.a2, m.a3, m.b1, m.b3, m.c1, m.c2};
    return std::all_of(std::begin(off), std::end(off), [&](float x) { return std::fabs(x) <= tolerance; }) &&
           std::fabs(m.b2 - k) <= tolerance && std::fabs(m.c3 - k) <= tolerance;
}

bool isIdentity(const aiMatrix3x3& m) { return isUniform(m) && std::fabs(m.a1 - 1) <= 1e-6f; }

// Whether a key list holds more than one value.
template <typename Key>
bool changes(const Key* keys, unsigned count) {
    for (unsigned i = 1; i < count; ++i)
        if (!(keys[i].mValue == keys[0].mValue)) return true;
    return false;
}

// Every value of a vector track (keys or samples) through f.
template <typename F>
void transformValues(sw::VectorTrack& track, F f) {
    for (sw::VectorKey& key : track.keys) key.value = f(key.value);
    for (sw::Vec3& sample : track.samples) sample = f(sample);
}

sw::Vec3 times(const aiMatrix3x3& m, const sw::Vec3& v) {
    const aiVector3D r = m * aiVector3D(v.x, v.y, v.z);
    return {r.x, r.y, r.z};
}

// What a node leaves to its vertices and its children of the scale above and
// its own: `vertices` takes the node's frame to the one it had, `children` is
// what its children owe in turn; `scaleFactor` multiplies the node's own scale
// track where it stays.
struct ScaleBake {
    aiMatrix3x3 vertices;
    aiMatrix3x3 children;
    bool keepsScale = false;
    float scaleFactor = 1;
};

// A node at rest T R S under an owed linear map O of its parent's frame:
// O T R S = T(O t) R (R^-1 O R S). R^-1 O R S is constant where the rotation
// is, or where O is a uniform scale; an animated rotation under an unequal
// scale takes the rest rotation's.
ScaleBake bakeScale(const aiMatrix3x3& owed, const Transform& rest, bool scaleAnimated) {
    const aiMatrix3x3 rotation = rest.rotation.GetMatrix();
    aiMatrix3x3 toRest = rotation;
    toRest.Transpose();
    ScaleBake bake;
    if (!scaleAnimated) {
        bake.vertices = toRest * owed * rotation * diagonal(rest.scale);
        bake.children = bake.vertices;
    } else if (isUniform(owed)) {
        bake.keepsScale = true;
        bake.scaleFactor = owed.a1;
    } else {
        bake.keepsScale = true;
        bake.vertices = toRest * owed * rotation;
        bake.children = bake.vertices;
    }
    return bake;
}

// The angle of a face at its corner c.
float cornerAngle(const aiMesh& mesh, const aiFace& face, int c) {
    const aiVector3D& at = mesh.mVertices[face.mIndices[c]];
    aiVector3D a = mesh.mVertices[face.mIndices[(c + 1) % 3]] - at;
    aiVector3D b = mesh.mVertices[face.mIndices[(c + 2) % 3]] - at;
    if (a.SquareLength() == 0 || b.SquareLength() == 0) return 0;
    return std::acos(std::clamp(a.Normalize() * b.Normalize(), -1.0f, 1.0f));
}

// Normals for a mesh that has none, one a face corner (3 f + c): each corner
// takes the mean of the normals of the faces at its position that meet its
// own face flatter than the crease angle, each weighted by its angle there
// (so that how a surface is cut into triangles does not count), so curved
// surfaces are smooth and the edges of a box stay hard.
std::vector<aiVector3D> creaseNormals(const aiMesh& mesh) {
    const float flattest = std::cos(kCreaseAngleDegrees / kDegreesPerRadian);
    std::vector<aiVector3D> faceNormals(mesh.mNumFaces);  // unit, or zero for a degenerate face
    struct Corner {
        unsigned face;
        float angle;
    };
    std::map<std::array<float, 3>, std::vector<Corner>> cornersAt;
    auto key = [&](unsigned v) {
        const aiVector3D& p = mesh.mVertices[v];
        return std::array<float, 3>{p.x, p.y, p.z};
    };
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        if (face.mNumIndices != 3) continue;
        const aiVector3D& a = mesh.mVertices[face.mIndices[0]];
        aiVector3D normal = (mesh.mVertices[face.mIndices[1]] - a) ^ (mesh.mVertices[face.mIndices[2]] - a);
        if (normal.SquareLength() == 0) continue;
        faceNormals[f] = normal.Normalize();
        for (int c = 0; c < 3; ++c) cornersAt[key(face.mIndices[c])].push_back({f, cornerAngle(mesh, face, c)});
    }
    std::vector<aiVector3D> normals(std::size_t{mesh.mNumFaces} * 3, aiVector3D(0, 0, 1));
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        const aiFace& face = mesh.mFaces[f];
        const aiVector3D& own = faceNormals[f];
        if (face.mNumIndices != 3 || own.SquareLength() == 0) continue;
        for (int c = 0; c < 3; ++c) {
            aiVector3D sum;
            for (const Corner& corner : cornersAt[key(face.mIndices[c])])
                if (faceNormals[corner.face] * own >= flattest) sum += faceNormals[corner.face] * corner.angle;
            normals[std::size_t{f} * 3 + static_cast<std::size_t>(c)] = sum.SquareLength() > 0 ? sum.Normalize() : own;
        }
    }
    return normals;
}

// The normals' transform of a linear map: its inverse transpose.
aiMatrix3x3 normalTransform(aiMatrix3x3 m) {
    if (m.Determinant() == 0) return aiMatrix3x3();
    m.Inverse();
    m.Transpose();
    return m;
}

class AssimpImport {
public:
    // The scene, the path and the context are held by reference and must outlive this object.
    AssimpImport(const aiScene& scene, const std::string& path, ImportContext& context, bool placedAtNode)
        : scene_(scene), path_(path), context_(context), builder_(context.builder), placedAtNode_(placedAtNode) {}

    void run() {
        readMaterials();
        chooseAnimation();
        const std::int32_t axes = addAxes();
        addNodeTree(*scene_.mRootNode, axes, aiMatrix4x4(), aiMatrix3x3());
        warnOfAnimatedScale();
        addSkinnedMeshes();
        addCameras();
        addLights();
        builder_.file.startTicks = 0;
        builder_.file.endTicks = scene_writer::ticksFromMilliseconds(durationMs_);
    }

private:
    // --- materials ----------------------------------------------------------

    void readMaterials() {
        // Every material is stored, in assimp's order, so a mesh's material index can be used
        // directly as the scene's id.
        for (unsigned i = 0; i < scene_.mNumMaterials; ++i) builder_.file.materials.push_back(convertMaterial(*scene_.mMaterials[i], i));
    }

    sw::Material convertMaterial(const aiMaterial& material, unsigned index) {
        sw::Material converted;
        aiString name;
        converted.name = fitName(material.Get(AI_MATKEY_NAME, name) == AI_SUCCESS ? name.C_Str() : "");
        aiColor3D color;
        // Here and below a property the file does not state leaves the default of sw::Material in
        // place.
        if (material.Get(AI_MATKEY_COLOR_AMBIENT, color) == AI_SUCCESS) converted.ambient = vec3(color);
        if (material.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS) converted.diffuse = vec3(color);
        if (material.Get(AI_MATKEY_COLOR_SPECULAR, color) == AI_SUCCESS) converted.specular = vec3(color);
        float opacity = 1;
        // An opacity of 0.25 becomes a transparency of 0.75; the clamp keeps odd values within 0
        // to 1.
        if (material.Get(AI_MATKEY_OPACITY, opacity) == AI_SUCCESS) converted.transparency = std::clamp(1 - opacity, 0.0f, 1.0f);
        int flag = 0;
        if (material.Get(AI_MATKEY_TWOSIDED, flag) == AI_SUCCESS) converted.twoSided = flag != 0;
        if (material.Get(AI_MATKEY_ENABLE_WIREFRAME, flag) == AI_SUCCESS) converted.wireframe = flag != 0;
        // The slots of the player's material: 1 base, 9 reflection; the others are kept, not drawn.
        const std::pair<int, aiTextureType> slots[] = {
            {1, aiTextureType_DIFFUSE},  {1, aiTextureType_BASE_COLOR}, {2, aiTextureType_SPECULAR},
            {5, aiTextureType_EMISSIVE}, {6, aiTextureType_OPACITY},    {8, aiTextureType_NORMALS},
            {9, aiTextureType_REFLECTION}};
        // The order of the table is a priority: the base colour texture is used only when no
        // diffuse texture has filled slot 1. A diffuse texture that could not be resolved leaves
        // the slot free for it.
        for (const auto& [slot, type] : slots) {
            const bool taken = std::any_of(converted.maps.begin(), converted.maps.end(),
                                           [slot = slot](const sw::MaterialMap& map) { return map.slot == slot; });
            aiString file;
            // Only the first texture of each type is read.
            if (taken || material.GetTextureCount(type) == 0 || material.GetTexture(type, 0, &file) != AI_SUCCESS) continue;
            if (const std::optional<std::string> mapName = textureName(file.C_Str(), converted.name, index))
                converted.maps.push_back({slot, *mapName, 1});
        }
        return converted;
    }

    // A file next to the model, or an image the model holds ("*0", ...).
    std::optional<std::string> textureName(const std::string& file, const std::string& material, unsigned materialIndex) {
        // Null for a texture the model does not hold itself, which is then looked for as a file.
        const aiTexture* embedded = scene_.GetEmbeddedTexture(file.c_str());
        if (embedded == nullptr) return context_.textures.resolve(file, material);
        const std::string stem = std::filesystem::path(path_).stem().string();
        const std::string hint = embedded->achFormatHint[0] != '\0' ? embedded->achFormatHint : "png";
        // The name is built from the model, the material's index and the format: material 2 of
        // "car.glb" with a png image gives "car_2.png" before fitName.
        const std::string written = fitName(stem + "_" + std::to_string(materialIndex) + "." + hint);
        if (embedded->mHeight != 0) {  // raw texels, not an image file
            warn(kUnreadableTextureWarning, file.c_str(), material.c_str());
            return std::nullopt;
        }
        // With a height of 0, assimp holds a whole image file in pcData and its size in bytes in
        // mWidth, not a count of texels.
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(embedded->pcData);
        const std::optional<std::string> name =
            context_.textures.addEmbedded(std::vector<std::uint8_t>(bytes, bytes + embedded->mWidth), written, material);
        if (name) warn(kEmbeddedTextureWarning, file.c_str(), material.c_str(), name->c_str());
        return name;
    }

    // --- animation ----------------------------------------------------------

    void chooseAnimation() {
        // The duration then stays 0 and the channel map empty, so every node gets constant tracks.
        if (scene_.mNumAnimations == 0) return;
        if (scene_.mNumAnimations > 1) warn(kExtraAnimationsWarning, static_cast<int>(scene_.mNumAnimations));
        animation_ = scene_.mAnimations[0];
        ticksPerSecond_ = animation_->mTicksPerSecond > 0 ? animation_->mTicksPerSecond : kDefaultTicksPerSecond;
        // A duration of 50 ticks at 25 ticks per second gives 2000 ms.
        durationMs_ = base::saturatingCast<std::int32_t>(std::round(animation_->mDuration / ticksPerSecond_ * 1000));
        // Channels are found by the name of the node they move; of two with the same name the
        // later one counts.
        for (unsigned i = 0; i < animation_->mNumChannels; ++i)
            channels_[animation_->mChannels[i]->mNodeName.C_Str()] = animation_->mChannels[i];
    }

    // Samples every period (1000 / rate, as the player divides) up to and including the end.
    std::vector<double> sampleTicks() const {
        // An integer division: a rate of 30 gives a period of 33 ms. The rate must be from 1 to
        // 1000, since above that the period would be 0 and the loop below would not advance.
        const std::int32_t period = 1000 / context_.options.sampleRate;
        std::vector<double> ticks;
        for (std::int32_t ms = 0;; ms += period) {
            // The last sample is pulled back to the end. At 30 samples per second, 100 ms gives
            // samples at 0, 33, 66, 99 and 100. A duration of 0 gives a single sample.
            ticks.push_back(std::min<double>(ms, durationMs_) / 1000 * ticksPerSecond_);
            if (ms >= durationMs_) break;
        }
        return ticks;
    }

    // The node's tracks, its position through what it owes its parent's
    // frame, its scale 1 where the bake has taken it.
    void setTracks(const Transform& rest, const aiNodeAnim* channel, const aiMatrix3x3& owed, const ScaleBake& bake,
                   sw::VectorTrack& position, sw::RotationTrack& rotation, sw::VectorTrack& scale) const {
        setFileTracks(rest, channel, position, rotation, scale);
        if (!isIdentity(owed)) transformValues(position, [&](const sw::Vec3& v) { return times(owed, v); });
        if (!bake.keepsScale) {
            scale = sw::constantVector({1, 1, 1});
        } else if (bake.scaleFactor != 1) {
            const float k = bake.scaleFactor;
            transformValues(scale, [k](const sw::Vec3& v) { return sw::Vec3{v.x * k, v.y * k, v.z * k}; });
        }
    }

    void setFileTracks(const Transform& rest, const aiNodeAnim* channel, sw::VectorTrack& position,
                       sw::RotationTrack& rotation, sw::VectorTrack& scale) const {
        if (channel == nullptr) {
            position = sw::constantVector(vec3(rest.position));
            rotation = sw::RotationTrack::keyed({keyFromQuat(0, playerQuat(rest.rotation))});
            scale = sw::constantVector(vec3(rest.scale));
            return;
        }
        const std::int32_t rate = context_.options.sampleRate;
        std::vector<sw::Vec3> positions, scales;
        std::vector<sw::Quat4> rotations;
        for (double t : sampleTicks()) {
            positions.push_back(channel->mNumPositionKeys ? vec3(valueAt(channel->mPositionKeys, channel->mNumPositionKeys, t, lerp))
                                                          : vec3(rest.position));
            scales.push_back(channel->mNumScalingKeys ? vec3(valueAt(channel->mScalingKeys, channel->mNumScalingKeys, t, lerp))
                                                      : vec3(rest.scale));
            anim::Quat q = playerQuat(channel->mNumRotationKeys
                                          ? valueAt(channel->mRotationKeys, channel->mNumRotationKeys, t, slerpShortest)
                                          : rest.rotation);
            // The player never takes the shorter arc itself: neighbours keep one sign.
            if (!rotations.empty()) {
                const sw::Quat4& last = rotations.back();
                if (last.w * q.w + last.x * q.x + last.y * q.y + last.z * q.z < 0) q = {-q.w, -q.x, -q.y, -q.z};
            }
            rotations.push_back(toQuat4(q));
        }
        position = sw::VectorTrack::sampledAt(0, rate, std::move(positions));
        rotation = sw::RotationTrack::sampledAt(0, rate, std::move(rotations));
        scale = sw::VectorTrack::sampledAt(0, rate, std::move(scales));
    }

    // --- nodes ----------------------------------------------------------------

    std::int32_t addAxes() {
        // This turn has to agree with zUp, or the extent would not match what is drawn. Both take
        // (1, 2, 3) to (1, -3, 2).
        sw::TargetNode axes;
        axes.name = kAxesNodeName;
        const float rows[3][3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};  // x stays, y becomes z, z becomes -y
        axes.rotation = rotationFromRows(rows);
        return builder_.add(std::move(axes));
    }

    void addNodeTree(const aiNode& node, std::int32_t parent, const aiMatrix4x4& parentWorld, const aiMatrix3x3& owed) {
        const aiMatrix4x4 world = parentWorld * node.mTransformation;
        const Transform rest = decompose(node.mTransformation);
        const auto channel = channels_.find(node.mName.C_Str());
        const aiNodeAnim* animated = channel == channels_.end() ? nullptr : channel->second;
        const bool scaleAnimated = animated != nullptr && changes(animated->mScalingKeys, animated->mNumScalingKeys);
        if (scaleAnimated && animatedScaleNode_.empty()) animatedScaleNode_ = node.mName.C_Str();
        const ScaleBake bake = bakeScale(owed, rest, scaleAnimated);
        std::int32_t number = -1;
        for (unsigned k = 0; k < node.mNumMeshes; ++k) {
            const aiMesh& mesh = *scene_.mMeshes[node.mMeshes[k]];
            if (mesh.HasBones()) {
                skinned_.push_back({&mesh, node.mName.C_Str()});  // once every joint has its number
                continue;
            }
            for (MeshPart& part : meshParts(mesh, node.mName.C_Str(), world, bake.vertices)) {
                sw::MeshNode converted;
                converted.header.parent = number < 0 ? parent : number;
                converted.mesh = std::move(part.mesh);
                if (number < 0)
                    setTracks(rest, animated, owed, bake, converted.position, converted.rotation, converted.scale);
                const std::int32_t added = builder_.add(std::move(converted));
                if (number < 0) number = added;
            }
        }
        if (number < 0) {
            sw::TargetNode point;
            point.header.parent = parent;
            point.name = fitName(node.mName.C_Str());
            setTracks(rest, animated, owed, bake, point.position, point.rotation, point.scale);
            number = builder_.add(std::move(point));
        }
        builder_.extent.add(zUp(world * aiVector3D()));
        numberOf_.emplace(node.mName.C_Str(), number);
        worldOf_.emplace(node.mName.C_Str(), world);
        bakedOf_.emplace(node.mName.C_Str(), bake.vertices);
        for (unsigned i = 0; i < node.mNumChildren; ++i) addNodeTree(*node.mChildren[i], number, world, bake.children);
    }

    // One warning for the model, naming the first node.
    void warnOfAnimatedScale() const {
        if (!animatedScaleNode_.empty()) warn(kAnimatedScaleWarning, animatedScaleNode_.c_str());
    }

    // --- skinned meshes: after the tree, so that every joint has its node ----

    struct SkinnedMesh {
        // Points into the assimp scene, which owns the mesh.
        const aiMesh* mesh;
        std::string nodeName;
    };

    void addSkinnedMeshes() {
        for (const SkinnedMesh& pending : skinned_) {
            for (MeshPart& part : meshParts(*pending.mesh, pending.nodeName, aiMatrix4x4(), aiMatrix3x3())) {
                sw::SkinnedMeshNode converted;
                converted.header.parent = parentNamed(aiString(pending.nodeName));
                converted.mesh = std::move(part.mesh);
                converted.skin = std::move(part.skin);
                builder_.add(std::move(converted));
            }
        }
    }

    // The influences of every vertex of the mesh, and the vertices' places
    // at rest in assimp's world (for the extent).
    std::vector<std::vector<sw::Influence>> skinOf(const aiMesh& mesh, const std::string& nodeName,
                                                   std::vector<aiVector3D>& atRest) const {
        std::vector<std::vector<sw::Influence>> skin(mesh.mNumVertices);
        atRest.assign(mesh.mNumVertices, aiVector3D());
        for (unsigned b = 0; b < mesh.mNumBones; ++b) {
            const aiBone& bone = *mesh.mBones[b];
            const auto joint = numberOf_.find(bone.mName.C_Str());
            if (joint == numberOf_.end()) {
                warn(kMissingJointWarning, bone.mName.C_Str(), nodeName.c_str());
                continue;
            }
            const aiMatrix4x4 jointWorld = worldNamed(bone.mName);
            // The joint's node lost the scale baked out of it: its space is the baked one.
            const aiMatrix3x3 baked = bakedNamed(bone.mName);
            for (unsigned w = 0; w < bone.mNumWeights; ++w) {
                const aiVertexWeight& weight = bone.mWeights[w];
                if (weight.mVertexId >= mesh.mNumVertices) continue;
                const aiVector3D inJoint = bone.mOffsetMatrix * mesh.mVertices[weight.mVertexId];
                skin[weight.mVertexId].push_back({joint->second, weight.mWeight, vec3(baked * inJoint)});
                atRest[weight.mVertexId] += (jointWorld * inJoint) * weight.mWeight;
            }
        }
        return skin;
    }

    // The mesh in its node's frame after the bake (`baked`), its normals made unit again.
    std::vector<MeshPart> meshParts(const aiMesh& mesh, const std::string& nodeName, const aiMatrix4x4& world,
                                    const aiMatrix3x3& baked) {
        const bool bakes = !isIdentity(baked);
        const aiMatrix3x3 normals = normalTransform(baked);
        MeshSource source;
        source.name = mesh.mName.length > 0 ? mesh.mName.C_Str() : nodeName;
        source.materialId = mesh.mMaterialIndex < scene_.mNumMaterials ? static_cast<std::int32_t>(mesh.mMaterialIndex) : -1;
        // Every mesh has normals: the file's, or the crease normals.
        source.lists = {true, mesh.HasTextureCoords(0), mesh.HasVertexColors(0)};
        const std::vector<aiVector3D> made = mesh.HasNormals() ? std::vector<aiVector3D>() : creaseNormals(mesh);
        std::vector<aiVector3D> atRest;
        if (mesh.HasBones()) source.skin = skinOf(mesh, nodeName, atRest);
        for (unsigned v = 0; v < mesh.mNumVertices; ++v) {
            source.positions.push_back(vec3(bakes ? baked * mesh.mVertices[v] : mesh.mVertices[v]));
            builder_.addGeometry(zUp(mesh.HasBones() ? atRest[v] : world * mesh.mVertices[v]));
        }
        for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
            const aiFace& face = mesh.mFaces[f];
            if (face.mNumIndices != 3) continue;  // points and lines draw nothing here
            std::array<sw::Corner, 3> corners;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = face.mIndices[c];
                corners[c].position = static_cast<std::int32_t>(v);
                const aiVector3D normal = mesh.HasNormals() ? mesh.mNormals[v] : made[std::size_t{f} * 3 + static_cast<std::size_t>(c)];
                corners[c].normal = vec3(bakes ? (normals * normal).Normalize() : normal);
                if (mesh.HasTextureCoords(0)) corners[c].texCoord = {mesh.mTextureCoords[0][v].x, mesh.mTextureCoords[0][v].y};
                if (mesh.HasVertexColors(0))
                    corners[c].color = {mesh.mColors[0][v].r, mesh.mColors[0][v].g, mesh.mColors[0][v].b};
            }
            source.faces.push_back(corners);
        }
        std::vector<MeshPart> parts = buildMeshParts(source);
        for (std::size_t k = 0; k < parts.size(); ++k) parts[k].mesh.name = partName(source.name, k);
        return parts;
    }

    // --- cameras and lights: children of the nodes that bear their names -----

    std::int32_t parentNamed(const aiString& name) const {
        const auto found = numberOf_.find(name.C_Str());
        return found == numberOf_.end() ? 0 : found->second;  // 0: the axes node
    }
    aiMatrix4x4 worldNamed(const aiString& name) const {
        const auto found = worldOf_.find(name.C_Str());
        return found == worldOf_.end() ? aiMatrix4x4() : found->second;
    }
    aiMatrix3x3 bakedNamed(const aiString& name) const {
        const auto found = bakedOf_.find(name.C_Str());
        return found == bakedOf_.end() ? aiMatrix3x3() : found->second;
    }

    void addCameras() {
        for (unsigned i = 0; i < scene_.mNumCameras; ++i) {
            const aiCamera& camera = *scene_.mCameras[i];
            sw::CameraNode converted;
            converted.header.parent = parentNamed(camera.mName);
            converted.name = fitName(camera.mName.C_Str());
            const aiMatrix3x3 baked = bakedNamed(camera.mName);
            converted.position = sw::constantVector(placedAtNode_ ? sw::Vec3{} : vec3(baked * camera.mPosition));
            float rows[3][3];
            frameRows(baked * camera.mLookAt, baked * camera.mUp, rows);
            converted.rotation = rotationFromRows(rows);
            // assimp's readers (glTF's among them) give the whole horizontal angle here.
            converted.fov = sw::constantFloat(camera.mHorizontalFOV > 0 ? camera.mHorizontalFOV : kDefaultFov);
            builder_.extent.add(zUp(worldNamed(camera.mName) * (placedAtNode_ ? aiVector3D() : camera.mPosition)));
            const ClipPlanes planes = clipPlanesFor(builder_.extent);
            const bool stated = camera.mClipPlaneNear > 0 && camera.mClipPlaneFar > camera.mClipPlaneNear;
            converted.nearPlane = stated ? camera.mClipPlaneNear : planes.nearPlane;
            converted.farPlane = stated ? camera.mClipPlaneFar : planes.farPlane;
            builder_.add(std::move(converted));
        }
    }

    void addLights() {
        for (unsigned i = 0; i < scene_.mNumLights; ++i) {
            const aiLight& light = *scene_.mLights[i];
            sw::LightNode converted;
            converted.header.parent = parentNamed(light.mName);
            converted.name = fitName(light.mName.C_Str());
            const aiMatrix3x3 baked = bakedNamed(light.mName);
            converted.position = sw::constantVector(placedAtNode_ ? sw::Vec3{} : vec3(baked * light.mPosition));
            float rows[3][3];
            frameRows(baked * (light.mDirection.SquareLength() > 0 ? light.mDirection : aiVector3D(0, 0, -1)),
                      baked * light.mUp, rows);
            converted.rotation = rotationFromRows(rows);
            converted.lightType = light.mType == aiLightSource_DIRECTIONAL ? 2 : light.mType == aiLightSource_SPOT ? 1 : 0;
            // Colours beyond 1 are the light's intensity: kept as the multiplier.
            sw::Vec3 color = vec3(light.mColorDiffuse);
            const float strongest = std::max({color.x, color.y, color.z});
            if (strongest > 1) {
                color = {color.x / strongest, color.y / strongest, color.z / strongest};
                converted.multiplier = strongest;
            }
            converted.color = sw::constantVector(color);
            if (light.mType == aiLightSource_SPOT) {
                converted.hotspot = light.mAngleInnerCone * kDegreesPerRadian;
                converted.falloff = light.mAngleOuterCone * kDegreesPerRadian;
            }
            const sw::Vec3 world = zUp(worldNamed(light.mName) * (placedAtNode_ ? aiVector3D() : light.mPosition));
            builder_.extent.add(world);
            const bool attenuated = light.mAttenuationLinear != 0 || light.mAttenuationQuadratic != 0;
            const bool directional = converted.lightType == 2;
            const std::int32_t number = builder_.add(std::move(converted));
            if (!attenuated && !directional) builder_.unattenuatedLights.push_back({number, world});
        }
    }

    const aiScene& scene_;
    const std::string& path_;
    ImportContext& context_;
    SceneBuilder& builder_;
    // glTF places cameras and lights at their node's origin; assimp repeats
    // the node's translation as their own position, which would count twice.
    bool placedAtNode_;
    const aiAnimation* animation_ = nullptr;
    double ticksPerSecond_ = kDefaultTicksPerSecond;
    std::int32_t durationMs_ = 0;
    std::map<std::string, const aiNodeAnim*> channels_;
    std::map<std::string, std::int32_t> numberOf_;
    std::map<std::string, aiMatrix4x4> worldOf_;
    std::map<std::string, aiMatrix3x3> bakedOf_;  // what each node's frame lost to the bake
    std::string animatedScaleNode_;                // the first node whose scale is animated
    // Collected during the walk and added by addSkinnedMeshes after it.
    std::vector<SkinnedMesh> skinned_;
};

}  // namespace

void importWithAssimp(const std::string& path, ImportContext& context) {
    Assimp::Importer importer;
    if (!importer.IsExtensionSupported(std::filesystem::path(path).extension().string()))
        base::raiseError(kModelKindMessage, path.c_str());
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    const aiScene* scene =
        importer.ReadFile(path, aiProcess_Triangulate | aiProcess_JoinIdenticalVertices | aiProcess_SortByPType |
                                    aiProcess_ValidateDataStructure);
    // The library reports running out of memory as its error text.
    if (scene == nullptr && std::string_view(importer.GetErrorString()).find("bad_alloc") != std::string_view::npos)
        base::raiseError(kModelMemoryMessage, path.c_str());
    if (scene == nullptr || scene->mRootNode == nullptr || (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE))
        base::raiseError(kModelReadMessage, path.c_str(), importer.GetErrorString());
    std::uint64_t triangles = 0;
    for (unsigned i = 0; i < scene->mNumMeshes; ++i) triangles += scene->mMeshes[i]->mNumFaces;
    checkModelTriangles(path, triangles);
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    AssimpImport(*scene, path, context, extension == ".gltf" || extension == ".glb").run();
    if (context.builder.countOf([](const sw::Node& node) {
            return std::holds_alternative<sw::MeshNode>(node) || std::holds_alternative<sw::SkinnedMeshNode>(node);
        }) == 0 &&
        scene->mNumCameras == 0 && scene->mNumLights == 0)
        base::raiseError(kEmptyModelMessage, path.c_str());
}

}  // namespace vkix
