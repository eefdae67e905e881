// What an importer builds: the scene file in the writer's terms, filled node
// by node (a node's object number is its place in the list), with the box
// of everything placed in the world, which the default view and the clipping
// distances are measured from.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "scene_writer/scene_types.h"

namespace vkix {

namespace sw = scene_writer;

// An axis-aligned box that grows to hold the points added to it.
struct Extent {
    bool empty = true;
    sw::Vec3 min{}, max{};

    void add(const sw::Vec3& point);
    sw::Vec3 center() const;
    float diagonal() const;  // 0 for an empty box or a single point
};

// A light of the model that states no attenuation, and where it stands in the world.
struct PlacedLight {
    std::int32_t number = -1;
    sw::Vec3 world{};
};

class SceneBuilder {
public:
    // Appends a node; returns its object number.
    std::int32_t add(sw::Node node);
    std::int32_t nodeCount() const { return static_cast<std::int32_t>(file.nodes.size()); }
    template <typename Kind>
    Kind& nodeAs(std::int32_t objectNumber) {
        return std::get<Kind>(file.nodes.at(static_cast<std::size_t>(objectNumber)));
    }
    std::int32_t countOf(bool (*isKind)(const sw::Node&)) const;

    // A point of the geometry, which counts for both boxes and the silhouette.
    void addGeometry(const sw::Vec3& point) {
        extent.add(point);
        geometry.add(point);
        if (std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z)) geometryPoints.push_back(point);
    }

    sw::SceneFile file;
    Extent extent;    // world positions of the geometry, cameras, targets and lights
    Extent geometry;  // world positions of the geometry alone
    std::vector<sw::Vec3> geometryPoints;  // the same points, which the default view frames by their silhouette
    std::vector<PlacedLight> unattenuatedLights;
};

bool isCamera(const sw::Node& node);
bool isLight(const sw::Node& node);

// Names in a scene file hold at most 255 characters.
std::string fitName(std::string name);

}  // namespace vkix
