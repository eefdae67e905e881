#include "scene/camera.h"

#include "anim/track_chunk.h"
#include "app/error.h"
#include "render/warpper.h"
#include "scene/grow_array.h"
#include "scene/scene.h"
#include "scene/scene_messages.h"

namespace scene {

void linkTarget(SceneNode& node, Scene& scene) {
    if (node.targetIndex == -1) return;
    if (node.targetIndex < 0) app::raiseError(kNegativeIndexMessage);
    if (node.targetIndex >= scene.nodeCount) app::raiseError(kTargetIndexMessage, node.name, node.targetIndex);
    node.target = scene.node(node.targetIndex);
}

anim::Matrix4 updateViewerWorld(SceneNode& node, anim::VectorTrack& positionTrack, anim::RotationTrack& rotationTrack,
                                anim::FloatTrack* rollTrack, std::int32_t time) {
    const anim::Vec4 eye = positionTrack.evaluate(time);
    if (node.target != nullptr) {
        const anim::Vec4 point = translationOf(node.target->update(time));
        const anim::Vec4 aimedEye = node.parent ? anim::add(eye, translationOf(node.parent->world)) : eye;
        const anim::Vec4 up{0, 0, 1};
        node.world = rollTrack ? anim::lookAt(aimedEye, point, up, rollTrack->evaluate(time))
                               : anim::lookAt(aimedEye, point, up);
    } else {
        node.world = anim::multiply(rotationTrack.evaluateMatrix(time), anim::translation(eye.x, eye.y, eye.z));
        if (node.parent != nullptr) node.world = anim::multiply(node.world, node.parent->world);
    }
    return node.world;
}

// name, second string, target, Pos, [Rot], Scl, fov Flt, [roll Flt], near, far
void Camera::read() {
    readName();
    readDroppedName();
    targetIndex = readInt32();
    target = nullptr;
    positionTrack.read(anim::kPositionTrackId);
    if (targetIndex == -1) rotationTrack.read();
    scaleTrack.read(anim::kScaleTrackId);
    fovTrack.read();
    if (targetIndex != -1) rollTrack.read();
    nearPlane = readFloat();
    farPlane = readFloat();
}

void Camera::link(Scene& owner) {
    scene = &owner;
    linkTarget(*this, owner);
}

anim::Matrix4 Camera::update(std::int32_t time) {
    updateViewerWorld(*this, positionTrack, rotationTrack, &rollTrack, time);
    fov = fovTrack.evaluate(time);
    return world;
}

void Camera::apply() { scene->warpper().setViewFromCamera(world, nearPlane, farPlane, fov); }

}  // namespace scene
