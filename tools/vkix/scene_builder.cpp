/*
 * Gathers scene nodes in the order they are added, and keeps the axis-aligned box around a set of
 * points. Small helpers count nodes by kind and cut names to the length limit of the chunk reader.
 */
#include "vkix/scene_builder.h"

#include <algorithm>
#include <cmath>

#include "io/chunk_reader.h"

namespace vkix {

void Extent::add(const sw::Vec3& point) {
    // One NaN or infinite coordinate drops the whole point, since it would spoil the center and
    // diagonal.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
    if (empty) {
        // The first point sets both corners, so the box never includes the origin by accident.
        min = max = point;
        empty = false;
        return;
    }
    min = {std::min(min.x, point.x), std::min(min.y, point.y), std::min(min.z, point.z)};
    max = {std::max(max.x, point.x), std::max(max.y, point.y), std::max(max.z, point.z)};
}

sw::Vec3 Extent::center() const {
    if (empty) return {};
    return {(min.x + max.x) / 2, (min.y + max.y) / 2, (min.z + max.z) / 2};
}

float Extent::diagonal() const {
    if (empty) return 0;
    const float dx = max.x - min.x, dy = max.y - min.y, dz = max.z - min.z;
    // Sides of 3, 4 and 12 give 13.
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

std::int32_t SceneBuilder::add(sw::Node node) {
    file.nodes.push_back(std::move(node));
    // The new node's index: the first one added gets 0.
    return nodeCount() - 1;
}

std::int32_t SceneBuilder::countOf(bool (*isKind)(const sw::Node&)) const {
    return static_cast<std::int32_t>(std::count_if(file.nodes.begin(), file.nodes.end(), isKind));
}

bool isCamera(const sw::Node& node) { return std::holds_alternative<sw::CameraNode>(node); }
bool isLight(const sw::Node& node) { return std::holds_alternative<sw::LightNode>(node); }

std::string fitName(std::string name) {
    if (name.size() > io::kMaxStringLength) name.resize(io::kMaxStringLength);
    return name;
}

}  // namespace vkix
