/*
 * Writes small model files whose every value is known. Each format is built its own way. The 3DS
 * scene is assembled as lib3ds objects by three helpers and saved by the library, the OBJ files
 * are plain text, and each glTF model is a JSON text beside a .bin file packed from raw arrays. In
 * the glTF writers the order of the append calls fixes the byte offsets that the JSON repeats by
 * hand, so an array that is added, resized or moved means new offsets, counts and total length
 * there.
 */
#include "made_models.h"

#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace vkix_test {
namespace {

namespace fs = std::filesystem;

// Copies at most size - 1 characters and ends the field by hand, since strncpy leaves no
// terminator when the name fills the space given. Longer names are cut. The size must be at least
// 1, or size - 1 wraps around.
void setName(char* field, std::size_t size, const char* name) {
    std::strncpy(field, name, size - 1);
    field[size - 1] = '\0';
}

// The caller hands the key to a track, which links it in and from then on owns it, so a key must
// not be inserted twice.
Lib3dsLin3Key* vectorKey(int frame, float x, float y, float z) {
    Lib3dsLin3Key* key = lib3ds_lin3_key_new();
    key->tcb.frame = frame;
    key->value[0] = x;
    key->value[1] = y;
    key->value[2] = z;
    return key;
}

Lib3dsLin1Key* floatKey(int frame, float value) {
    Lib3dsLin1Key* key = lib3ds_lin1_key_new();
    key->tcb.frame = frame;
    key->value = value;
    return key;
}

// Takes a node fresh from lib3ds and returns the same pointer, so creation and naming fit in one
// expression. The parent has to be set to "none" explicitly, because 0 is a real id here, that of
// the object "Tri". Ids must stay distinct across the file.
Lib3dsNode* node(Lib3dsNode* made, const char* name, int id) {
    setName(made->name, sizeof made->name, name);
    made->node_id = static_cast<Lib3dsWord>(id);
    made->parent_id = LIB3DS_NO_PARENT;
    return made;
}

// Mesh, material and node find each other by name alone: the face names the material "Rojo" and
// the object node names the mesh "Tri". Changing one spelling without its partner breaks the link.
void addMesh(Lib3dsFile* file) {
    Lib3dsMesh* mesh = lib3ds_mesh_new("Tri");
    lib3ds_mesh_new_point_list(mesh, 3);
    lib3ds_mesh_new_face_list(mesh, 1);
    const float points[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int i = 0; i < 3; ++i) std::memcpy(mesh->pointL[i].pos, points[i], sizeof points[i]);
    for (int c = 0; c < 3; ++c) mesh->faceL[0].points[c] = static_cast<Lib3dsWord>(c);
    setName(mesh->faceL[0].material, sizeof mesh->faceL[0].material, "Rojo");
    // Smoothing is a mask of groups, one bit each, so 1 puts the face in the first group.
    mesh->faceL[0].smoothing = 1;
    // With the identity as the mesh's own matrix, its local axes coincide with the world's and the
    // points mean the same in both.
    lib3ds_matrix_identity(mesh->matrix);
    lib3ds_file_insert_mesh(file, mesh);

    Lib3dsMaterial* material = lib3ds_material_new();
    setName(material->name, sizeof material->name, "Rojo");
    material->diffuse[0] = 1;
    material->diffuse[1] = material->diffuse[2] = 0;
    material->transparency = 0.25f;
    setName(material->texture1_map.name, sizeof material->texture1_map.name, "TEX.PNG");
    material->texture1_map.percent = 0.5f;
    lib3ds_file_insert_material(file, material);

    Lib3dsNode* object = node(lib3ds_node_new_object(), "Tri", 0);
    Lib3dsLin3Key* first = vectorKey(0, 0, 0, 0);
    // lib3ds writes a tension, continuity, bias or ease value only if its flag is set. A value
    // given without its flag would not reach the file.
    first->tcb.flags = LIB3DS_USE_TENSION | LIB3DS_USE_EASE_FROM;
    first->tcb.tens = 0.5f;
    first->tcb.ease_from = 0.75f;
    Lib3dsLin3Key* second = vectorKey(30, 10, 0, 0);
    second->tcb.flags = LIB3DS_USE_CONTINUITY | LIB3DS_USE_BIAS | LIB3DS_USE_EASE_TO;
    second->tcb.cont = -0.25f;
    second->tcb.bias = 0.5f;
    second->tcb.ease_to = 0.25f;
    lib3ds_lin3_track_insert(&object->data.object.pos_track, first);
    lib3ds_lin3_track_insert(&object->data.object.pos_track, second);
    Lib3dsQuatKey* turn = lib3ds_quat_key_new();
    turn->axis[2] = 1;
    turn->angle = 0.5f;
    lib3ds_quat_track_insert(&object->data.object.rot_track, turn);
    lib3ds_lin3_track_insert(&object->data.object.scl_track, vectorKey(0, 1, 1, 1));
    lib3ds_file_insert_node(file, object);
}

// The light is stated twice, as the light object and as the first keys of its tracks, and both
// must agree: position (0, 0, 10), colour (1, 0.5, 0), hotspot 20, falloff 35. The multiplier is
// set on the light object alone. The light and its target are two nodes with the same name, told
// apart by their type.
void addSpotLight(Lib3dsFile* file) {
    Lib3dsLight* light = lib3ds_light_new("Foco");
    light->spot_light = 1;
    light->hot_spot = 20;
    light->fall_off = 35;
    light->multiplier = 2;
    light->color[0] = 1;
    light->color[1] = 0.5f;
    light->position[2] = 10;
    lib3ds_file_insert_light(file, light);
    Lib3dsNode* spot = node(lib3ds_node_new_light(), "Foco", 1);
    lib3ds_lin3_track_insert(&spot->data.light.pos_track, vectorKey(0, 0, 0, 10));
    lib3ds_lin3_track_insert(&spot->data.light.col_track, vectorKey(0, 1, 0.5f, 0));
    lib3ds_lin1_track_insert(&spot->data.light.hotspot_track, floatKey(0, 20));
    lib3ds_lin1_track_insert(&spot->data.light.falloff_track, floatKey(0, 35));
    lib3ds_file_insert_node(file, spot);
    Lib3dsNode* target = node(lib3ds_node_new_spot(), "Foco", 2);
    lib3ds_lin3_track_insert(&target->data.spot.pos_track, vectorKey(0, 0, 0, 0));
    lib3ds_file_insert_node(file, target);
}

// As with the spot light, position and field of view appear both in the camera object and in the
// node's tracks. The changing roll exists only as keys, and its last key, at frame 60, is what
// needs the full length of the segment.
void addCamera(Lib3dsFile* file) {
    Lib3dsCamera* camera = lib3ds_camera_new("Ojo");
    camera->position[1] = -10;
    camera->fov = 40;
    lib3ds_file_insert_camera(file, camera);
    Lib3dsNode* eye = node(lib3ds_node_new_camera(), "Ojo", 3);
    lib3ds_lin3_track_insert(&eye->data.camera.pos_track, vectorKey(0, 0, -10, 0));
    lib3ds_lin1_track_insert(&eye->data.camera.fov_track, floatKey(0, 40));
    lib3ds_lin1_track_insert(&eye->data.camera.roll_track, floatKey(0, 0));
    lib3ds_lin1_track_insert(&eye->data.camera.roll_track, floatKey(60, 30));
    lib3ds_file_insert_node(file, eye);
    Lib3dsNode* target = node(lib3ds_node_new_target(), "Ojo", 4);
    lib3ds_lin3_track_insert(&target->data.target.pos_track, vectorKey(0, 0, 0, 0));
    lib3ds_file_insert_node(file, target);
}

// Binary mode keeps line ends and raw buffer bytes as they are on every platform, and a
// std::string is written by its length, so zero bytes pass through. The temporary stream closes at
// the end of the statement, so the file is complete on return.
void writeFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Adds the values' memory as it lies, in the host's byte order, while glTF buffers are
// little-endian. It suits plain number types only. Nine floats add 36 bytes; no padding is added,
// so callers supply their own.
template <typename T>
void append(std::string& bytes, const std::vector<T>& values) {
    bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

}  // namespace

void writeImage(const fs::path& file) {
    // Four RGBA pixels in order: opaque red, green and blue, then white with alpha 128, so that
    // partial transparency is covered too.
    const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    if (!platform::image::writePng(file.string(), pixels, 2, 2, 8)) throw std::runtime_error("cannot write " + file.string());
}

// The inserted meshes, materials, lights, cameras and nodes belong to the file object, so one free
// releases them all. It comes before the check of the result so that a failed save releases them
// as well.
void writeKeyframed3ds(const fs::path& file) {
    Lib3dsFile* made = lib3ds_file_new();
    made->segment_from = 0;
    made->segment_to = 60;
    made->frames = 60;
    addMesh(made);
    addSpotLight(made);
    addCamera(made);
    const bool saved = lib3ds_file_save(made, file.string().c_str());
    lib3ds_file_free(made);
    if (!saved) throw std::runtime_error("cannot write " + file.string());
}

void writeObjCube(const fs::path& folder, float size) {
    // The first four corners go round the square at z = 0 and the next four repeat it at z = 1, so
    // corner i + 4 lies straight above corner i.
    const float unit[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::string corners;
    for (const auto& c : unit)
        corners += "v " + std::to_string(c[0] * size) + " " + std::to_string(c[1] * size) + " " +
                   std::to_string(c[2] * size) + "\n";
    // OBJ indices count from 1. Every face runs counter-clockwise seen from outside, which is why
    // the first goes 1 4 3 2: its normal then points to -z, out of the cube. With no normals in
    // the file, this order alone tells the outside.
    writeFile(folder / "cube.obj",
              "mtllib cube.mtl\n" + corners +
              "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
              "usemtl rojo\n"
              "f 1/1 4/4 3/3 2/2\nf 5/1 6/2 7/3 8/4\nf 1/1 2/2 6/3 5/4\n"
              "f 2/1 3/2 7/3 6/4\nf 3/1 4/2 8/3 7/4\nf 4/1 1/2 5/3 8/4\n");
    // The first literal is wrapped in a std::string because + cannot join two C strings. The image
    // that map_Kd names is not written here.
    writeFile(folder / "cube.mtl", std::string("newmtl rojo\nKa 0.1 0 0\nKd 0.8 0.1 0.1\n") +
                                       (size == 1 ? "map_Kd Cubo.PNG\n" : ""));
}

void writeAnimatedGltf(const fs::path& folder) {
    // The sine and cosine of 45 degrees. A turn by an angle about z is the quaternion (0, 0,
    // sin(angle/2), cos(angle/2)), so 90 degrees gives (0, 0, s, s) and 180 degrees gives (0, 0,
    // 1, 0).
    const float s = std::sqrt(0.5f);
    std::string bytes;
    append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});                   // positions: 36 bytes at 0
    // The fourth index is padding and is not counted by the accessor. It moves the times from byte
    // 42 to 44, because float data must start at a multiple of 4.
    append(bytes, std::vector<std::uint16_t>{0, 1, 2, 0});                          // indices: 6 bytes (+2) at 36
    append(bytes, std::vector<float>{0, 1, 2});                                     // times: 12 bytes at 44
    append(bytes, std::vector<float>{0, 0, 0, 2, 0, 0, 2, 2, 0});                   // translations: 36 bytes at 56
    append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, s, s, 0, 0, 1, 0});         // rotations x y z w: 48 bytes at 92
    writeFile(folder / "tri.bin", bytes);
    // Accessor n reads buffer view n throughout. Both samplers share the times in accessor 2, and
    // as they name no interpolation, glTF's default, linear, applies: at 0.5 s the translation is
    // (1, 0, 0). The min and max must match the packed data.
    writeFile(folder / "tri.gltf", R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"name": "Tri", "mesh": 0}, {"name": "Cam", "camera": 0, "translation": [0, 0, 5]}],
  "cameras": [{"type": "perspective", "perspective": {"yfov": 0.6, "aspectRatio": 1.5, "znear": 0.5, "zfar": 50}}],
  "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"uri": "tri.bin", "byteLength": 140}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 6},
    {"buffer": 0, "byteOffset": 44, "byteLength": 12},
    {"buffer": 0, "byteOffset": 56, "byteLength": 36},
    {"buffer": 0, "byteOffset": 92, "byteLength": 48}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 2, "componentType": 5126, "count": 3, "type": "SCALAR", "min": [0], "max": [2]},
    {"bufferView": 3, "componentType": 5126, "count": 3, "type": "VEC3"},
    {"bufferView": 4, "componentType": 5126, "count": 3, "type": "VEC4"}],
  "animations": [{"channels": [
      {"sampler": 0, "target": {"node": 0, "path": "translation"}},
      {"sampler": 1, "target": {"node": 0, "path": "rotation"}}],
    "samplers": [{"input": 2, "output": 3}, {"input": 2, "output": 4}]}]
})");
}

void writeSkinnedGltf(const fs::path& folder) {
    std::string bytes;
    append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0, 1, 2, 0});  // positions: 72 at 0
    append(bytes, std::vector<std::uint16_t>{0, 1, 3, 0, 3, 2, 2, 3, 5, 2, 5, 4});          // indices: 24 at 72
    // These numbers index the skin's joint list, not the nodes: 0 is Root (node 1) and 1 is Tip
    // (node 2). Slots with weight 0 have no effect, and each point's four weights add up to 1.
    append(bytes, std::vector<std::uint8_t>{0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0,
                                            1, 0, 0, 0, 1, 0, 0, 0});                     // joints: 24 at 96
    append(bytes, std::vector<float>{1, 0, 0, 0, 1, 0, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0,
                                     1, 0, 0, 0, 1, 0, 0, 0});                             // weights: 96 at 120
    // Matrices are stored column by column, so the translation sits in the last four numbers.
    // Tip's (0, -1, 0) undoes its resting place. At 1 s, the top point (0, 2, 0) becomes (0, 1, 0)
    // and then, with Tip at (1, 1, 0), (1, 2, 0). The middle point (0, 1, 0) averages Root's (0,
    // 1, 0) and Tip's (1, 1, 0) to (0.5, 1, 0).
    append(bytes, std::vector<float>{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                     1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1});   // inverse binds: 128 at 216
    append(bytes, std::vector<float>{0, 1});                                              // times: 8 at 344
    // The first place equals Tip's translation in the node list, so the animation starts from the
    // undeformed strip.
    append(bytes, std::vector<float>{0, 1, 0, 1, 1, 0});                                  // Tip's places: 24 at 352
    writeFile(folder / "strip.bin", bytes);
    writeFile(folder / "strip.gltf", R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"name": "Strip", "mesh": 0, "skin": 0},
            {"name": "Root", "children": [2]},
            {"name": "Tip", "translation": [0, 1, 0]}],
  "skins": [{"joints": [1, 2], "inverseBindMatrices": 4}],
  "materials": [{"name": "Piel", "doubleSided": true,
                 "pbrMetallicRoughness": {"baseColorFactor": [0.9, 0.9, 0.9, 1], "metallicFactor": 0}}],
  "meshes": [{"name": "Strip", "primitives": [{"attributes": {"POSITION": 0, "JOINTS_0": 2, "WEIGHTS_0": 3},
                                               "indices": 1, "material": 0}]}],
  "buffers": [{"uri": "strip.bin", "byteLength": 376}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 72},
    {"buffer": 0, "byteOffset": 72, "byteLength": 24},
    {"buffer": 0, "byteOffset": 96, "byteLength": 24},
    {"buffer": 0, "byteOffset": 120, "byteLength": 96},
    {"buffer": 0, "byteOffset": 216, "byteLength": 128},
    {"buffer": 0, "byteOffset": 344, "byteLength": 8},
    {"buffer": 0, "byteOffset": 352, "byteLength": 24}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 6, "type": "VEC3", "min": [0, 0, 0], "max": [1, 2, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 12, "type": "SCALAR"},
    {"bufferView": 2, "componentType": 5121, "count": 6, "type": "VEC4"},
    {"bufferView": 3, "componentType": 5126, "count": 6, "type": "VEC4"},
    {"bufferView": 4, "componentType": 5126, "count": 2, "type": "MAT4"},
    {"bufferView": 5, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
    {"bufferView": 6, "componentType": 5126, "count": 2, "type": "VEC3"}],
  "animations": [{"channels": [{"sampler": 0, "target": {"node": 2, "path": "translation"}}],
                  "samplers": [{"input": 5, "output": 6}]}]
})");
}

// The second quad's far edge lies at (c, s) in x and z, which makes its normal (-s, 0, c) against
// the first quad's (0, 0, 1). For 60 degrees that edge is at x 0.500000, z 0.866025. Both faces
// use points 2 and 3 and run along that edge in opposite directions, so their normals point to the
// same side.
void writeObjFold(const fs::path& folder, float degrees) {
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    writeFile(folder / "fold.obj", "v -1 0 0\nv 0 0 0\nv 0 1 0\nv -1 1 0\nv " + std::to_string(c) + " 0 " +
                                       std::to_string(s) + "\nv " + std::to_string(c) + " 1 " + std::to_string(s) +
                                       "\nf 1 2 3 4\nf 2 5 6 3\n");
}

void writeScaledGltfCube(const fs::path& folder, float scale) {
    std::string bytes;
    append(bytes, std::vector<float>{-0.5f, -0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f,
                                     -0.5f, -0.5f, 0.5f,  0.5f, -0.5f, 0.5f,  0.5f, 0.5f, 0.5f,  -0.5f, 0.5f, 0.5f});
    append(bytes, std::vector<std::uint16_t>{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                             1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7});
    writeFile(folder / "scaled.bin", bytes);
    // std::to_string writes six decimals, so 0.001 becomes "0.001000", while a scale below half a
    // millionth would come out as zero.
    const std::string k = std::to_string(scale);
    // The parent's scale also acts on the child's translation: at scale 2 the cube's centre moves
    // to y = 1 and it spans y from 0 to 2, so it stands on y = 0 at any positive scale.
    writeFile(folder / "scaled.gltf", R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0]}],
  "nodes": [{"name": "Group", "scale": [)" + k + ", " + k + ", " + k + R"(], "children": [1]},
            {"name": "Cube", "mesh": 0, "translation": [0, 0.5, 0]}],
  "materials": [{"name": "Gris", "pbrMetallicRoughness": {"baseColorFactor": [0.8, 0.8, 0.8, 1], "metallicFactor": 0}}],
  "meshes": [{"name": "Cube", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "material": 0}]}],
  "buffers": [{"uri": "scaled.bin", "byteLength": 168}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 96},
    {"buffer": 0, "byteOffset": 96, "byteLength": 72}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 8, "type": "VEC3", "min": [-0.5, -0.5, -0.5], "max": [0.5, 0.5, 0.5]},
    {"bufferView": 1, "componentType": 5123, "count": 36, "type": "SCALAR"}]
})");
}

// One mesh and one sampler serve both nodes through two channels, so the two change in step. Under
// the default linear interpolation the scale at 0.5 s is 2. As in the animated triangle, a spare
// fourth index keeps the floats after it aligned.
void writeScaleAnimatedGltf(const fs::path& folder) {
    std::string bytes;
    append(bytes, std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0});  // positions: 36 bytes at 0
    append(bytes, std::vector<std::uint16_t>{0, 1, 2, 0});         // indices: 6 bytes (+2) at 36
    append(bytes, std::vector<float>{0, 1});                       // times: 8 bytes at 44
    append(bytes, std::vector<float>{1, 1, 1, 3, 3, 3});           // scales: 24 bytes at 52
    writeFile(folder / "grows.bin", bytes);
    writeFile(folder / "grows.gltf", R"({
  "asset": {"version": "2.0"},
  "scene": 0,
  "scenes": [{"nodes": [0, 1]}],
  "nodes": [{"name": "Grows", "mesh": 0}, {"name": "AlsoGrows", "mesh": 0}],
  "meshes": [{"name": "Tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
  "buffers": [{"uri": "grows.bin", "byteLength": 76}],
  "bufferViews": [
    {"buffer": 0, "byteOffset": 0, "byteLength": 36},
    {"buffer": 0, "byteOffset": 36, "byteLength": 6},
    {"buffer": 0, "byteOffset": 44, "byteLength": 8},
    {"buffer": 0, "byteOffset": 52, "byteLength": 24}],
  "accessors": [
    {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0, 0, 0], "max": [1, 1, 0]},
    {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"},
    {"bufferView": 2, "componentType": 5126, "count": 2, "type": "SCALAR", "min": [0], "max": [1]},
    {"bufferView": 3, "componentType": 5126, "count": 2, "type": "VEC3"}],
  "animations": [{"channels": [
      {"sampler": 0, "target": {"node": 0, "path": "scale"}},
      {"sampler": 0, "target": {"node": 1, "path": "scale"}}],
    "samplers": [{"input": 2, "output": 3}]}]
})");
}

}  // namespace vkix_test
