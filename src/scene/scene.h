// Scene: one animated 3D scene read from a scene file: its time range, its
// node table (a node's index is its object number), its materials, the world
// matrix of every node at the last evaluated time, and the current camera.
//
// The file: a "vkix" chunk holding the start and end times (ticks of 1/4800
// s), the object count field N, N - 1 object chunks in object-number order
// (each: object number, parent index, a reserved value, the kind content),
// and an "MLst" chunk with the materials. Object chunks of unknown kind
// become plain nodes and are skipped by their size.
//
// The scene reaches the graphics device through the parts of the show that
// live with it (render/device_parts.h): its resources, transforms, lights and
// render states. Everything it computes works without them; loading and
// drawing need them.
//
// It is also the script class "Scene" (members in scene_members.cpp) and
// draws itself at a time (scene_drawing.cpp): every node's matrix, the
// camera's view, the opaque pass, the transparent pass farthest first, and the
// scene's lights switched off again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "anim/matrix4.h"
#include "base/grow_array.h"
#include "scene/material.h"
#include "scene/scene_node.h"
#include "script/script_object.h"

namespace render {
class DeviceParts;
}

namespace scene {

class Camera;

class Scene : public script::ScriptObject {
public:
    explicit Scene(render::DeviceParts* device = nullptr);
    ~Scene() override;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Reads the named file (disk, then the archive of the device's resources)
    // into the scene, replacing what it held; then prepares the materials and
    // links every node. Every failure is raised; a failed load leaves the
    // scene partly filled.
    void load(const char* fileName);

    // Every node's world matrix at a time (ms), in index order, into matrices.
    // Lights hand their light to the device as they update. Allocates nothing.
    void updateNodes(std::int32_t time);

    // The first camera bearing the name, byte for byte. Clears camera first,
    // then raises "Camara '%s' no encontrada." when no camera bears it.
    void setCamera(const char* name);
    std::string cameraList() const;  // the names of the scene's cameras, for a failure's note
    // The frame of the scene at a time (ms): nothing at all without nodes;
    // "No hay ninguna cámara." without a camera; else every node updated, the
    // camera applied, the opaque pass in node order, the deferred nodes drawn
    // farthest first (equal depths in node order), and the lights switched
    // off. Allocates nothing once the deferred lists have grown.
    void drawScene(std::int32_t time);

    // --- the script class "Scene" ------------------------------------------

    // A new empty scene on the same device; null when out of memory.
    script::ScriptObject* createInstance() override;
    // "load"(name), "setCamera"(name), "draw"(ms) giving 0, "getEndTime"() giving endTime.
    script::ScriptValue& callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                    script::ScriptValue* arguments, std::int32_t line) override;
    const char* className() const override { return "Scene"; }
    // An unloaded scene holds no storage of its own: its arrays take theirs
    // when the scene is loaded.
    std::size_t instanceBytes() const override { return sizeof(Scene); }

    // The base map of the material carries alpha.
    bool isTransparent(std::int32_t materialId) const;
    // -1 does nothing; another id outside the list raises "Id. de material no valido.".
    void applyMaterial(std::int32_t materialId);

    SceneNode* node(std::int32_t index) const { return nodes.at(index).get(); }
    // The device the scene draws on; raises when there is none.
    render::DeviceParts& device() const;

    std::int32_t startTime = 0;  // ms; kept, used by nothing
    std::int32_t endTime = 0;    // ms
    std::int32_t nodeCount = 0;
    base::GrowArray<std::unique_ptr<SceneNode>> nodes;
    base::GrowArray<SceneNode*> deferredNodes;  // the transparent pass of a frame
    base::GrowArray<float> deferredDepths;
    std::int32_t materialCount = 0;
    base::GrowArray<Material> materials;
    std::unique_ptr<anim::Matrix4[]> matrices;  // nodeCount world matrices
    Camera* camera = nullptr;                   // not owned; may be null

private:
    void clear();
    void parse(io::ChunkInput& input);
    void readObject(io::ChunkInput& input);
    void readMaterials(io::ChunkInput& input);
    void chooseFirstCamera();
    void postLoad();
    void checkTargetCycles() const;
    std::int32_t opaquePass();
    void sortDeferred(std::int32_t count);

    render::DeviceParts* device_;
};

// Scene header times are ticks of 1/4800 s: (ticks × 10) / 48 ms, in 32 bits.
constexpr std::int32_t millisecondsFromTicks(std::int32_t ticks) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks) * 10u) / 48;
}

}  // namespace scene
