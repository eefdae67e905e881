/*
 * Gives plain nodes their behaviour: nothing is read, linked or applied, draw reports true so they
 * are never deferred, and update returns world unchanged.
 */
#include "scene/scene_node.h"

#include <string>

#include "base/error.h"

namespace scene {

bool SceneNode::draw(std::int32_t) { return true; }

anim::Matrix4 SceneNode::update(std::int32_t) { return world; }

void SceneNode::read(io::ChunkInput&) {}

void SceneNode::link(Scene&) {}

void SceneNode::apply() {}

std::string SceneNode::nameField() const { return base::formatText("nombre del objeto %d", objectNumber); }

void SceneNode::readName(io::ChunkInput& input) { io::readString(input, name, nameField().c_str()); }

// The string is unused but must be consumed, so that the next read starts behind it.
void SceneNode::readDroppedName(io::ChunkInput& input) {
    char dropped[io::kStringFieldSize];
    const std::string field = base::formatText("segundo nombre del objeto %d", objectNumber);
    io::readString(input, dropped, field.c_str());
}

}  // namespace scene
