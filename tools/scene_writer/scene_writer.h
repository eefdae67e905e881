// Writes scene files in the player's format: the scene chunk with its times,
// the object chunks in object-number order and the material list. Each part
// has a writer of its own, so a test can put a broken piece among sound ones.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene_writer/chunk_writer.h"
#include "scene_writer/scene_types.h"

namespace scene_writer {

// A track chunk; id is "Pos " or "Scl " for vector tracks.
void writeFloatTrack(ChunkWriter& out, const FloatTrack& track);
void writeVectorTrack(ChunkWriter& out, const char* id, const VectorTrack& track);
void writeRotationTrack(ChunkWriter& out, const RotationTrack& track);

// The mesh data fields of rigid and skinned meshes (no chunk of their own).
void writeMeshData(ChunkWriter& out, const MeshData& mesh);

// One object chunk; objectNumber is written unless the header overrides it.
void writeNode(ChunkWriter& out, std::int32_t objectNumber, const Node& node);
// The chunk id a node is written with.
std::string nodeChunkId(const Node& node);

void writeMaterial(ChunkWriter& out, const Material& material);
void writeMaterialList(ChunkWriter& out, const std::vector<Material>& materials);

// The whole file.
void writeScene(ChunkWriter& out, const SceneFile& scene);
std::vector<std::uint8_t> sceneBytes(const SceneFile& scene);
void saveScene(const SceneFile& scene, const std::string& path);

// Milliseconds to the ticks of 1/4800 s the scene header stores.
inline std::int32_t ticksFromMilliseconds(std::int32_t ms) { return ms * 48 / 10; }

}  // namespace scene_writer
