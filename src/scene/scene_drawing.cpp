// A scene's frame: the camera it is seen through, and drawing it at a time.
#include <cstring>
#include <utility>

#include "base/error.h"
#include "render/device_parts.h"
#include "scene/camera.h"
#include "scene/scene.h"
#include "scene/scene_messages.h"

namespace scene {

void Scene::setCamera(const char* name) {
    camera = nullptr;
    for (std::int32_t i = 0; i < nodeCount && camera == nullptr; ++i) {
        SceneNode* candidate = node(i);
        if (candidate->kind == io::chunkId("Cam ") && std::strcmp(candidate->name, name) == 0)
            camera = static_cast<Camera*>(candidate);
    }
    if (camera == nullptr) base::raiseNoted(base::formatText(kCameraNotFoundMessage, name), cameraList());
}

// For the one who reads the failure: the cameras there are.
std::string Scene::cameraList() const {
    std::string names;
    for (std::int32_t i = 0; i < nodeCount; ++i)
        if (const SceneNode* candidate = node(i); candidate->kind == io::chunkId("Cam ")) {
            names += names.empty() ? "'" : ", '";
            names += std::string(candidate->name) + "'";
        }
    return names.empty() ? "the scene has no camera" : "the scene's cameras: " + names;
}

// Every node is updated before any draws, so skinned meshes find all their
// bones' matrices of this frame, and the camera's view is in place before the
// first mesh asks whether its box is in view.
void Scene::drawScene(std::int32_t time) {
    if (nodeCount == 0) return;
    if (camera == nullptr) base::raiseError(kNoCameraMessage);
    updateNodes(time);
    camera->apply();
    const std::int32_t deferred = opaquePass();
    sortDeferred(deferred);
    for (std::int32_t k = 0; k < deferred; ++k) deferredNodes.at(k)->draw(kTransparentPass);
    device().lights().disableLights();
}

// Draws every node for the opaque pass and keeps those that decline, with the
// view depth of their origin. Returns how many were kept.
std::int32_t Scene::opaquePass() {
    const render::Transforms& transforms = device().transforms();
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        SceneNode* drawn = node(i);
        if (drawn->draw(kOpaquePass)) continue;
        deferredDepths[count] = transforms.viewDepth(drawn->world);
        deferredNodes[count] = drawn;
        ++count;
    }
    return count;
}

// Farthest first by an exchange sort: a pair is swapped only when the second
// is strictly deeper, so equal depths (and depths that do not compare, as a
// NaN) keep their node order, and the passes always come to an end.
void Scene::sortDeferred(std::int32_t count) {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (std::int32_t j = 0; j + 1 < count; ++j) {
            if (!(deferredDepths.at(j) < deferredDepths.at(j + 1))) continue;
            std::swap(deferredDepths.at(j), deferredDepths.at(j + 1));
            std::swap(deferredNodes.at(j), deferredNodes.at(j + 1));
            swapped = true;
        }
    }
}

}  // namespace scene
