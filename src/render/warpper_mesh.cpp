/*
 * Fills a mesh element by element in memory and brings it to the device only when a commit or a
 * draw asks for it. Each setter marks its list changed; commit reads those marks, uploads vertices
 * and indices separately, and marks them uploaded once the data is in the buffer. Dropping the
 * buffers for a reset turns the marks back to changed, so the next commit refills them from
 * memory. The mesh list supplies the device, and once it is null uploads do nothing.
 */
#include "render/warpper_mesh.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "platform/gfx/device.h"
#include "platform/gfx/index_buffer.h"
#include "platform/gfx/vertex_buffer.h"
#include "render/mesh_list.h"
#include "render/render_messages.h"

namespace render {

namespace gfx = platform::gfx;

namespace {

// A list's state after a set: changed, whatever it was.
void markChanged(std::int32_t& state) { state = kListChanged; }

// A vertex upload passes all four vertex lists through here, so a list that was never set must
// keep that state: changed, changed, never set becomes uploaded, uploaded, never set.
void markUploaded(std::int32_t& state) {
    if (state == kListChanged) state = kListUploaded;
}

// Back to changed unless never set, so the next commit uploads it again.
void markForUpload(std::int32_t& state) {
    if (state != kListNeverSet) state = kListChanged;
}

}  // namespace

WarpperMesh::WarpperMesh(MeshList* list, std::int32_t index) : listIndex(index), list_(list) {}

WarpperMesh::~WarpperMesh() {
    releaseVertexBuffer();
    releaseIndexBuffer();
    // The list pointer is null when the list went away first; there is then no entry to clear.
    if (list_ != nullptr) list_->forget(this);
}

// --- the element setters: memory only ------------------------------------------------

void WarpperMesh::setIndex(std::int32_t position, std::uint16_t vertex) {
    // A negative position raises here, before the mark, so a refused set causes no upload.
    indices[position] = vertex;
    markChanged(indexState);
}

void WarpperMesh::setPosition(std::int32_t vertex, float x, float y, float z) {
    // Growing this list raises the vertex count, and normals, colours or coordinates that are now
    // shorter drop out of the format until they catch up.
    positions[vertex] = {x, y, z};
    markChanged(positionState);
}

void WarpperMesh::setNormal(std::int32_t vertex, float x, float y, float z) {
    normals[vertex] = {x, y, z};
    markChanged(normalState);
}

void WarpperMesh::setColor(std::int32_t vertex, std::uint32_t color) {
    colors[vertex] = color;
    markChanged(colorState);
}

void WarpperMesh::setTexCoord(std::int32_t vertex, float u, float v) {
    texCoords[vertex] = {u, v};
    markChanged(texCoordState);
}

// --- layout --------------------------------------------------------------------------

// A component takes part only when its list is exactly as long as the positions.
std::uint32_t WarpperMesh::currentVertexFormat() const {
    // With 4 positions, 4 normals, 3 colours and 4 coordinates the result is 0x112: the colours
    // are left out. With no positions, empty lists match as well, but uploadVertices refuses that
    // case first.
    const std::int64_t count = positions.count();
    std::uint32_t format = kFvfXyz;
    if (normals.count() == count) format |= kFvfNormal;
    if (colors.count() == count) format |= kFvfDiffuse;
    if (texCoords.count() == count) format |= kFvfTex1;
    return format;
}

std::int32_t WarpperMesh::strideOf(std::uint32_t format) {
    // The position is counted without testing its bit. Format 0x112 gives 12 + 12 + 8 = 32 bytes,
    // and all components together give 36.
    std::int32_t bytes = 12;
    if (format & kFvfNormal) bytes += 12;
    if (format & kFvfDiffuse) bytes += 4;
    if (format & kFvfTex1) bytes += 8;
    return bytes;
}

// Position, then normal, colour and coordinates when they take part.
void WarpperMesh::writeVertices(unsigned char* out) const {
    // This follows the stored vertexFormat, so uploadVertices must set it first and provide count
    // times stride bytes. The order and sizes here must agree with strideOf.
    const std::int32_t count = vertexCount();
    for (std::int32_t i = 0; i < count; ++i) {
        std::memcpy(out, &positions.at(i), 12);
        out += 12;
        if (vertexFormat & kFvfNormal) {
            std::memcpy(out, &normals.at(i), 12);
            out += 12;
        }
        if (vertexFormat & kFvfDiffuse) {
            std::memcpy(out, &colors.at(i), 4);
            out += 4;
        }
        if (vertexFormat & kFvfTex1) {
            std::memcpy(out, &texCoords.at(i), 8);
            out += 8;
        }
    }
}

// --- upload ----------------------------------------------------------------------------

bool WarpperMesh::verticesChanged() const {
    return positionState == kListChanged || normalState == kListChanged || colorState == kListChanged ||
           texCoordState == kListChanged;
}

void WarpperMesh::commit() {
    if (verticesChanged()) uploadVertices();
    if (indexState == kListChanged) uploadIndices();
}

// A mesh whose device has gone keeps its lists as they are and uploads nothing.
void WarpperMesh::uploadVertices() {
    // A normal or colour set before any position also ends up here and raises, even when the list
    // is gone, because this check comes first.
    if (vertexCount() == 0) base::raiseError(kNoVerticesMessage);
    const std::uint32_t format = currentVertexFormat();
    if (list_ == nullptr) return;
    gfx::Device& device = list_->device();
    const std::int32_t bytes = vertexCount() * strideOf(format);
    // A buffer keeps the size and layout it was made with: more vertices or
    // another component set need a new one.
    if (vertexBuffer != nullptr && (bytes > vertexBufferBytes_ || format != vertexFormat)) releaseVertexBuffer();
    vertexFormat = format;
    stride = strideOf(format);
    if (vertexBuffer == nullptr) {
        vertexBuffer = device.createVertexBuffer(static_cast<std::uint32_t>(bytes),
                                                  gfx::usage::WriteOnly | gfx::usage::Points, format, gfx::Pool::Managed);
        if (vertexBuffer == nullptr) base::raiseError(kCreateVertexBufferMessage);
        vertexBufferBytes_ = bytes;
    }
    void* data = nullptr;
    // Offset and size 0 lock the whole buffer. A failure raises while the lists are still marked
    // changed, so the next commit tries again.
    if (gfx::failed(vertexBuffer->lock(0, 0, &data, 0)) || data == nullptr) base::raiseError(kLockVertexBufferMessage);
    writeVertices(static_cast<unsigned char*>(data));
    vertexBuffer->unlock();
    markUploaded(positionState);
    markUploaded(normalState);
    markUploaded(colorState);
    markUploaded(texCoordState);
}

void WarpperMesh::uploadIndices() {
    if (list_ == nullptr) return;
    gfx::Device& device = list_->device();
    const std::int32_t count = indexCount();
    if (indexBuffer != nullptr && count > indexBufferCount_) releaseIndexBuffer();
    if (indexBuffer == nullptr) {
        // Each index takes two bytes, so 6 indices need 12.
        indexBuffer = device.createIndexBuffer(static_cast<std::uint32_t>(count) * 2, gfx::usage::WriteOnly,
                                                gfx::Format::Index16, gfx::Pool::Managed);
        if (indexBuffer == nullptr) base::raiseError(kCreateIndexBufferMessage);
        indexBufferCount_ = count;
    }
    void* data = nullptr;
    if (gfx::failed(indexBuffer->lock(0, 0, &data, 0)) || data == nullptr) base::raiseError(kLockIndexBufferMessage);
    std::memcpy(data, indices.data(), static_cast<std::size_t>(count) * 2);
    indexBuffer->unlock();
    indexState = kListUploaded;
    // The maximum starts again from zero on each upload, so replacing a high index can lower it.
    // Indices 0, 1, 2, 2, 1, 3 give 3, and render then needs at least 4 vertices.
    highestIndex_ = 0;
    for (std::uint16_t index : indices) highestIndex_ = std::max<std::int32_t>(highestIndex_, index);
}

// --- drawing -----------------------------------------------------------------------------

// Fewer than three indices make no triangle: nothing is drawn. An index past the
// vertices would make the device read outside the buffer: the draw is refused.
void WarpperMesh::render() {
    commit();
    if (vertexBuffer == nullptr || indexBuffer == nullptr) return;
    // Leftover indices are ignored: 7 make 2 triangles. They still count towards the highest index
    // checked below.
    const std::int32_t triangles = indexCount() / 3;
    if (triangles == 0) return;
    if (highestIndex_ >= vertexCount()) base::raiseError(kDrawMessage);
    gfx::Device& device = list_->device();
    // The calls stop at the first failure. Format and stride are those stored by the last vertex
    // upload, so they match the buffer's contents.
    if (gfx::failed(device.setVertexShader(vertexFormat)) ||
        gfx::failed(device.setStreamSource(0, vertexBuffer.get(), static_cast<std::uint32_t>(stride))) ||
        gfx::failed(device.setIndices(indexBuffer.get(), 0)))
        base::raiseError(kSetStreamsMessage);
    if (gfx::failed(device.drawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0,
                                                static_cast<std::uint32_t>(vertexCount()), 0,
                                                static_cast<std::uint32_t>(triangles))))
        base::raiseError(kDrawMessage);
}

// --- reset ---------------------------------------------------------------------------------

void WarpperMesh::releaseBuffers() {
    // Marking the positions is enough for all vertex components, because one changed list makes
    // commit write them all.
    markForUpload(positionState);
    markForUpload(indexState);
    releaseVertexBuffer();
    releaseIndexBuffer();
}

// A mesh that was never filled has no changed list, so it passes through without the error for
// missing vertices.
void WarpperMesh::rebuildBuffers() { commit(); }

void WarpperMesh::releaseVertexBuffer() {
    vertexBuffer.reset();
    // The size is cleared together with the buffer, so it never describes one that is gone.
    vertexBufferBytes_ = 0;
}

void WarpperMesh::releaseIndexBuffer() {
    indexBuffer.reset();
    indexBufferCount_ = 0;
}

}  // namespace render
