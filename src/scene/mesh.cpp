/*
 * Loads, places and draws a rigid mesh. link has to follow read, because it builds the box and the
 * device buffers from the loaded lists, and draw needs both. update supplies the geometry matrix
 * that draw hands to the device before the view test and the rendering.
 */
#include "scene/mesh.h"

#include "render/device_parts.h"
#include "io/chunk_reader.h"
#include "scene/scene.h"

namespace scene {

// mesh data, Pos, Rot, Scl, offset rows (4 × 3 floats)
void Mesh::read(io::ChunkInput& input) {
    mesh.read(input, name, sizeof name, nameField().c_str());
    tracks.read(input);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) offset(row, column) = io::readFloat(input);
}

anim::Matrix4 Mesh::update(std::int32_t time) {
    world = tracks.world(time, parentWorld());
    // The offset is applied before world and affects only geometry; the returned world is without
    // it.
    geometry = anim::multiply(offset, world);
    return world;
}

// Both corners start at the origin, so the box always holds it.
void Mesh::computeBox() {
    boxMax = anim::Vec4{};
    boxMin = anim::Vec4{};
    // Positions with x from 2 to 5 give 0 to 5 here, and x from -3 to -1 gives -3 to 0.
    for (const Float3& p : mesh.positions) {
        const float coordinates[3] = {p.x, p.y, p.z};
        float* highs[3] = {&boxMax.x, &boxMax.y, &boxMax.z};
        float* lows[3] = {&boxMin.x, &boxMin.y, &boxMin.z};
        for (int i = 0; i < 3; ++i) {
            if (coordinates[i] > *highs[i]) *highs[i] = coordinates[i];
            if (coordinates[i] < *lows[i]) *lows[i] = coordinates[i];
        }
    }
}

void Mesh::link(Scene& owner) {
    scene = &owner;
    computeBox();
    render::DeviceResources& resources = owner.device().resources();
    // All three buffers are created whatever lists the mesh has, because each is committed below.
    litBuffer = resources.createMesh();
    colorBuffer = resources.createMesh();
    unlitBuffer = resources.createMesh();
    if (mesh.normalCount > 0) vertexCount = weldLit(mesh, name, vertices, cornerVertices, *litBuffer);
    if (mesh.colorCount > 0)
        colorVertexCount = weldColored(mesh, name, colorVertices, colorCornerVertices, *colorBuffer);
    // Reuses the lit build's scratch arrays, so vertexCount ends as the unlit build's count.
    vertexCount = weldUnlit(mesh, name, vertices, cornerVertices, *unlitBuffer);
    litBuffer->commit();
    colorBuffer->commit();
    unlitBuffer->commit();
}

render::WarpperMesh& Mesh::drawnBuffer() const {
    if (mesh.colorCount > 0) return *colorBuffer;
    if (mesh.normalCount > 0) return *litBuffer;
    return *unlitBuffer;
}

bool Mesh::draw(std::int32_t pass) {
    // A negative material id skips the pass test, so such a mesh is never deferred.
    if (mesh.materialId >= 0 && scene->isTransparent(mesh.materialId) != (pass == kTransparentPass)) return false;
    render::Transforms& transforms = scene->device().transforms();
    transforms.setWorld(geometry);
    // The box is in object space, so the world matrix must be set first. A mesh outside the view
    // returns true: it counts as handled, not deferred.
    if (transforms.boxOutsideView(boxMax, boxMin)) return true;
    scene->applyMaterial(mesh.materialId);
    drawnBuffer().render();
    return true;
}

}  // namespace scene
