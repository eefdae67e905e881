/*
 * Loads an animated scene from a chunk file and serves what drawing asks of it: node matrices,
 * material lookups and the device. load empties the scene, parses the file into the node and
 * material tables, and prepares and links their entries once both are complete. The node table
 * owns the nodes, which refer to each other by raw pointer. A parent precedes its children in the
 * table, which lets updateNodes work in one forward pass.
 */
#include "scene/scene.h"

#include "base/error.h"
#include "io/chunk_input.h"
#include "io/chunk_reader.h"
#include "io/file_reader.h"
#include "render/device_parts.h"
#include "scene/bone.h"
#include "scene/camera.h"
#include "scene/light.h"
#include "scene/mesh.h"
#include "scene/scene_messages.h"
#include "scene/skinned_mesh.h"
#include "scene/target.h"

namespace scene {
namespace {

inline constexpr const char* kNoDeviceMessage = "Error: la escena no tiene dispositivo grafico.";

// The node an object chunk's id asks for; a plain node for any other id.
std::unique_ptr<SceneNode> nodeForKind(io::ChunkId id) {
    switch (id) {
        case io::chunkId("Def "): return std::make_unique<SkinnedMesh>();
        case io::chunkId("Msh "): return std::make_unique<Mesh>();
        case io::chunkId("Skl "): return std::make_unique<Bone>();
        case io::chunkId("Cam "): return std::make_unique<Camera>();
        case io::chunkId("Trgt"): return std::make_unique<Target>();
        case io::chunkId("Lght"): return std::make_unique<Light>();
        default: return std::make_unique<SceneNode>();
    }
}

// Must list the same ids as nodeForKind: for an id missing here the content would be skipped, and
// the node's read would then start at the end of its chunk.
bool isKnownKind(io::ChunkId id) {
    switch (id) {
        case io::chunkId("Def "):
        case io::chunkId("Msh "):
        case io::chunkId("Skl "):
        case io::chunkId("Cam "):
        case io::chunkId("Trgt"):
        case io::chunkId("Lght"): return true;
        default: return false;
    }
}

}  // namespace

Scene::Scene(render::DeviceParts* device) : device_(device) {}

Scene::~Scene() = default;

render::DeviceParts& Scene::device() const {
    if (device_ == nullptr) base::raiseError(kNoDeviceMessage);
    return *device_;
}

void Scene::clear() {
    // camera and deferredNodes point at nodes the table owns, so they are emptied along with it.
    camera = nullptr;
    matrices.reset();
    nodes.reset();
    materials.reset();
    deferredNodes.clearKeepingStorage();
    deferredDepths.clearKeepingStorage();
    nodeCount = 0;
    materialCount = 0;
}

void Scene::load(const char* fileName) {
    clear();
    {
        // The reader and the input end with this block, before postLoad starts.
        io::FileReader reader;
        reader.open(fileName, device_ != nullptr ? device_->resources().archive() : nullptr);
        io::ChunkInput input(reader);
        input.takeFileEnd();
        parse(input);
    }
    postLoad();
}

// vkix: start, end, N, N - 1 object chunks, MLst
void Scene::parse(io::ChunkInput& input) {
    const io::ChunkEnd headerEnd = io::openChunk(input, io::chunkId("vkix"));
    nodeCount = 0;
    startTime = millisecondsFromTicks(io::readInt32(input));
    endTime = millisecondsFromTicks(io::readInt32(input));
    const std::int32_t objectCountField = io::readInt32(input);
    // Starts at 1 because the field is one more than the number of objects: N = 3 reads objects 0
    // and 1, and an N of 1 or less reads none.
    for (std::int32_t i = 1; i < objectCountField; ++i) readObject(input);
    readMaterials(input);
    io::closeChunk(input, io::chunkId("vkix"), headerEnd);
    matrices = std::make_unique<anim::Matrix4[]>(static_cast<std::size_t>(nodeCount));
    chooseFirstCamera();
}

// object number, parent index, reserved, kind content. The parent must be a
// node read before this one.
void Scene::readObject(io::ChunkInput& input) {
    io::ChunkId id = 0;
    const io::ChunkEnd objectEnd = io::openAnyChunk(input, id);
    if (io::readInt32(input) != nodeCount) base::raiseError(kObjectNumberMessage);
    nodes[nodeCount] = nullptr;
    const std::int32_t parentIndex = io::readInt32(input);
    io::readInt32(input);  // reserved
    std::unique_ptr<SceneNode> created = nodeForKind(id);
    // A plain node's read takes nothing, so unknown content is passed over here to bring the input
    // to the chunk's end.
    if (!isKnownKind(id)) io::skipTo(input, objectEnd);
    SceneNode& node = *created;
    node.objectNumber = nodeCount;
    nodes[nodeCount] = std::move(created);
    node.read(input);
    if (parentIndex != -1) {
        if (parentIndex < -1) base::raiseError(base::kNegativeIndexMessage);
        // nodeCount does not include this node yet, so object 2 may name parent 0 or 1 but not
        // itself. The check follows read so that the message can carry the node's name.
        if (parentIndex >= nodeCount) base::raiseError(kParentIndexMessage, node.name, nodeCount, parentIndex);
        node.parentIndex = parentIndex;
        node.parent = nodes.at(parentIndex).get();
    }
    ++nodeCount;
    io::closeChunk(input, id, objectEnd);
}

// MLst: M, then M "Mtl " chunks
void Scene::readMaterials(io::ChunkInput& input) {
    const io::ChunkEnd listEnd = io::openChunk(input, io::chunkId("MLst"));
    const std::int32_t count = io::readInt32(input);
    materialCount = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        materials[materialCount] = Material{};
        materials[materialCount].read(input, materialCount);
        ++materialCount;
    }
    io::closeChunk(input, io::chunkId("MLst"), listEnd);
}

void Scene::chooseFirstCamera() {
    camera = nullptr;
    for (std::int32_t i = 0; i < nodeCount && camera == nullptr; ++i)
        if (node(i)->kind == io::chunkId("Cam ")) camera = static_cast<Camera*>(node(i));
}

void Scene::postLoad() {
    render::DeviceResources& resources = device().resources();
    for (std::int32_t i = 0; i < materialCount; ++i) materials.at(i).prepare(resources);
    // Runs when the node table is complete, since a link may refer to a later node. It also
    // resolves the targets, so the cycle check has to come after it.
    for (std::int32_t i = 0; i < nodeCount; ++i) node(i)->link(*this);
    checkTargetCycles();
}

// A camera or light that (through other targets) looks at itself would
// update itself without end; such a file is rejected naming the node.
void Scene::checkTargetCycles() const {
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        const SceneNode* start = node(i);
        const SceneNode* step = start->target;
        // The hop limit ends a walk caught in a loop that does not contain start; that loop is
        // found when one of its own nodes is the start. If 0 targets 1, 1 targets 2 and 2 targets
        // 1, start 0 gives up after 3 hops and start 1 raises.
        for (std::int32_t hops = 0; step != nullptr && hops < nodeCount; ++hops, step = step->target)
            if (step == start) base::raiseError(kTargetIndexMessage, start->name, start->targetIndex);
    }
}

void Scene::updateNodes(std::int32_t time) {
    // Index order matters: a parent has the lower index, so its world already belongs to this time
    // when a child asks for it. Skinned meshes look up their bones in matrices by the same index.
    for (std::int32_t i = 0; i < nodeCount; ++i) matrices[i] = node(i)->update(time);
}

// An id outside the list is opaque here; drawing it raises through applyMaterial.
bool Scene::isTransparent(std::int32_t materialId) const {
    if (materialId < 0 || materialId >= materialCount) return false;
    return materials.at(materialId).isTransparent(device().resources());
}

void Scene::applyMaterial(std::int32_t materialId) {
    if (materialId == -1) return;
    if (materialId < 0 || materialId >= materialCount) base::raiseError(kMaterialIdMessage);
    materials.at(materialId).apply(device().states());
}

}  // namespace scene
