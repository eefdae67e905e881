// Model files the vkix tests write themselves, so each states its input: a
// 3D Studio file with TCB and ease values, a spot light and a rolled camera
// (written with lib3ds), a Wavefront cube, an animated glTF triangle with a
// camera, and small PNG images.
#pragma once

#include <filesystem>

namespace vkix_test {

// A 2 x 2 RGBA PNG.
void writeImage(const std::filesystem::path& file);

// made.3ds, at 30 frames a second, segment 0..60:
// - mesh "Tri" (one triangle, material "Rojo") under object node 0 with two
//   position keys at frames 0 (0, 0, 0) and 30 (10, 0, 0); key 0 has tension
//   0.5 and ease-from 0.75, key 1 continuity -0.25, bias 0.5 and ease-to 0.25;
//   one rotation key at frame 0: 0.5 rad about z; scale 1;
// - material "Rojo": diffuse (1, 0, 0), transparency 0.25, base map "TEX.PNG" at 50 %;
// - spot light "Foco" (node 1) at (0, 0, 10), colour (1, 0.5, 0), multiplier 2,
//   hotspot 20, falloff 35, looking at its target node (node 2) at the origin;
// - camera "Ojo" (node 3) at (0, -10, 0), fov 40, roll keys at frames 0 (0)
//   and 60 (30 degrees), looking at its target node (node 4) at the origin.
void writeKeyframed3ds(const std::filesystem::path& file);

// cube.obj with cube.mtl: a unit cube of six quads without normals, texture
// coordinates, material "rojo" with Kd (0.8, 0.1, 0.1) and map_Kd "Cubo.PNG".
// A size other than 1 makes the cube that large (and names no map).
void writeObjCube(const std::filesystem::path& folder, float size = 1);

// tri.gltf with tri.bin: node "Tri" (a triangle (0,0,0) (1,0,0) (0,1,0))
// animated over 2 s: translation (0,0,0) (2,0,0) (2,2,0) and rotation
// about z by 0, 90 and 180 degrees at 0, 1 and 2 s; node "Cam" with a
// perspective camera at (0, 0, 5) looking down -z.
void writeAnimatedGltf(const std::filesystem::path& folder);

// strip.gltf with strip.bin: a strip two units high and one wide in the
// model's x-y plane, facing +z (two-sided material), skinned to the joints
// "Root" (at the origin) and its child "Tip" (at (0, 1, 0)): its two lowest
// points follow Root alone, the middle two Root and Tip by halves, the top
// two Tip alone. Tip moves from (0, 1, 0) to (1, 1, 0) over one second.
void writeSkinnedGltf(const std::filesystem::path& folder);

// fold.obj: two unit quads without normals sharing the edge x = 0 (y from 0
// to 1), the first flat in z = 0 from x = -1, the second bent up out of it
// by `degrees`, so their faces' normals meet at that angle.
void writeObjFold(const std::filesystem::path& folder, float degrees);

// scaled.gltf with scaled.bin: node "Group" at scale `scale` with the child
// "Cube" at (0, 0.5, 0): an indexed unit cube about its centre (8 positions,
// no normals) of the grey material "Gris".
void writeScaledGltfCube(const std::filesystem::path& folder, float scale);

// grows.gltf with grows.bin: two nodes, "Grows" and "AlsoGrows", each with
// a triangle, whose scale grows from 1 to 3 over one second.
void writeScaleAnimatedGltf(const std::filesystem::path& folder);

}  // namespace vkix_test
