/*
 * Loads, links and places a node that is either free or aimed at another. Reading stores only the
 * target's index and clears the pointer, so link must run before updatePlacement can aim. Which
 * branch places the node then depends on that pointer.
 */
#include "scene/viewer_node.h"

#include "anim/track_chunk.h"
#include "base/error.h"
#include "base/grow_array.h"
#include "scene/scene.h"
#include "scene/scene_messages.h"

namespace scene {

void ViewerNode::link(Scene& owner) {
    scene = &owner;
    if (targetIndex == -1) return;
    if (targetIndex < 0) base::raiseError(base::kNegativeIndexMessage);
    if (targetIndex >= owner.nodeCount) base::raiseError(kTargetIndexMessage, name, targetIndex);
    target = owner.node(targetIndex);
}

// name, second string, target, Pos, [Rot], Scl
void ViewerNode::readPlacement(io::ChunkInput& input) {
    readName(input);
    readDroppedName(input);
    targetIndex = io::readInt32(input);
    target = nullptr;
    positionTrack.read(input, anim::kPositionTrackId);
    // An aimed node's chunk has no rotation, so the scale chunk comes next.
    if (targetIndex == -1) rotationTrack.read(input);
    scaleTrack.read(input, anim::kScaleTrackId);
}

const anim::Matrix4& ViewerNode::updatePlacement(std::int32_t time, anim::FloatTrack* rollTrack) {
    const anim::Vec4 eye = positionTrack.evaluate(time);
    if (target != nullptr) {
        // Updating the target here gives its position at this time, whether or not its own turn
        // has come.
        const anim::Vec4 point = translationOf(target->update(time));
        const anim::Vec4 aimedEye = parent ? anim::add(eye, translationOf(parent->world)) : eye;
        const anim::Vec4 up{0, 0, 1};
        world = rollTrack ? anim::lookAt(aimedEye, point, up, rollTrack->evaluate(time))
                          : anim::lookAt(aimedEye, point, up);
    } else {
        world = anim::multiply(rotationTrack.evaluateMatrix(time), anim::translation(eye.x, eye.y, eye.z));
        // The parent goes last, so its rotation and scale also move the eye, unlike the aimed
        // case.
        if (parent != nullptr) world = anim::multiply(world, parent->world);
    }
    return world;
}

}  // namespace scene
