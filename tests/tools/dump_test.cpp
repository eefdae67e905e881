// vkix dump: the listing of a scene written by the scene writer names every
// node with its kind, name, parent and target, every track with its form,
// count and times, every material and map, and each chunk's close; a
// damaged file ends with exit status 1 and, last on standard error, the very
// text the player's loader raises for it.
#include <algorithm>

#include "made_models.h"
#include "scene_writer/chunk_writer.h"
#include "scene_writer/mesh_builder.h"
#include "scene_writer/scene_writer.h"
#include "support/raised_text.h"
#include "vkix_fixture.h"

namespace vkix_test {
namespace {

namespace sw = scene_writer;

// A triangle with normals, named name, with the material given.
sw::MeshData triangle(const std::string& name, std::int32_t material) {
    // The listing test depends on these flags: with texture coordinates on and colours off, 'Caja'
    // must be listed with 3 texture coordinates and 0 colours.
    sw::MeshBuilder builder(name, {.normals = true, .texCoords = true, .colors = false}, material);
    const std::int32_t a = builder.addPosition({0, 0, 0}), b = builder.addPosition({1, 0, 0}),
                       c = builder.addPosition({0, 1, 0});
    const sw::Vec3 up{0, 0, 1};
    // The corners share one normal direction but differ in position and texture coordinate, so
    // nothing merges, and the listing shows 3 positions, 3 texture coordinates and 3 normals for
    // the single face.
    builder.addFace({a, up, {0, 0}}, {b, up, {1, 0}}, {c, up, {0, 1}});
    return builder.build();
}

// One node of every kind: a mesh, its target, a target camera, a spot
// light, a bone, a skinned mesh on it, and an object of unknown kind.
sw::SceneFile everyKind() {
    // The order of the push_back calls fixes the node indices, from 0 for the box to 6 for the raw
    // node. The parent, target and bone numbers below are such indices, and so are the bracketed
    // numbers in the expected listing, so inserting a node means renumbering them.
    sw::SceneFile file;
    // The listing gives these ticks as 2000 ms, which is 4.8 ticks to the millisecond.
    file.endTicks = 9600;
    sw::MeshNode box;
    box.mesh = triangle("Caja", 0);
    box.position = sw::VectorTrack::keyed({{0, {0, 0, 0}, {}}, {500, {1, 0, 0}, {}}, {1000, {2, 0, 0}, {}}});
    file.nodes.push_back(box);
    sw::TargetNode target;
    target.header.parent = 0;
    target.name = "Caja.Target";
    file.nodes.push_back(target);
    sw::CameraNode camera;
    camera.name = "Vista";
    camera.target = 1;
    camera.position = sw::constantVector({0, -10, 0});
    camera.roll = sw::FloatTrack::keyed({{0, 0, {}}, {2000, 0.5f, {}}});
    // Three samples from 0 ms at 10 a second lie 100 ms apart, so the track is listed as 0..200
    // ms.
    camera.fov = sw::FloatTrack::sampledAt(0, 10, {0.7f, 0.8f, 0.9f});
    file.nodes.push_back(camera);
    sw::LightNode light;
    light.name = "Foco";
    light.target = 1;
    // Type 1 is listed as a spot light. Hotspot and falloff are not set here, so the 30 and 45 in
    // the expected text are the defaults of the scene writer.
    light.lightType = 1;
    light.multiplier = 2;
    file.nodes.push_back(light);
    sw::BoneNode bone;
    bone.name = "Hueso";
    // With samples at 10 a second from 100 ms, the three fall at 100, 200 and 300 ms, hence the
    // listed range 100..300 ms.
    bone.startTime = 100;
    bone.rate = 10;
    bone.samples.resize(3);
    file.nodes.push_back(bone);
    sw::SkinnedMeshNode skin;
    skin.mesh = triangle("Piel", -1);
    // Each position hangs on node 4, the bone, with weight 1. Sizing the list from the mesh gives
    // one entry per position, so the mesh has to be set first.
    skin.skin.assign(skin.mesh.positions.size(), {sw::Influence{4, 1, {0, 0, 0}}});
    file.nodes.push_back(skin);
    sw::RawNode raw;
    // No kind has this id, so the dump must report a plain node and step over its ten bytes to
    // reach the next chunk.
    raw.id = "Xtra";
    raw.content.assign(10, 7);
    file.nodes.push_back(raw);
    sw::Material metal;
    metal.name = "Metal";
    metal.transparency = 0.5f;
    metal.maps = {{1, "tex.png", 0.75f}};
    file.materials.push_back(metal);
    return file;
}

class Dump : public VkixTest {
protected:
    // The text the player's loader raises for the file, in-process.
    std::string playerFailure(const std::filesystem::path& file) {
        // The load runs inside the lambda, so that raisedText can catch what it raises and hand
        // back the text for comparison with the command's output.
        return test_support::raisedText([&] { load(file); });
    }
};

TEST_F(Dump, ListsEveryNodeTrackMaterialAndMap) {
    sw::saveScene(everyKind(), path("scene.vkx").string());
    // The listing ends with a load by the player, which counts one texture, so the image must
    // exist before the command runs.
    writeImage(path("tex.png"));
    const RunResult result = runVkix({"dump", path("scene.vkx").string()});
    ASSERT_EQ(result.status, 0) << result.err;
    // These are fragments in the order of the output; sizes and offsets that depend on the
    // encoding are left out. The object count field holds one more than the number of objects, 8
    // for 7.
    const char* expected[] = {
        "vkix @0 size ",
        "end 9600 ticks = 2000 ms, object count field 8 (7 objects)",
        "[0] Msh  @20 size ",
        "'Caja': material 0, 3 positions, 1 faces, 3 texture coordinates, 0 colours, 3 normals",
        "Pos  position: keyed, 3 keys, 0..1000 ms, from (0, 0, 0)",
        "[1] Trgt @",
        ", parent 0\n      'Caja.Target'",
        "[2] Cam  @",
        "'Vista', target 1 (target camera)",
        "Flt  field of view: sampled, 3 samples every 100 ms, 0..200 ms, from 0.7",
        "Flt  roll: keyed, 2 keys, 0..2000 ms, from 0",
        "near 1, far 1000",
        "[3] Lght @",
        "'Foco', target 1, spot light (type 1), multiplier 2, hotspot 30, falloff 45",
        "Pos  colour: keyed, 1 key at 0 ms, from (1, 1, 1)",
        "[4] Skl  @",
        "'Hueso': 3 samples, 100..300 ms",
        "[5] Def  @",
        "'Piel': material -1, 3 positions, 1 faces",
        "skin: 3 influences on 3 positions",
        "[6] Xtra @",
        "unknown kind: a plain node, its content skipped",
        "MLst @",
        ": 1 materials",
        "[0] Mtl  @",
        "'Metal': ambient (0, 0, 0), diffuse (1, 1, 1), specular (0, 0, 0)",
        "transparency 0.5, blend mode 2, two-sided off, wireframe off",
        "map slot 1: 'tex.png', amount 0.75",
        "loaded by the player: 7 nodes, 1 materials, 1 textures, camera 'Vista', end time 2000 ms",
    };
    // Each search starts at the previous match, which checks the order as well as the presence. It
    // restarts at the first character of that match, not after it, so neighbouring fragments may
    // overlap in the output.
    std::size_t from = 0;
    for (const char* text : expected) {
        const std::size_t at = result.out.find(text, from);
        ASSERT_NE(at, std::string::npos) << "'" << text << "' after offset " << from << " in\n" << result.out;
        from = at;
    }
    // Seven objects, the material, the list and the scene chunk each close at their size.
    std::size_t closes = 0;
    // The increment steps one character past a match, without which find would return the same
    // place for ever.
    for (std::size_t at = 0; (at = result.out.find("closes at its size", at)) != std::string::npos; ++at) ++closes;
    EXPECT_EQ(closes, 10u);
    EXPECT_EQ(result.err, "");
}

TEST_F(Dump, TexturesAreLookedUpFromTheShowFolder) {
    std::filesystem::create_directories(path("scenes"));
    sw::saveScene(everyKind(), path("scenes/scene.vkx").string());
    writeImage(path("tex.png"));
    // The image lies one folder above the scene, so without --show the load fails on the texture.
    EXPECT_EQ(runVkix({"dump", path("scenes/scene.vkx").string()}).lastErrorLine(),
              "Error critico: Archivo 'tex.png' no encontrado!");
    const RunResult fromShow = runVkix({"dump", path("scenes/scene.vkx").string(), "--show", folder_.string()});
    EXPECT_EQ(fromShow.status, 0) << fromShow.err;
}

// A file broken in one place each: the walk stops there, and the message is the player's.
struct DamageCase {
    const char* what;
    // Fills an empty writer with the damaged file; the loop below saves it.
    std::function<void(sw::ChunkWriter&)> write;
    std::string message;  // what the player raises
};

// A small scene for the cases to damage: no node has a target and the material has no map, so no
// texture can fail first. The camera must stay at index 1, because the cases fetch it from there
// with std::get, which throws for another kind.
sw::SceneFile sound() {
    sw::SceneFile file;
    sw::MeshNode mesh;
    mesh.mesh = triangle("Caja", -1);
    file.nodes.push_back(mesh);
    sw::CameraNode camera;
    camera.name = "Vista";
    file.nodes.push_back(camera);
    sw::Material mate;
    mate.name = "Mate";
    file.materials.push_back(mate);
    return file;
}

TEST_F(Dump, DamagedFileEndsWithThePlayersMessage) {
    const DamageCase cases[] = {
        {"a material whose size claims four bytes more",
         [](sw::ChunkWriter& out) {
             // The chunks are written by hand here because the material's size has to be patched
             // while the list around it is still open.
             sw::SceneFile file = sound();
             out.openChunk("vkix");
             out.writeInt32(0);
             out.writeInt32(4800);
             // Two nodes give a count field of 3, one more than the objects.
             out.writeInt32(3);
             for (int i = 0; i < 2; ++i) sw::writeNode(out, i, file.nodes[i]);
             out.openChunk("MLst");
             out.writeInt32(1);
             // The chunk starts here with a four-byte id, then its size at before + 4, then its
             // content. A content of 100 bytes would thus be patched to claim 104.
             const std::size_t before = out.size();
             sw::writeMaterial(out, file.materials[0]);
             // Four bytes more in the material's size, and four more in the file to read.
             out.patchInt32(before + 4, static_cast<std::int32_t>(out.size() - before - 8 + 4));
             // Written before the list closes, this value is counted in the sizes of the list and
             // the scene. They stay consistent, and the material alone is out by the 4 that ends
             // the message.
             out.writeInt32(0);
             out.closeChunk();
             out.closeChunk();
         },
         "Error en el tamaño de un paquete Mtl  4"},
        {"a file cut in the middle of the camera",
         [](sw::ChunkWriter& out) {
             sw::writeScene(out, sound());
             // The sizes already written stay as they were, so the reader runs out of bytes. The
             // cut must reach back over the material list that follows the camera; a change in the
             // length of either moves where it falls.
             out.truncate(out.size() - 120);
         },
         "Error de lectura o memoria insuficiente."},
        {"a file that is not a scene",
         [](sw::ChunkWriter& out) {
             out.writeId("RIFF");
             out.writeInt32(4);
         },
         "Error en la identificacion de un paquete RIFF"},
        {"an object numbered out of sequence",
         [](sw::ChunkWriter& out) {
             sw::SceneFile file = sound();
             std::get<sw::CameraNode>(file.nodes[1]).header.objectNumber = 5;
             sw::writeScene(out, file);
         },
         "Error numero de objeto no valido"},
        {"a camera that looks at a node the scene does not have (found only by linking)",
         [](sw::ChunkWriter& out) {
             sw::SceneFile file = sound();
             // The scene has nodes 0 and 1 alone. The chunks themselves are well formed, so the
             // walk gets to the end and the error comes from the load after it.
             std::get<sw::CameraNode>(file.nodes[1]).target = 9;
             sw::writeScene(out, file);
         },
         "Error indice de objetivo no valido en el objeto 'Vista': 9"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        sw::ChunkWriter out;
        c.write(out);
        out.saveTo(path("broken.vkx").string());
        // Checking the player first pins the expected text to its real source; a mismatch here
        // ends the whole test, later cases included.
        ASSERT_EQ(playerFailure(path("broken.vkx")), c.message);
        const RunResult result = runVkix({"dump", path("broken.vkx").string()});
        EXPECT_EQ(result.status, 1);
        // The command puts its own prefix before the player's text, which must otherwise match to
        // the letter.
        EXPECT_EQ(result.lastErrorLine(), "Error critico: " + c.message);
    }
}

TEST_F(Dump, MissingFileIsNamed) {
    const RunResult result = runVkix({"dump", path("nothere.vkx").string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.lastErrorLine(), "Error critico: Archivo '" + path("nothere.vkx").string() + "' no encontrado!");
}

}  // namespace
}  // namespace vkix_test
