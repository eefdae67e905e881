#include "scene/camera.h"

#include "render/device_parts.h"
#include "io/chunk_reader.h"
#include "scene/scene.h"

namespace scene {

// name, second string, target, Pos, [Rot], Scl, fov Flt, [roll Flt], near, far
void Camera::read(io::ChunkInput& input) {
    readPlacement(input);
    fovTrack.read(input);
    if (targetIndex != -1) rollTrack.read(input);
    nearPlane = io::readFloat(input);
    farPlane = io::readFloat(input);
}

anim::Matrix4 Camera::update(std::int32_t time) {
    updatePlacement(time, &rollTrack);
    fov = fovTrack.evaluate(time);
    return world;
}

void Camera::apply() { scene->device().transforms().setViewFromCamera(world, nearPlane, farPlane, fov); }

}  // namespace scene
