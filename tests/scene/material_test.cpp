// Materials: the "Mtl " chunk, preparation through the device's texture table,
// transparency from the base map's texture, and the material id checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "platform/image/image.h"
#include "scene/material.h"
#include "scene_fixture.h"

namespace {

using namespace scene_test;

// A 2 × 2 24-bit BMP: a texture without alpha.
void writeOpaqueBmp(const std::string& path) {
    sw::ChunkWriter out;
    // Two pixels of three bytes make 6, padded to 8 because BMP rows are multiples of four bytes.
    // Two rows give 16 bytes of pixels, so the whole file is 54 + 16 = 70 bytes.
    const std::int32_t rowBytes = 8, pixelBytes = 2 * rowBytes;
    out.writeBytes("BM", 2);
    out.writeInt32(54 + pixelBytes);
    out.writeInt32(0);
    out.writeInt32(54);
    out.writeInt32(40);
    out.writeInt32(2);
    out.writeInt32(2);
    // The plane count and the bits per pixel are 16-bit fields, written here as low byte, then
    // high byte.
    out.writeByte(1), out.writeByte(0);
    out.writeByte(24), out.writeByte(0);
    for (int i = 0; i < 6; ++i) out.writeInt32(0);
    // In each row of 8, bytes 0 to 5 are colour and bytes 6 and 7 are the padding.
    for (int i = 0; i < pixelBytes; ++i) out.writeByte(i % 8 < 6 ? 0x80 : 0);
    out.saveTo(path);
}

// A 2 × 2 RGBA PNG: a texture with alpha.
void writeAlphaPng(const std::string& path) {
    // Four pixels of four bytes, so the alpha bytes are 0x7F too, below full opacity.
    const std::vector<std::uint8_t> rgba(16, 0x7F);
    // ASSERT_TRUE returns from the enclosing function, which must therefore return void. A failure
    // is recorded, but the fixture's constructor goes on.
    ASSERT_TRUE(platform::image::writePng(path, rgba.data(), 2, 2, 8));
}

// Built on SceneTest and not on the suite's shared show, because the tests read the texture
// table's entry count and reference counts, which earlier tests on the same show could have
// changed.
class Materials : public SceneTest {
protected:
    // The base class has already made the test's own folder, so path() can be used here and each
    // test gets both images.
    Materials() {
        writeOpaqueBmp(path("opaco.bmp"));
        writeAlphaPng(path("alfa.png"));
    }
    sw::Material withBase(const std::string& file, float amount = 1) {
        sw::Material material;
        material.name = "mat";
        material.maps.push_back({scene::kBaseMapSlot, file, amount});
        return material;
    }
};

TEST_F(Materials, ChunkFieldsAreRead) {
    sw::SceneFile file;
    sw::Material material;
    material.name = "Piedra";
    material.ambient = {0.1f, 0.2f, 0.3f};
    material.diffuse = {0.4f, 0.5f, 0.6f};
    material.specular = {0.7f, 0.8f, 0.9f};
    material.transparency = 0.25f;
    material.blendMode = 1;
    material.twoSided = 256;  // lowest byte 0: off
    // The lowest byte is 1, so this one is on, unlike the switch above.
    material.wireframe = 0x101;
    material.thirdSwitch = 1;
    // The only map of the material, yet it is looked for at index 3 below: a map is filed under
    // its slot, not in the order of reading.
    material.maps.push_back({3, "", 0.5f});
    file.materials.push_back(material);
    load(file);
    ASSERT_EQ(scene_.materialCount, 1);
    const scene::Material& m = scene_.materials.at(0);
    // The name is upper-cased on loading. Colours gain a fourth component, 1 for ambient and
    // diffuse but 0 for specular.
    EXPECT_STREQ(m.name, "PIEDRA");
    EXPECT_EQ(m.ambient, (anim::Vec4{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(m.diffuse, (anim::Vec4{0.4f, 0.5f, 0.6f, 1}));
    EXPECT_EQ(m.specular, (anim::Vec4{0.7f, 0.8f, 0.9f, 0}));
    EXPECT_EQ(m.transparency, 0.25f);
    EXPECT_EQ(m.blendMode, 1);
    EXPECT_FALSE(m.twoSided);
    EXPECT_TRUE(m.wireframe);
    EXPECT_TRUE(m.thirdSwitch);
    EXPECT_EQ(m.maps[3].slot, 3);
    EXPECT_EQ(m.maps[3].amount, 0.5f);
    EXPECT_EQ(m.maps[3].textureId, -1);
    EXPECT_EQ(m.maps[0].slot, -1);  // not mentioned: initial values, no texture
    EXPECT_EQ(m.maps[0].amount, 1.0f);
    EXPECT_EQ(m.maps[0].textureId, -1);
}

TEST_F(Materials, NamesDifferingInCaseShareOneEntry) {
    sw::SceneFile file;
    sw::Material material = withBase(path("opaco.bmp"));
    // Only the file's own name changes case, not the folder. The fixture wrote no file with this
    // spelling, so on a case-sensitive file system the map has to be resolved by the entry already
    // loaded.
    material.maps.push_back({5, path("OPACO.BMP"), 1});
    file.materials.push_back(material);
    load(file);
    const scene::Material& m = scene_.materials.at(0);
    EXPECT_EQ(m.maps[1].textureId, m.maps[5].textureId);
    // The equality above would also hold if both ids were -1, and the id is used as an index next.
    ASSERT_GE(m.maps[1].textureId, 0);
    const render::TextureEntry& entry = warpper_.parts().resources().textures().entry(m.maps[1].textureId);
    // One reference for each of the two maps; the entry keeps the spelling that came first.
    EXPECT_EQ(entry.references, 2);
    EXPECT_EQ(std::string(entry.fileName), path("opaco.bmp"));
    EXPECT_EQ(warpper_.parts().resources().textures().count(), 1);
}

// Materials 0 to 3 are, in order, an alpha base map, an opaque base map, no map, and the alpha
// image in the reflection slot only.
TEST_F(Materials, TransparencyFollowsTheBaseTexture) {
    sw::SceneFile file;
    file.materials.push_back(withBase(path("alfa.png")));
    file.materials.push_back(withBase(path("opaco.bmp")));
    file.materials.push_back(sw::Material{});
    sw::Material reflection;
    reflection.maps.push_back({scene::kReflectionMapSlot, path("alfa.png"), 1});
    file.materials.push_back(reflection);
    load(file);
    EXPECT_TRUE(scene_.isTransparent(0));
    EXPECT_FALSE(scene_.isTransparent(1));
    EXPECT_FALSE(scene_.isTransparent(2));
    EXPECT_FALSE(scene_.isTransparent(3));
    // Material 3 does hold the same alpha texture as material 0, so it is the slot that keeps it
    // from being transparent, not a texture that failed to load.
    EXPECT_EQ(scene_.materials.at(3).maps[scene::kReflectionMapSlot].textureId,
              scene_.materials.at(0).maps[scene::kBaseMapSlot].textureId);
}

TEST_F(Materials, MissingImageIsNamed) {
    sw::SceneFile file;
    file.materials.push_back(withBase(path("falta.png")));
    EXPECT_EQ(loadFailure(file), "Archivo '" + path("falta.png") + "' no encontrado!");
}

TEST_F(Materials, MaterialIdOutsideTheListIsRejected) {
    sw::SceneFile file;
    // Valid ids are 0 and 1, so 2 is the first past the end. On the other side -1 is accepted as
    // no material, and -2 is the first one rejected.
    file.materials.resize(2);
    load(file);
    EXPECT_EQ(raisedText([&] { scene_.applyMaterial(-1); }), "(nothing raised)");
    EXPECT_EQ(raisedText([&] { scene_.applyMaterial(2); }), "Id. de material no valido.");
    EXPECT_EQ(raisedText([&] { scene_.applyMaterial(-2); }), "Id. de material no valido.");
}

TEST_F(Materials, MapSlotOutsideTheRecordIsRejected) {
    // -1 is the slot value of a map that was not mentioned, but as a slot read from a file it is
    // refused like the others.
    for (std::int32_t slot : {12, -1, 1000}) {
        sw::SceneFile file;
        sw::Material material;
        material.name = "roto";
        material.maps.push_back({slot, "", 1});
        file.materials.push_back(material);
        EXPECT_EQ(loadFailure(file),
                  base::formatText("Error canal de textura no valido en el material 'roto': %d", slot));
    }
}

// Assembled chunk by chunk, so that one size field can be made to disagree with its content.
TEST_F(Materials, ChunkLongerThanItsContentFailsAtItsClose) {
    sw::ChunkWriter out;
    out.openChunk("vkix");
    out.writeInt32(0);
    out.writeInt32(0);
    out.writeInt32(1);
    out.openChunk("MLst");
    out.writeInt32(1);
    sw::writeMaterial(out, sw::Material{});
    // Keeps the enlarged material inside its list, so that the material's close is where the
    // mismatch shows.
    out.writeInt32(0);  // four bytes after the material, inside the list
    out.closeChunk();
    out.closeChunk();
    std::vector<std::uint8_t> bytes = out.finish();
    // The material's size field, patched to claim the four bytes after it:
    // vkix header 8, times and count 12, MLst header 8, material count 4, "Mtl " 4.
    const std::size_t mtlSizeField = 8 + 12 + 8 + 4 + 4;
    std::int32_t size = 0;
    // Puts the stored size together from its four bytes, lowest first.
    for (int i = 0; i < 4; ++i) size |= bytes[mtlSizeField + i] << (8 * i);
    sw::ChunkWriter patched;
    patched.writeBytes(bytes.data(), bytes.size());
    patched.patchInt32(mtlSizeField, size + 4);
    // The blank closing the four-character tag and the separator make two spaces; the final 4 is
    // the number of bytes left unread.
    EXPECT_EQ(loadFailure(patched), "Error en el tamaño de un paquete Mtl  4");
}

}  // namespace
