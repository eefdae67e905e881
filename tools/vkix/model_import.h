// The importers: each reads a model file with its library and fills a
// SceneBuilder with the nodes, tracks and materials of the scene file that
// stands for it. Textures go through the context's TextureFiles.
#pragma once

#include <string>

#include "vkix/scene_builder.h"
#include "vkix/texture_files.h"
#include "vkix/vkix_options.h"

namespace vkix {

struct ImportContext {
    const Options& options;
    TextureFiles& textures;
    SceneBuilder& builder;
};

// 3D Studio files through lib3ds: the keyframer's nodes and keyed tracks.
void import3ds(const std::string& path, ImportContext& context);

// glTF 2.0, Wavefront .obj and the other formats assimp reads: the node
// tree, its meshes, cameras and lights, and the first animation as sampled tracks.
void importWithAssimp(const std::string& path, ImportContext& context);

}  // namespace vkix
