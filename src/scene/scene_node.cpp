#include "scene/scene_node.h"

namespace scene {

bool SceneNode::draw(std::int32_t) { return true; }

anim::Matrix4 SceneNode::update(std::int32_t) { return world; }

void SceneNode::read() {}

void SceneNode::link(Scene&) {}

void SceneNode::apply() {}

}  // namespace scene
