// The scene loader: the header, the object chunks and their parents, unknown
// kinds, the material list, the first camera, and every loader message.
#include <gtest/gtest.h>

#include "scene/camera.h"
#include "scene/scene_node.h"
#include "scene/target.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

// The position goes in as a constant track, so the node stands at the same place at each time. A
// parent of -1 means no parent.
sw::TargetNode targetAt(sw::Vec3 position, std::int32_t parent = -1) {
    sw::TargetNode node;
    node.name = "t";
    node.header.parent = parent;
    node.position = sw::constantVector(position);
    return node;
}

class SceneLoader : public SuiteShowTest {};

TEST_F(SceneLoader, HeaderTicksBecomeMilliseconds) {
    // There are 4800 ticks in a second, so ms = ticks * 1000 / 4800, cut toward zero. 47 ticks are
    // 9.79 ms and give 9. The -47 row gives -9, where rounding down would give -10.
    const struct {
        std::int32_t ticks, ms;
    } cases[] = {{4800, 1000}, {48, 10}, {47, 9}, {-47, -9}, {0, 0}};
    for (const auto& c : cases) {
        sw::SceneFile file;
        // Both fields get the same ticks, so one row checks the conversion of the start time and
        // of the end time.
        file.startTicks = c.ticks;
        file.endTicks = c.ticks;
        load(file);
        EXPECT_EQ(scene_.startTime, c.ms) << c.ticks;
        EXPECT_EQ(scene_.endTime, c.ms) << c.ticks;
    }
}

TEST_F(SceneLoader, ObjectCountFieldOfOneOrLessGivesNoNodes) {
    // The field holds the object count plus one, so 1 already means no objects. 0 and -5 would
    // stand for negative counts and are treated the same way instead of raising.
    for (std::int32_t field : {1, 0, -5}) {
        sw::SceneFile file;
        file.objectCountField = field;
        // The one material shows that the loader goes straight from the header to the material
        // list: if it tried to read an object first, it would meet the list's bytes there.
        file.materials.push_back(sw::Material{});
        load(file);
        EXPECT_EQ(scene_.nodeCount, 0);
        EXPECT_EQ(scene_.materialCount, 1);
        EXPECT_EQ(scene_.camera, nullptr);
    }
}

TEST_F(SceneLoader, ObjectsOutOfSequenceAreRejected) {
    sw::SceneFile file;
    file.nodes.push_back(targetAt({}));
    // Objects are numbered from 0 in file order. Giving the first one number 1 breaks the sequence
    // at once, before any parent could matter.
    std::get<sw::TargetNode>(file.nodes[0]).header.objectNumber = 1;
    EXPECT_EQ(loadFailure(file), "Error numero de objeto no valido");
}

// An object of unknown kind becomes a plain node, its content skipped by size;
// a child of it sees an identity parent.
TEST_F(SceneLoader, UnknownKindBecomesPlainNodeAndIsSkipped) {
    sw::SceneFile file;
    // The content is 100 bytes of filler that no reader could make sense of. The loader has to
    // step over exactly that many, or the header of the target that follows would be read from the
    // wrong place.
    file.nodes.push_back(sw::RawNode{{}, "Zzz!", std::vector<std::uint8_t>(100, 0xAB)});
    file.nodes.push_back(targetAt({1, 2, 3}, 0));
    load(file);
    ASSERT_EQ(scene_.nodeCount, 2);
    scene::SceneNode* plain = scene_.node(0);
    // Comparing typeid of the object itself demands exactly SceneNode; a dynamic_cast would also
    // accept a derived class.
    EXPECT_EQ(typeid(*plain), typeid(scene::SceneNode));
    EXPECT_EQ(plain->kind, scene::kNoKind);
    // A node's name is part of its content, which was skipped here, so the name stays empty.
    EXPECT_STREQ(plain->name, "");
    EXPECT_EQ(scene_.node(1)->parent, plain);
    EXPECT_EQ(scene_.node(1)->parentIndex, 0);
    // The matrices are checked only after this call, which works them out for time 0. Since the
    // parent contributes identity, the child's matrix is its own translation and nothing more.
    scene_.updateNodes(0);
    EXPECT_TRUE(matrixNear(scene_.matrices[1], anim::translation(1, 2, 3)));
    EXPECT_TRUE(matrixNear(scene_.matrices[0], anim::identity()));
}

TEST_F(SceneLoader, ParentIndexBelowMinusOneIsANegativeIndex) {
    sw::SceneFile file;
    // Only -1 stands for "no parent". -2 is used as an index like any other number and is stopped
    // by the general check for negative indices, hence a message that names no object.
    file.nodes.push_back(targetAt({}, -2));
    EXPECT_EQ(loadFailure(file), "Error intentando acceder a un indice negativo.");
}

// A parent must be read before its child: the node's own number, or a later
// one, names no node yet.
TEST_F(SceneLoader, ParentAtOrAfterItsOwnNumberIsRejected) {
    // For node 1 these are its own number, a later node, and a number past the end of the
    // three-object file. All three get the same message.
    for (std::int32_t parent : {1, 2, 7}) {
        sw::SceneFile file;
        file.nodes.push_back(targetAt({}));
        file.nodes.push_back(targetAt({}, parent));
        // The message quotes the child's name, so this node needs one that differs from the "t" of
        // its neighbours.
        std::get<sw::TargetNode>(file.nodes[1]).name = "hijo";
        // This third node makes 2 a real number in the file, so parent 2 is refused for its order
        // and not for being out of range.
        file.nodes.push_back(targetAt({}));
        EXPECT_EQ(loadFailure(file),
                  base::formatText("Error indice de padre no valido en el objeto 'hijo' (numero 1): %d", parent));
    }
}

TEST_F(SceneLoader, KindReaderLeavingBytesFailsWithSizeMessage) {
    // The name and the three tracks, in this order, are all that the Trgt reader consumes. The
    // content is built by hand so that it can be made longer than that.
    sw::ChunkWriter content;
    content.writeString("t");
    sw::writeVectorTrack(content, "Pos ", sw::constantVector({}));
    sw::writeRotationTrack(content, sw::constantRotation());
    sw::writeVectorTrack(content, "Scl ", sw::constantVector({1, 1, 1}));
    std::vector<std::uint8_t> bytes = content.finish();
    // Eight zero bytes stay unread after the scale track. The 8 at the end of the message is this
    // remainder: announced size less bytes consumed.
    bytes.resize(bytes.size() + 8, 0);
    sw::SceneFile file;
    // A RawNode carries any id with any bytes, so a known kind can be given content that a
    // TargetNode would never write.
    file.nodes.push_back(sw::RawNode{{}, "Trgt", bytes});
    EXPECT_EQ(loadFailure(file), "Error en el tamaño de un paquete Trgt 8");
}

TEST_F(SceneLoader, FirstCameraIsCurrent) {
    sw::SceneFile file;
    for (int i = 0; i < 7; ++i) {
        // Cameras sit at 3 and 5 of seven nodes, so a loader that kept the last camera, or took
        // node 0, would fail.
        if (i == 3 || i == 5) {
            sw::CameraNode camera;
            camera.name = "cam" + std::to_string(i);
            file.nodes.push_back(camera);
        } else {
            file.nodes.push_back(targetAt({}));
        }
    }
    load(file);
    ASSERT_NE(scene_.camera, nullptr);
    EXPECT_EQ(scene_.camera, scene_.node(3));
    EXPECT_STREQ(scene_.camera->name, "cam3");
}

TEST_F(SceneLoader, SceneWithoutCameraLoads) {
    sw::SceneFile file;
    file.nodes.push_back(targetAt({}));
    // Having no camera is not a load error; it matters only when a scene with nodes is drawn.
    load(file);
    EXPECT_EQ(scene_.nodeCount, 1);
    EXPECT_EQ(scene_.camera, nullptr);
}

TEST_F(SceneLoader, SecondLoadReplacesEverything) {
    sw::SceneFile first;
    first.endTicks = 9600;
    for (int i = 0; i < 3; ++i) first.nodes.push_back(targetAt({}));
    first.nodes.push_back(sw::CameraNode{});
    first.materials.resize(2);
    load(first);
    // Proves that the first load did set a camera, so the null after the second load can only come
    // from replacing it.
    EXPECT_NE(scene_.camera, nullptr);
    sw::SceneFile second;
    second.nodes.push_back(targetAt({}));
    load(second);
    EXPECT_EQ(scene_.nodeCount, 1);
    EXPECT_EQ(scene_.materialCount, 0);
    EXPECT_EQ(scene_.camera, nullptr);
    // The first file's 9600 ticks would be 2000 ms; 1000 is what SceneFile's default end comes to.
    EXPECT_EQ(scene_.endTime, 1000);
}

TEST_F(SceneLoader, MissingFileNamesIt) {
    const std::string missing = path("nada.vkx");
    EXPECT_EQ(raisedText([&] { scene_.load(missing.c_str()); }), "Archivo '" + missing + "' no encontrado!");
}

// The frame's messages as the loader meets them.
TEST_F(SceneLoader, FrameMessages) {
    // The bytes are written by a function instead of a SceneFile, since most of these frames are
    // ones the scene writer would not produce.
    struct Case {
        const char* what;
        std::function<void(sw::ChunkWriter&)> write;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"not a scene",
         [](sw::ChunkWriter& out) {
             out.openChunk("vkiy");
             out.closeChunk();
         },
         "Error en la identificacion de un paquete vkiy"},
        {"short id",
         [](sw::ChunkWriter& out) {
             out.openChunk("v");
             out.closeChunk();
         },
         "Error en la identificacion de un paquete v"},
        {"no material list",
         [](sw::ChunkWriter& out) {
             out.openChunk("vkix");
             out.writeInt32(0);
             out.writeInt32(0);
             // A count field of 1 means no objects, so the material list must be the next chunk.
             out.writeInt32(1);
             out.openChunk("MLsx");
             out.writeInt32(0);
             out.closeChunk();
             out.closeChunk();
         },
         "Error en la identificacion de un paquete MLsx"},
        {"scene chunk size too small",
         [](sw::ChunkWriter& out) {
             sw::writeScene(out, sw::SceneFile{});
             // Offset 4 is the size field, right after the four-byte id. The true size is
             // out.size() - 8; announcing 4 less makes the loader consume 4 more than promised,
             // hence -4.
             out.patchInt32(4, static_cast<std::int32_t>(out.size()) - 8 - 4);
         },
         "Error en el tamaño de un paquete vkix -4"},
        {"scene chunk with bytes left",
         [](sw::ChunkWriter& out) {
             sw::writeScene(out, sw::SceneFile{});
             out.writeInt32(0);
             // The patch has to follow the extra integer, because out.size() must already count
             // it. The scene chunk then holds 4 bytes that nobody reads.
             out.patchInt32(4, static_cast<std::int32_t>(out.size()) - 8);
         },
         "Error en el tamaño de un paquete vkix 4"},
        {"material list with bytes left",
         [](sw::ChunkWriter& out) {
             out.openChunk("vkix");
             out.writeInt32(0);
             out.writeInt32(0);
             out.writeInt32(1);
             out.openChunk("MLst");
             out.writeInt32(0);
             // The first zero is the material count and this one is the surplus. The list is
             // checked when it ends, so the message names MLst and not the chunk around it.
             out.writeInt32(0);
             out.closeChunk();
             out.closeChunk();
         },
         "Error en el tamaño de un paquete MLst 4"},
        {"ends in a size field",
         [](sw::ChunkWriter& out) {
             out.writeId("vkix");
             // Two of the size field's four bytes are present, so the read itself fails before any
             // size can be compared.
             out.writeByte(1);
             out.writeByte(0);
         },
         "Error de lectura o memoria insuficiente."},
    };
    for (const Case& c : cases) {
        sw::ChunkWriter out;
        c.write(out);
        EXPECT_EQ(loadFailure(out), c.expected) << c.what;
    }
}

}  // namespace
