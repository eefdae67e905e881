// 3D Studio files read through lib3ds. The keyframer's node tree becomes the
// scene's nodes (parents before children), its tracks keyed tracks with the
// tension, continuity, bias and ease values as read; rotation keys stay turns
// relative to the previous key (axis and angle, the player's convention is
// the keyframer's); key times are frames at the chosen rate in
// milliseconds, the header's segment the same frames in ticks of 1/4800 s.
// Meshes keep their stored (world) vertices with the inverse of their mesh
// matrix and the pivot as the object offset, one scene mesh per material
// used. Objects the keyframer does not name are placed as stored.
#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

#include "anim/matrix4.h"
#include "base/saturating_cast.h"
#include "scene/scene.h"
#include "vkix/default_view.h"
#include "vkix/mesh_parts.h"
#include "vkix/model_size.h"
#include "vkix/model_import.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

// Lets unique_ptr give the file back through lib3ds, which allocated it, when import3ds returns or
// an exception leaves it. Pointers into the file that Import3ds keeps are good only until then.
struct FileFree {
    void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};

// 45 degrees become about 0.785398 radians.
constexpr float kRadiansPerDegree = static_cast<float>(std::numbers::pi / 180);
// An axis shorter than this is not divided by its length, which would blow rounding noise up into
// a direction.
constexpr float kSmallAxis = 1e-6f;
// The dummy objects that only group others in the keyframer.
constexpr const char* kDummyName = "$$$DUMMY";

// Copies three floats as they stand: no axes are swapped and nothing is scaled, so it serves for
// points and colours alike.
sw::Vec3 vec3(const float v[3]) { return {v[0], v[1], v[2]}; }

// Each parameter only when its flag says the file holds it.
sw::KeyParams paramsOf(const Lib3dsTcb& tcb) {
    // A parameter whose flag is unset keeps the default KeyParams starts with, whatever number
    // lies in the lib3ds field.
    sw::KeyParams params;
    if (tcb.flags & LIB3DS_USE_TENSION) params.tension = tcb.tens;
    if (tcb.flags & LIB3DS_USE_CONTINUITY) params.continuity = tcb.cont;
    if (tcb.flags & LIB3DS_USE_BIAS) params.bias = tcb.bias;
    if (tcb.flags & LIB3DS_USE_EASE_TO) params.easeTo = tcb.ease_to;
    if (tcb.flags & LIB3DS_USE_EASE_FROM) params.easeFrom = tcb.ease_from;
    return params;
}

// Walks the linked list, so it takes time in proportion to its length; a null head counts as 0.
template <typename Key>
int keyCount(const Key* key) {
    int count = 0;
    for (; key != nullptr; key = key->next) ++count;
    return count;
}

// Siblings in the order of their node ids, which is the file's order.
std::vector<Lib3dsNode*> sortedSiblings(Lib3dsNode* first) {
    // The pointers are copied and sorted here, so lib3ds's own sibling links stay as they were.
    // Nodes with equal ids keep their list order.
    std::vector<Lib3dsNode*> nodes;
    for (Lib3dsNode* node = first; node != nullptr; node = node->next) nodes.push_back(node);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const Lib3dsNode* a, const Lib3dsNode* b) { return a->node_id < b->node_id; });
    return nodes;
}

// Converts one loaded file into the builder's scene. Nodes refer to one another by object number,
// the value builder_.add returns, so a parent has to be added before its children; targets, which
// may come later than what looks at them, are filled in at the end.
class Import3ds {
public:
    // The file and the context are held by reference and must outlive the import. The file is not
    // const because cornerNormals edits the smoothing groups for a moment.
    Import3ds(Lib3dsFile& file, ImportContext& context)
        : file_(file), context_(context), builder_(context.builder), fps_(context.options.framesPerSecond) {}

    // The order matters. Meshes look up material ids, so materials come first; the tree walk
    // records which objects it placed, and addUnplacedObjects adds the rest; both queue targets
    // for resolveTargets. That step can still widen the extent, so the clip planes are worked out
    // last.
    void run() {
        readMaterials();
        for (Lib3dsNode* node : sortedSiblings(file_.nodes)) addNodeTree(*node, -1);
        addUnplacedObjects();
        resolveTargets();
        builder_.file.startTicks = ticks(file_.segment_from);
        builder_.file.endTicks = ticks(file_.segment_to);
        setClipPlanes();
    }

private:
    // --- times and tracks ---------------------------------------------------

    std::int32_t ticks(std::int32_t frame) const {
        // At 30 frames a second, frame 1 is 160 ticks and frame 30 is 4800, one second. A frame
        // too far out for 32 bits is held at the limit instead of wrapping round.
        return base::saturatingCast<std::int32_t>(std::round(frame * 4800.0 / fps_));
    }
    // Goes by way of the ticks, so key times and the header's segment share the same first
    // rounding.
    std::int32_t milliseconds(std::int32_t frame) const { return scene::millisecondsFromTicks(ticks(frame)); }

    sw::VectorTrack vectorTrack(const Lib3dsLin3Track& track, sw::Vec3 fallback) const {
        // The file's keys are taken in list order. A track without keys gets a single one at time
        // 0 holding the fallback, so the result has at least one key, which addLight relies on
        // when it reads the starting position.
        std::vector<sw::VectorKey> keys;
        for (const Lib3dsLin3Key* key = track.keyL; key != nullptr; key = key->next)
            keys.push_back({milliseconds(key->tcb.frame), vec3(key->value), paramsOf(key->tcb)});
        if (keys.empty()) keys.push_back({0, fallback, {}});
        return sw::VectorTrack::keyed(std::move(keys));
    }

    // Angles are degrees in the file and radians in the scene.
    sw::FloatTrack angleTrack(const Lib3dsLin1Track& track, float fallbackDegrees) const {
        // The fallback is in degrees like the keys: a camera without a field of view track or a
        // camera object passes 45 and gets about 0.7854.
        std::vector<sw::FloatKey> keys;
        for (const Lib3dsLin1Key* key = track.keyL; key != nullptr; key = key->next)
            keys.push_back({milliseconds(key->tcb.frame), key->value * kRadiansPerDegree, paramsOf(key->tcb)});
        if (keys.empty()) keys.push_back({0, fallbackDegrees * kRadiansPerDegree, {}});
        return sw::FloatTrack::keyed(std::move(keys));
    }

    // A turn without a usable axis (a degenerate key) is no turn.
    sw::RotationTrack rotationTrack(const Lib3dsQuatTrack& track) const {
        std::vector<sw::RotationKey> keys;
        for (const Lib3dsQuatKey* key = track.keyL; key != nullptr; key = key->next) {
            // Starts as a turn of 0 about z. A key that fails the test below is still stored this
            // way, so its time and its ease values stay in the track.
            sw::RotationKey converted{milliseconds(key->tcb.frame), {0, 0, 1}, 0, paramsOf(key->tcb)};
            const float length = std::sqrt(key->axis[0] * key->axis[0] + key->axis[1] * key->axis[1] +
                                           key->axis[2] * key->axis[2]);
            // A NaN length fails this comparison too. An axis of (0, 0, 2) has length 2 and is
            // stored as (0, 0, 1); the angle is copied unconverted, unlike those of angleTrack.
            if (length > kSmallAxis && std::isfinite(key->angle)) {
                converted.axis = {key->axis[0] / length, key->axis[1] / length, key->axis[2] / length};
                converted.angle = key->angle;
            }
            keys.push_back(converted);
        }
        // With no keys in the file, one default key keeps the track from being empty.
        if (keys.empty()) keys.push_back({});
        return sw::RotationTrack::keyed(std::move(keys));
    }

    void extendBy(const Lib3dsLin3Track& track) {
        // Takes the key values as they are read, not the curve between them; an empty track leaves
        // the extent alone.
        for (const Lib3dsLin3Key* key = track.keyL; key != nullptr; key = key->next) builder_.extent.add(vec3(key->value));
    }

    // --- materials ----------------------------------------------------------

    void readMaterials() {
        for (Lib3dsMaterial* material = file_.materials; material != nullptr; material = material->next) {
            // The id is the index the material is about to get, so this must run before the
            // push_back. Of two materials with one name the first keeps the name, while the second
            // is still stored and the numbering goes on past it.
            materialIds_.emplace(material->name, static_cast<std::int32_t>(builder_.file.materials.size()));
            builder_.file.materials.push_back(convertMaterial(*material));
        }
    }

    sw::Material convertMaterial(const Lib3dsMaterial& material) {
        sw::Material converted;
        converted.name = fitName(material.name);
        converted.ambient = vec3(material.ambient);
        converted.diffuse = vec3(material.diffuse);
        converted.specular = vec3(material.specular);
        converted.transparency = material.transparency;
        // Additive materials get mode 1, the others mode 2.
        converted.blendMode = material.additive ? 1 : 2;
        converted.twoSided = material.two_sided ? 1 : 0;
        converted.wireframe = material.use_wire ? 1 : 0;
        // The slots of the player's material: 1 base, 9 reflection; the others are kept, not drawn.
        const std::pair<int, const Lib3dsTextureMap*> maps[] = {
            {1, &material.texture1_map},   {2, &material.specular_map},   {3, &material.shininess_map},
            {5, &material.self_illum_map}, {6, &material.opacity_map},    {8, &material.bump_map},
            {9, &material.reflection_map}};
        for (const auto& [slot, map] : maps) {
            // The material's name goes along with the map's file name. Where resolve gives no name
            // the slot is left out, so converted.maps may hold fewer entries than the table above,
            // and its positions are not slot numbers.
            const std::optional<std::string> name = context_.textures.resolve(map->name, material.name);
            if (name) converted.maps.push_back({slot, *name, map->percent});
        }
        return converted;
    }

    std::int32_t materialId(const char* name) const {
        // A name the file's material list lacks gives -1, so faces with unknown materials end up
        // together in one part of their mesh.
        const auto found = materialIds_.find(name);
        return found == materialIds_.end() ? -1 : found->second;
    }

    // --- nodes --------------------------------------------------------------

    void addNodeTree(Lib3dsNode& node, std::int32_t parent) {
        // The node goes in before the recursion, which gives parents lower numbers than their
        // children. Where it has no scene node, as with the ambient colour, its children hang from
        // the nearest ancestor that has one.
        const std::int32_t number = addNode(node, parent);
        // resolveTargets uses this entry to get from a lib3ds target node to its object number.
        if (number >= 0) objectOf_[&node] = number;
        for (Lib3dsNode* child : sortedSiblings(node.childs)) addNodeTree(*child, number >= 0 ? number : parent);
    }

    // The object number of the node's first scene node; -1 when it has none.
    std::int32_t addNode(Lib3dsNode& node, std::int32_t parent) {
        // Cameras and lights have separate target nodes in the keyframer, one type for each; both
        // become the same kind of scene node.
        switch (node.type) {
            case LIB3DS_OBJECT_NODE: return addObject(node, parent);
            case LIB3DS_CAMERA_NODE: return addCamera(node, parent);
            case LIB3DS_LIGHT_NODE: return addLight(node, parent);
            case LIB3DS_TARGET_NODE:
            case LIB3DS_SPOT_NODE: return addTarget(node, parent);
            default: return -1;  // the ambient colour has no node in the scene
        }
    }

    std::int32_t addObject(Lib3dsNode& node, std::int32_t parent) {
        const Lib3dsObjectData& data = node.data.object;
        if (data.morph_track.keyL != nullptr) warn(kMorphWarning, node.name);
        // An instance name, where there is one, names the scene node, but the mesh is still looked
        // up by the node's own name.
        const std::string name = data.instance[0] != '\0' ? data.instance : node.name;
        // A dummy has no mesh to find, so the lookup is passed over and no warning given.
        Lib3dsMesh* mesh = std::string(node.name) == kDummyName ? nullptr : lib3ds_file_mesh_by_name(&file_, node.name);
        if (mesh == nullptr) {
            if (std::string(node.name) != kDummyName) warn(kMissingMeshWarning, node.name);
            // A target node stands in as a bare point with the object's tracks, so that children
            // still move with it.
            sw::TargetNode point;
            point.header.parent = parent;
            point.name = fitName(name);
            point.position = vectorTrack(data.pos_track, {});
            point.rotation = rotationTrack(data.rot_track);
            point.scale = vectorTrack(data.scl_track, {1, 1, 1});
            return builder_.add(std::move(point));
        }
        // Keeps addUnplacedObjects from adding the mesh a second time. Several nodes may name one
        // mesh: each converts it afresh with its own pivot and tracks, and the set holds it once.
        placedMeshes_.insert(mesh);
        return addMesh(*mesh, name, parent, offsetRows(*mesh, data.pivot), vectorTrack(data.pos_track, {}),
                       rotationTrack(data.rot_track), vectorTrack(data.scl_track, {1, 1, 1}));
    }

    // The first part carries the tracks; the others follow it as children.
    std::int32_t addMesh(Lib3dsMesh& mesh, const std::string& name, std::int32_t parent, const sw::OffsetRows& offset,
                         sw::VectorTrack position, sw::RotationTrack rotation, sw::VectorTrack scale) {
        const std::vector<sw::MeshData> parts = meshParts(mesh, name);
        // A mesh with no faces to show still yields a point carrying its tracks, so the caller
        // gets a number its children can hang from.
        if (parts.empty()) {
            sw::TargetNode point;
            point.header.parent = parent;
            point.name = fitName(name);
            point.position = std::move(position);
            point.rotation = std::move(rotation);
            point.scale = std::move(scale);
            return builder_.add(std::move(point));
        }
        std::int32_t first = -1;
        // If three parts get the numbers 5, 6 and 7, part 5 has the object's parent and tracks,
        // while 6 and 7 have 5 as their parent. The offset is repeated on the three because they
        // hold the same stored vertices.
        for (const sw::MeshData& part : parts) {
            sw::MeshNode node;
            node.header.parent = first < 0 ? parent : first;
            node.mesh = part;
            node.offset = offset;
            // The tracks are moved out here, which can be done once; first is set right after the
            // add, so later parts do not come this way.
            if (first < 0) {
                node.position = std::move(position);
                node.rotation = std::move(rotation);
                node.scale = std::move(scale);
            }
            const std::int32_t number = builder_.add(std::move(node));
            if (first < 0) first = number;
        }
        // The number of the part with the tracks, so the node's children follow the moving one.
        return first;
    }

    std::int32_t addCamera(Lib3dsNode& node, std::int32_t parent) {
        const Lib3dsCameraData& data = node.data.camera;
        // The keyframer's tracks come first; the camera object of the same name fills in for empty
        // ones, and fixed values do so when there is no such object.
        Lib3dsCamera* camera = lib3ds_file_camera_by_name(&file_, node.name);
        if (camera != nullptr) placedCameras_.insert(camera);
        sw::CameraNode converted;
        converted.header.parent = parent;
        converted.name = fitName(node.name);
        converted.position = vectorTrack(data.pos_track, camera ? vec3(camera->position) : sw::Vec3{});
        converted.fov = angleTrack(data.fov_track, camera ? camera->fov : 45);
        converted.roll = angleTrack(data.roll_track, camera ? camera->roll : 0);
        converted.target = kUnresolvedTarget;
        extendBy(data.pos_track);
        const std::int32_t number = builder_.add(std::move(converted));
        // Queued after the add because the entry needs the object number. The target node may not
        // have been visited yet, so it is not looked up here.
        pending_.push_back({number, node.name, LIB3DS_TARGET_NODE, camera ? vec3(camera->target) : sw::Vec3{}});
        return number;
    }

    std::int32_t addLight(Lib3dsNode& node, std::int32_t parent) {
        const Lib3dsLightData& data = node.data.light;
        Lib3dsLight* light = lib3ds_file_light_by_name(&file_, node.name);
        if (light != nullptr) placedLights_.insert(light);
        // Gives usable values even when no light object bears the name; the tracks below then
        // replace what the keyframer states.
        sw::LightNode converted = lightFrom(light, node.name);
        converted.header.parent = parent;
        converted.position = vectorTrack(data.pos_track, converted.position.keys[0].value);
        converted.color = vectorTrack(data.col_track, converted.color.keys[0].value);
        converted.hotspot = firstValue(data.hotspot_track, converted.hotspot, node.name);
        converted.falloff = firstValue(data.falloff_track, converted.falloff, node.name);
        extendBy(data.pos_track);
        const bool spot = converted.lightType == 1;
        if (spot) converted.target = kUnresolvedTarget;
        // The start and the spot flag are read before converted is moved into the builder, which
        // leaves nothing to rely on in it.
        const sw::Vec3 start = converted.position.keys.empty() ? sw::Vec3{} : converted.position.keys[0].value;
        const std::int32_t number = builder_.add(std::move(converted));
        if (spot) pending_.push_back({number, node.name, LIB3DS_SPOT_NODE, light ? vec3(light->spot) : sw::Vec3{}});
        // The scaling of lights needs a place in the world. Under a parent the first key is
        // relative to that parent, so the light object's stored position is used; without a
        // parent, or without a light object, the first key serves.
        noteAttenuation(light, number, light && parent != -1 ? vec3(light->position) : start);
        return number;
    }

    std::int32_t addTarget(Lib3dsNode& node, std::int32_t parent) {
        // The node's data is a union, so the type decides which member may be read.
        const Lib3dsLin3Track& track = node.type == LIB3DS_TARGET_NODE ? node.data.target.pos_track : node.data.spot.pos_track;
        sw::TargetNode target;
        target.header.parent = parent;
        // In the keyframer a target bears the same name as its camera or light; the suffix tells
        // them apart in the scene.
        target.name = fitName(std::string(node.name) + ".Target");
        target.position = vectorTrack(track, {});
        extendBy(track);
        return builder_.add(std::move(target));
    }

    // A light as the file's light object has it (no object: a white point light).
    static sw::LightNode lightFrom(const Lib3dsLight* light, const char* name) {
        // A light that is switched off stays in the scene with multiplier 0. The later scaling
        // multiplies, so it remains dark.
        sw::LightNode converted;
        converted.name = fitName(name);
        if (light == nullptr) return converted;
        converted.position = sw::constantVector(vec3(light->position));
        converted.color = sw::constantVector(vec3(light->color));
        converted.lightType = light->spot_light ? 1 : 0;
        // lib3ds leaves 0 where the file has no multiplier; the modeller's default is 1.
        converted.multiplier = light->off ? 0 : (light->multiplier == 0 ? 1 : light->multiplier);
        // Hotspot and falloff are taken over for spot lights; a point light keeps the defaults.
        if (light->spot_light) {
            converted.hotspot = light->hot_spot;
            converted.falloff = light->fall_off;
        }
        return converted;
    }

    // The player's cone does not move: the first key's value.
    static float firstValue(const Lib3dsLin1Track& track, float fallback, const char* lightName) {
        // A track without keys leaves the light object's value in force. With several keys the
        // first in the list is used and a warning names the light.
        if (track.keyL == nullptr) return fallback;
        if (keyCount(track.keyL) > 1) warn(kAnimatedConeWarning, lightName);
        return track.keyL->value;
    }

    // --- objects the keyframer does not name ----------------------------------

    void addUnplacedObjects() {
        // These meshes have no node and so no pivot or tracks: they get a default offset, a
        // position of zero and a scale of 1, which leaves their vertices where the file stores
        // them.
        for (Lib3dsMesh* mesh = file_.meshes; mesh != nullptr; mesh = mesh->next)
            if (!placedMeshes_.count(mesh))
                addMesh(*mesh, mesh->name, -1, sw::OffsetRows{}, sw::constantVector({}), sw::constantRotation(),
                        sw::constantVector({1, 1, 1}));
        for (Lib3dsCamera* camera = file_.cameras; camera != nullptr; camera = camera->next) {
            if (placedCameras_.count(camera)) continue;
            sw::CameraNode converted;
            converted.name = fitName(camera->name);
            converted.position = sw::constantVector(vec3(camera->position));
            converted.fov = sw::constantFloat(camera->fov * kRadiansPerDegree);
            converted.roll = sw::constantFloat(camera->roll * kRadiansPerDegree);
            converted.target = kUnresolvedTarget;
            builder_.extent.add(vec3(camera->position));
            const std::int32_t number = builder_.add(std::move(converted));
            // The empty name makes resolveTargets skip the node lookup and go straight to the
            // fixed target at the camera object's own target point.
            pending_.push_back({number, "", LIB3DS_TARGET_NODE, vec3(camera->target)});
        }
        for (Lib3dsLight* light = file_.lights; light != nullptr; light = light->next) {
            if (placedLights_.count(light)) continue;
            sw::LightNode converted = lightFrom(light, light->name);
            builder_.extent.add(vec3(light->position));
            const bool spot = converted.lightType == 1;
            if (spot) converted.target = kUnresolvedTarget;
            const std::int32_t number = builder_.add(std::move(converted));
            if (spot) pending_.push_back({number, "", LIB3DS_SPOT_NODE, vec3(light->spot)});
            // With no parent, the stored position is already the one in the world.
            noteAttenuation(light, number, vec3(light->position));
        }
    }

    // A light without the file's attenuation flag is one the importer scales
    // for the player's attenuation, once the whole model is in.
    void noteAttenuation(const Lib3dsLight* light, std::int32_t number, const sw::Vec3& world) {
        // Only number and position are noted here. The factor depends on the extent of the
        // geometry, which is not complete until the last mesh is in; scaleUnattenuatedLights reads
        // this list.
        if (light == nullptr || light->attenuation == 0) builder_.unattenuatedLights.push_back({number, world});
    }

    // A camera or spot light looks at the target node of its name, or at a
    // fixed target where the file's object says when the keyframer has none.
    void resolveTargets() {
        // Runs when the nodes of the file are in, so a target that follows its camera in the tree
        // is found as well. The type is part of the search because a camera \"Cam\" and its target
        // are both named \"Cam\".
        for (const PendingTarget& pending : pending_) {
            std::int32_t target = -1;
            if (!pending.name.empty())
                if (Lib3dsNode* node = lib3ds_file_node_by_name(&file_, pending.name.c_str(), pending.type))
                    if (const auto found = objectOf_.find(node); found != objectOf_.end()) target = found->second;
            // Also reached when a matching keyframer node exists but has no object number. The new
            // node adds its point to the extent, which is why the clip planes must wait for this
            // loop.
            if (target < 0) {
                sw::TargetNode fixed;
                fixed.name = fitName(nameOf(pending.object) + ".Target");
                fixed.position = sw::constantVector(pending.fallback);
                builder_.extent.add(pending.fallback);
                target = builder_.add(std::move(fixed));
            }
            setTarget(pending.object, target);
        }
    }

    std::string nameOf(std::int32_t number) {
        // Works for each node type at compile time: one without a name member gives an empty
        // string instead of failing to build.
        return std::visit([](const auto& node) -> std::string {
            if constexpr (requires { node.name; }) return node.name; else return {};
        }, builder_.file.nodes.at(static_cast<std::size_t>(number)));
    }

    void setTarget(std::int32_t number, std::int32_t target) {
        sw::Node& node = builder_.file.nodes.at(static_cast<std::size_t>(number));
        // Exactly one of the two matches, since cameras and spot lights are what gets queued; a
        // node of another type would be left as it is.
        if (auto* camera = std::get_if<sw::CameraNode>(&node)) camera->target = target;
        if (auto* light = std::get_if<sw::LightNode>(&node)) light->target = target;
    }

    void setClipPlanes() {
        // All cameras share one pair, taken from the finished extent. A diagonal of 500 gives a
        // far plane of 1000 and a near plane of 1.
        const ClipPlanes planes = clipPlanesFor(builder_.extent);
        for (sw::Node& node : builder_.file.nodes)
            if (auto* camera = std::get_if<sw::CameraNode>(&node)) {
                camera->nearPlane = planes.nearPlane;
                camera->farPlane = planes.farPlane;
            }
    }

    // --- meshes ---------------------------------------------------------------

    // inverse(mesh matrix) × translation(-pivot): stored vertices into the
    // node's own space.
    sw::OffsetRows offsetRows(const Lib3dsMesh& mesh, const float pivot[3]) {
        anim::Matrix4 matrix;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) matrix(r, c) = mesh.matrix[r][c];
        // The determinant of the upper 3 by 3 block, which holds turn and scale; the translation
        // stands in row 3 and has no part in it.
        const float determinant = anim::determinant3(matrix);
        anim::Matrix4 inverse;
        // A block with next to no volume, or with values that are not finite, cannot be inverted.
        // The matrix then stays as constructed, the user is warned, and the pivot is still applied
        // below.
        if (std::fabs(determinant) > 1e-12f && std::isfinite(determinant)) {
            inverse = anim::adjugate3(matrix);
            for (int r = 0; r < 3; ++r)
                for (int c = 0; c < 3; ++c) inverse(r, c) /= determinant;
            // For rows A and translation t the inverse is A⁻¹ with translation -t·A⁻¹, so t goes
            // through the finished inverse and is negated.
            const anim::Vec4 moved = anim::transformDirection({matrix(3, 0), matrix(3, 1), matrix(3, 2)}, inverse);
            inverse(3, 0) = -moved.x;
            inverse(3, 1) = -moved.y;
            inverse(3, 2) = -moved.z;
        } else {
            warn(kSingularMatrixWarning, mesh.name);
        }
        // Vectors are rows, so the left factor acts first. With a matrix that only moves by 10 in
        // x and a pivot of 2, a vertex stored at x = 13 goes to 3 and then to 1.
        const anim::Matrix4 offset = anim::multiply(inverse, anim::translation(-pivot[0], -pivot[1], -pivot[2]));
        sw::OffsetRows rows;
        // The fourth column is dropped: for a matrix that turns, scales and moves it is 0, 0, 0,
        // 1.
        for (int r = 0; r < 4; ++r) rows.rows[r] = {offset(r, 0), offset(r, 1), offset(r, 2)};
        return rows;
    }

    // Normals by the smoothing groups; a mesh without any group is smoothed
    // as one (the file then says nothing about its edges).
    static std::vector<sw::Vec3> cornerNormals(Lib3dsMesh& mesh) {
        std::vector<Lib3dsVector> normals(static_cast<std::size_t>(mesh.faces) * 3);
        if (mesh.faces == 0) return {};
        bool grouped = false;
        // One face with a group is enough for the file's groups to be used as they stand.
        for (Lib3dsDword f = 0; f < mesh.faces; ++f) grouped = grouped || mesh.faceL[f].smoothing != 0;
        std::vector<Lib3dsDword> groups;
        if (!grouped)
            for (Lib3dsDword f = 0; f < mesh.faces; ++f) {
                // The stored value is set aside before group 1 is put in its place for the
                // calculation.
                groups.push_back(mesh.faceL[f].smoothing);
                mesh.faceL[f].smoothing = 1;
            }
        lib3ds_mesh_calculate_normals(&mesh, normals.data());
        // Puts the file's values back, so another node that names this mesh starts from the same
        // data. When the mesh had groups the list is empty and nothing is written.
        for (std::size_t f = 0; f < groups.size(); ++f) mesh.faceL[f].smoothing = groups[f];
        std::vector<sw::Vec3> result;
        result.reserve(normals.size());
        for (const Lib3dsVector& n : normals) result.push_back(vec3(n));
        return result;
    }

    // One source per material, in the order the faces first use them.
    std::vector<sw::MeshData> meshParts(Lib3dsMesh& mesh, const std::string& name) {
        // Three normals a face in face order, so corner c of face f is at 3 * f + c. The index
        // counts skipped faces too, which keeps the later ones in step.
        const std::vector<sw::Vec3> normals = cornerNormals(mesh);
        std::vector<sw::Vec3> positions;
        for (Lib3dsDword p = 0; p < mesh.points; ++p) {
            positions.push_back(vec3(mesh.pointL[p].pos));
            // Feeds the geometry's own extent and points, which the default view frames and the
            // light scaling measures against.
            builder_.addGeometry(positions.back());
        }
        const bool textured = mesh.texels > 0 && mesh.texelL != nullptr;
        std::vector<MeshSource> sources;
        std::map<std::int32_t, std::size_t> sourceOf;
        int badFaces = 0;
        for (Lib3dsDword f = 0; f < mesh.faces; ++f) {
            const Lib3dsFace& face = mesh.faceL[f];
            if (face.points[0] >= mesh.points || face.points[1] >= mesh.points || face.points[2] >= mesh.points) {
                ++badFaces;
                continue;
            }
            const std::int32_t material = materialId(face.material);
            // The size is the index a new source will get. Faces with materials 4, 2, 4 make
            // source 0 for 4 and source 1 for 2, and the third face joins source 0.
            auto [place, added] = sourceOf.try_emplace(material, sources.size());
            // The source gets the mesh's whole position list, so the point numbers in its faces
            // need no renumbering here.
            if (added) sources.push_back({name, material, {true, textured, false}, positions, {}, {}});
            std::array<sw::Corner, 3> corners;
            for (int c = 0; c < 3; ++c) {
                const Lib3dsWord point = face.points[c];
                corners[c].position = point;
                corners[c].normal = normals[3 * f + c];
                // A mesh may have fewer texture coordinates than points; a corner past their end
                // keeps the default coordinate.
                if (textured && point < mesh.texels) corners[c].texCoord = {mesh.texelL[point][0], mesh.texelL[point][1]};
            }
            sources[place->second].faces.push_back(corners);
        }
        // One warning for the mesh with the number of faces left out, rather than one for each.
        if (badFaces > 0) warn(kBadFaceWarning, mesh.name, badFaces);
        std::vector<sw::MeshData> parts;
        for (const MeshSource& source : sources)
            for (MeshPart& part : buildMeshParts(source)) parts.push_back(std::move(part.mesh));
        // Named once the whole list is known, because one source can give several parts and the
        // number runs on across the materials.
        for (std::size_t k = 0; k < parts.size(); ++k) parts[k].name = partName(name, k);
        return parts;
    }

    // What a camera or spot light needs to find its target after the walk. The object is held as a
    // number, which setTarget uses as an index into the node list.
    struct PendingTarget {
        std::int32_t object;      // the camera or light
        std::string name;         // the keyframer name its target node bears; empty for none
        Lib3dsNodeTypes type;     // that target node's type
        sw::Vec3 fallback;        // the fixed target when there is no such node
    };

    // Any value but -1 makes the writer store a camera's roll track and leave
    // out a light's rotation track; every one is replaced before writing.
    static constexpr std::int32_t kUnresolvedTarget = -2;

    Lib3dsFile& file_;
    ImportContext& context_;
    SceneBuilder& builder_;
    // Kept as a double so the division in ticks is not cut to whole numbers.
    double fps_;
    std::map<std::string, std::int32_t> materialIds_;
    // Holds just the keyframer nodes that were given a scene node; for a mesh in several parts
    // that is the first part.
    std::map<const Lib3dsNode*, std::int32_t> objectOf_;
    // Objects are remembered by address, not by name, so an unplaced object that shares its name
    // with a placed one is still added.
    std::set<const Lib3dsMesh*> placedMeshes_;
    std::set<const Lib3dsCamera*> placedCameras_;
    std::set<const Lib3dsLight*> placedLights_;
    std::vector<PendingTarget> pending_;
};

}  // namespace

void import3ds(const std::string& path, ImportContext& context) {
    std::unique_ptr<Lib3dsFile, FileFree> file(lib3ds_file_load(path.c_str()));
    if (file == nullptr) base::raiseError(kModelReadMessage, path.c_str(), kNot3dsReason);
    // Summed in 64 bits and checked before conversion, so a model over the limit is turned down
    // before its vertices are copied and its normals worked out.
    std::uint64_t triangles = 0;
    for (const Lib3dsMesh* mesh = file->meshes; mesh != nullptr; mesh = mesh->next) triangles += mesh->faces;
    checkModelTriangles(path, triangles);
    Import3ds(*file, context).run();
    // A file can load well and still give no nodes, for instance one that holds materials alone.
    if (context.builder.nodeCount() == 0) base::raiseError(kEmptyModelMessage, path.c_str());
}

}  // namespace vkix
