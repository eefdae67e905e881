// SceneNode: the base of everything in a scene (meshes, skinned meshes, bones,
// cameras, targets, lights, and plain nodes for objects of unknown kind).
//
// Each frame the scene asks every node, in index order, for its world matrix
// at the playback time (update), then to draw itself (draw); the current
// camera also applies its view (apply). read fills a node from its object
// chunk through the load's input; link runs once after the whole file is read.
// Matrices use row vectors: world = local × parent's world.
#pragma once

#include <cstdint>
#include <string>

#include "anim/matrix4.h"
#include "io/chunk_reader.h"

namespace scene {

class Scene;

// The kind word of lights and plain nodes: they are never taken for a camera.
inline constexpr io::ChunkId kNoKind = 0xFFFFFFFFu;

// The drawing passes.
inline constexpr std::int32_t kOpaquePass = 0;
inline constexpr std::int32_t kTransparentPass = 1;

class SceneNode {
public:
    explicit SceneNode(io::ChunkId kindWord = kNoKind) : kind(kindWord) {}
    virtual ~SceneNode() = default;
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;

    // Draws the node for a pass. True when the node is done for this frame;
    // false when it belongs to the transparent pass and must be drawn later.
    virtual bool draw(std::int32_t pass);
    // Computes and stores the node's matrices for a time (ms); returns world.
    virtual anim::Matrix4 update(std::int32_t time);
    // Reads the kind content of the object chunk from the input.
    virtual void read(io::ChunkInput& input);
    // Resolves what the node refers to, once the whole file has been read.
    virtual void link(Scene& scene);
    // Hands the node's view to the device (cameras only).
    virtual void apply();

    std::int32_t objectNumber = 0;     // its index in the node table, set before read
    char name[io::kStringFieldSize] = {};  // empty for plain nodes
    io::ChunkId kind;                      // the chunk id of the kind; kNoKind for lights and plain nodes
    std::int32_t parentIndex = 0;      // set by the loader only when the file names a parent
    SceneNode* parent = nullptr;       // not owned; null for a root node
    std::int32_t targetIndex = 0;      // cameras and lights: the node looked at, -1 for none
    SceneNode* target = nullptr;       // not owned; resolved by link
    anim::Matrix4 world;               // at the last update
    anim::Matrix4 geometry;            // under which the geometry is drawn
    anim::Matrix4 offset;              // object offset put in front of world (meshes)

protected:
    // The node's name, and the second string cameras and lights carry (read
    // and dropped); a string too long for its field is rejected naming the object.
    void readName(io::ChunkInput& input);
    void readDroppedName(io::ChunkInput& input);
    // The field label of the node's name in messages.
    std::string nameField() const;

    // The parent's world matrix as it stands, identity for a root node.
    const anim::Matrix4* parentWorld() const { return parent ? &parent->world : nullptr; }
};

// The x, y, z of a matrix's fourth row (its translation) as a point.
inline anim::Vec4 translationOf(const anim::Matrix4& m) { return {m(3, 0), m(3, 1), m(3, 2)}; }

}  // namespace scene
