// WarpperMesh: the device-side geometry object. A vertex list and a 16-bit index
// list kept in memory element by element and mirrored into one vertex buffer
// and one index buffer, drawn as a triangle list.
//
// The setters only write memory; the device sees the changes at the next
// commit or render, and only the lists that changed are uploaded (all vertex
// components together when any of them changed). The mesh list of the device
// (mesh_list.h) keeps every mesh so that their buffers go through the
// release-and-rebuild cycle of a device reset.
#pragma once

#include <cstdint>
#include <memory>

#include "base/grow_array.h"

namespace platform::gfx {
class VertexBuffer;
class IndexBuffer;
}  // namespace platform::gfx

namespace render {

class MeshList;

// The state of each element list.
inline constexpr std::int32_t kListNeverSet = 0;
inline constexpr std::int32_t kListChanged = 1;   // set since the last upload
inline constexpr std::int32_t kListUploaded = 2;

// Vertex format bits of the buffers (the flexible vertex format numbers).
inline constexpr std::uint32_t kFvfXyz = 0x002;
inline constexpr std::uint32_t kFvfNormal = 0x010;
inline constexpr std::uint32_t kFvfDiffuse = 0x040;
inline constexpr std::uint32_t kFvfTex1 = 0x100;

struct MeshPosition {
    float x = 0, y = 0, z = 0;
};
struct MeshTexCoord {
    float u = 0, v = 0;
};

class WarpperMesh {
public:
    // Made by MeshList::createMesh, which enters it in the list at listIndex.
    WarpperMesh(MeshList* list, std::int32_t listIndex);
    // Releases both buffers and leaves the list (its place becomes empty).
    ~WarpperMesh();
    WarpperMesh(const WarpperMesh&) = delete;
    WarpperMesh& operator=(const WarpperMesh&) = delete;

    // Each setter grows its list as a GrowArray (a negative position raises
    // "Error intentando acceder a un indice negativo."), stores the element and
    // marks the list changed.
    void setIndex(std::int32_t position, std::uint16_t vertex);
    void setPosition(std::int32_t vertex, float x, float y, float z);
    void setNormal(std::int32_t vertex, float x, float y, float z);
    void setColor(std::int32_t vertex, std::uint32_t color);  // A in the high byte, then R, G, B
    void setTexCoord(std::int32_t vertex, float u, float v);

    // Uploads what changed, vertices first, then indices. Creates a buffer on the
    // first upload, and again when a later upload no longer fits it (more
    // vertices or indices, or another component set).
    void commit();
    // commit, then draws all indices as a triangle list with the current device
    // state; draws nothing while either buffer is missing or there is no whole
    // triangle. An index past the last vertex raises the draw's message.
    void render();
    // Before a device reset: releases both buffers, marking the uploaded lists changed.
    void releaseBuffers();
    // After a device reset: commit, which recreates and refills both buffers.
    void rebuildBuffers();

    std::int32_t vertexCount() const { return static_cast<std::int32_t>(positions.count()); }
    std::int32_t indexCount() const { return static_cast<std::int32_t>(indices.count()); }
    // The layout the next vertex upload uses, from the lists whose count equals the vertex count.
    std::uint32_t currentVertexFormat() const;
    static std::int32_t strideOf(std::uint32_t vertexFormat);
    // Called by the list when it goes away, with the device, before its meshes.
    void detachFromDevice() { list_ = nullptr; }

    // The record, in its order.
    std::int32_t stride = 0;                          // bytes per vertex of vertexFormat
    std::int32_t listIndex = 0;                       // place in the device's mesh list
    std::unique_ptr<platform::gfx::VertexBuffer> vertexBuffer;
    std::unique_ptr<platform::gfx::IndexBuffer> indexBuffer;
    base::GrowArray<std::uint16_t> indices;          // three per triangle
    std::int32_t indexState = kListNeverSet;
    base::GrowArray<MeshPosition> positions;         // their count is the vertex count
    std::int32_t positionState = kListNeverSet;
    base::GrowArray<MeshPosition> normals;
    std::int32_t normalState = kListNeverSet;
    base::GrowArray<std::uint32_t> colors;
    std::int32_t colorState = kListNeverSet;
    base::GrowArray<MeshTexCoord> texCoords;
    std::int32_t texCoordState = kListNeverSet;
    std::uint32_t vertexFormat = 0;                   // of the vertex buffer

private:
    bool verticesChanged() const;
    void uploadVertices();
    void uploadIndices();
    void writeVertices(unsigned char* out) const;
    void releaseVertexBuffer();
    void releaseIndexBuffer();

    MeshList* list_;                      // the list of the device that made it; null once it is gone
    std::int32_t vertexBufferBytes_ = 0;  // size the vertex buffer was created with
    std::int32_t indexBufferCount_ = 0;   // indices the index buffer was created for
    std::int32_t highestIndex_ = 0;       // the highest vertex number uploaded
};

}  // namespace render
