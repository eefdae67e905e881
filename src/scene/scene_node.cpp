#include "scene/scene_node.h"

#include <string>

#include "app/error.h"

namespace scene {

bool SceneNode::draw(std::int32_t) { return true; }

anim::Matrix4 SceneNode::update(std::int32_t) { return world; }

void SceneNode::read() {}

void SceneNode::link(Scene&) {}

void SceneNode::apply() {}

std::string SceneNode::nameField() const { return app::formatText("nombre del objeto %d", objectNumber); }

void SceneNode::readName() { readString(name, nameField().c_str()); }

void SceneNode::readDroppedName() {
    char dropped[kStringFieldSize];
    const std::string field = app::formatText("segundo nombre del objeto %d", objectNumber);
    readString(dropped, field.c_str());
}

}  // namespace scene
