// Files that name what is not there are rejected while loading, with a
// message naming the object, and never read out of bounds.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

using namespace scene_test;

sw::MeshNode triangle() {
    sw::MeshNode node;
    node.mesh.name = "malla";
    node.mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    node.mesh.positionIndices = {0, 1, 2};
    node.mesh.texCoords = {{0, 0}, {1, 0}};
    node.mesh.texCoordIndices = {0, 1, 0};
    node.mesh.colors = {{1, 1, 1}};
    node.mesh.colorIndices = {0, 0, 0};
    node.mesh.normals = {{0, 0, 1}, {0, 0, 1}};
    node.mesh.normalIndices = {0, 1, 1};
    return node;
}

class DamagedFiles : public SuiteShowTest {
protected:
    std::string meshFailure(const sw::MeshNode& node) {
        sw::SceneFile file;
        file.nodes.push_back(node);
        return loadFailure(file);
    }
};

TEST_F(DamagedFiles, SoundTriangleLoads) {
    sw::SceneFile file;
    file.nodes.push_back(triangle());
    load(file);
    EXPECT_EQ(scene_.nodeCount, 1);
}

TEST_F(DamagedFiles, MeshIndexBeyondItsListIsRejected) {
    struct Case {
        std::function<void(sw::MeshData&)> damage;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {[](sw::MeshData& m) { m.positionIndices[2] = 3; },
         "Error indice de posicion no valido en el objeto 'malla': 3"},
        {[](sw::MeshData& m) { m.normalIndices[0] = 2; },
         "Error indice de normal no valido en el objeto 'malla': 2"},
        {[](sw::MeshData& m) { m.colorIndices[1] = 65535; },
         "Error indice de color no valido en el objeto 'malla': 65535"},
        {[](sw::MeshData& m) { m.texCoordIndices[1] = 2; },
         "Error indice de coordenada de textura no valido en el objeto 'malla': 2"},
    };
    for (const Case& c : cases) {
        sw::MeshNode node = triangle();
        c.damage(node.mesh);
        EXPECT_EQ(meshFailure(node), c.expected);
    }
}

// A count below zero, or one asking for more bytes than the file holds, is a
// read that cannot be satisfied: the read message, without a vast allocation.
TEST_F(DamagedFiles, ImpossibleCountsAreShortReads) {
    for (std::int32_t count : {-1, -100000, 100000000, 2147483647}) {
        sw::ChunkWriter out;
        out.openChunk("vkix");
        out.writeInt32(0);
        out.writeInt32(0);
        out.writeInt32(2);
        out.openChunk("Msh ");
        out.writeInt32(0);
        out.writeInt32(-1);
        out.writeInt32(0);
        out.writeString("malla");
        out.writeInt32(-1);
        out.writeInt32(count);  // positions
        for (int i = 0; i < 4; ++i) out.writeInt32(0);
        out.closeChunk();
        out.closeChunk();
        EXPECT_EQ(loadFailure(out), "Error de lectura o memoria insuficiente.") << count;
    }
}

// Bytes a message quotes from the file are escaped where they are not
// printable, so the message stays one line: a chunk id with a line feed, the
// signature of a PNG given as a scene, a node name with control bytes.
TEST_F(DamagedFiles, QuotedBytesThatAreNotPrintableAreEscaped) {
    for (const auto& [id, expected] : std::vector<std::pair<std::string, std::string>>{
             {"vk\nx", "Error en la identificacion de un paquete vk\\x0ax"},
             {"\x89PNG", "Error en la identificacion de un paquete \\x89PNG"},
             {std::string("v\0kx", 4), "Error en la identificacion de un paquete v"},
         }) {
        sw::ChunkWriter out;
        out.writeId(id);
        out.writeInt32(12);
        EXPECT_EQ(loadFailure(out), expected);
    }
    sw::SceneFile file;
    sw::TargetNode node;
    node.name = "uno\ndos\x7f\x1b[31m";
    node.header.parent = 0;
    file.nodes.push_back(node);
    EXPECT_EQ(loadFailure(file),
              "Error indice de padre no valido en el objeto 'uno\\x0ados\\x7f\\x1b[31m' (numero 0): 0");
}

TEST_F(DamagedFiles, BoneWithoutSamplePeriodOrSamplesIsRejected) {
    struct Case {
        std::int32_t rate, samples;
        std::string expected;
    } cases[] = {
        {0, 2, "Error frecuencia de muestreo no valida en el objeto 'hueso': 0"},
        {-10, 2, "Error frecuencia de muestreo no valida en el objeto 'hueso': -10"},
        {1001, 2, "Error frecuencia de muestreo no valida en el objeto 'hueso': 1001"},
        {30, 0, "Error numero de muestras no valido en el objeto 'hueso': 0"},
        {30, -4, "Error numero de muestras no valido en el objeto 'hueso': -4"},
    };
    for (const Case& c : cases) {
        sw::SceneFile file;
        sw::BoneNode bone;
        bone.name = "hueso";
        bone.rate = c.rate;
        bone.samples.resize(2);
        bone.sampleCountField = c.samples;
        if (c.samples >= 0) bone.samples.resize(static_cast<std::size_t>(c.samples));
        file.nodes.push_back(bone);
        EXPECT_EQ(loadFailure(file), c.expected) << c.rate << " " << c.samples;
    }
}

TEST_F(DamagedFiles, StringLongerThanItsFieldIsRejectedNamingTheObject) {
    sw::SceneFile file;
    file.nodes.push_back(sw::TargetNode{});
    sw::CameraNode camera;
    camera.secondName = std::string(256, 's');
    file.nodes.push_back(camera);
    EXPECT_EQ(loadFailure(file), "Error el texto del campo 'segundo nombre del objeto 1' supera los 255 caracteres.");
    sw::SceneFile material;
    sw::Material m;
    m.name = "piedra";
    m.maps.push_back({4, std::string(300, 'f'), 1});
    material.materials = {sw::Material{}, m};
    EXPECT_EQ(loadFailure(material),
              "Error el texto del campo 'textura 4 del material 'piedra'' supera los 255 caracteres.");
    sw::SceneFile fits;
    sw::TargetNode node;
    node.name = std::string(255, 'n');
    fits.nodes.push_back(node);
    load(fits);
    EXPECT_EQ(std::string(scene_.node(0)->name), std::string(255, 'n'));
}

// 65536 home slots (normal indices 0 to 65535): one corner that must split
// would need vertex 65536, which 16-bit indices cannot address.
TEST_F(DamagedFiles, BuildNeedingMoreThan65536VerticesIsRejected) {
    sw::MeshNode node = triangle();
    node.mesh.name = "enorme";
    node.mesh.normals.assign(65536, sw::Vec3{0, 0, 1});
    node.mesh.normalIndices = {0, 0, 65535};
    node.mesh.texCoordIndices = {1, 0, 1};
    node.mesh.colors.clear();
    node.mesh.colorIndices.clear();
    // Corner 1 finds home 0 holding (1, 0) and splits.
    EXPECT_EQ(meshFailure(node), "Error el objeto 'enorme' necesita mas de 65536 vertices.");
    node.mesh.normalIndices = {0, 1, 65535};
    sw::SceneFile file;
    file.nodes.push_back(node);
    load(file);
    EXPECT_EQ(scene_.nodeCount, 1);
}

}  // namespace
