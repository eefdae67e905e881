// The texture table: names shared without regard to case, references, hasAlpha
// from the image's format, the messages for missing and damaged files, and the
// textures the device makes (full mip chain, the image's format).
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <fstream>

#include "io/archive.h"
#include "platform/gfx/device.h"
#include "platform/gfx/texture.h"
#include "platform/image/image.h"
#include "render/warpper.h"
#include "support/test_data.h"
#include "render_fixture.h"

using namespace rendertest;
using render::TextureEntry;

namespace {

// It ends in a slash because the tests append names such as "pngsuite/basn6a08.png" straight to
// it.
const std::string kImages = test_support::testDataPath("images").string() + "/";

// The cast to unsigned char matters: std::toupper is undefined for negative values, which a path
// byte above 127 would be where char is signed.
std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

// The whole path is put in capitals, folders included, so the second add has to match the entry by
// name. It must raise the reference count to 2 and leave the stored spelling alone, and a lookup
// in capitals must still give id 0.
TEST(TextureTable, NamesInOtherLetterCaseShareOneEntry) {
    TempFolder dir;
    writeSolidPng(dir.file("Wall.png"), 4, 4, 0xFF336699);
    auto show = openShow(64, 48);
    show->parts().resources().addTexture(dir.file("Wall.png").c_str());
    show->parts().resources().addTexture(upper(dir.file("Wall.png")).c_str());
    ASSERT_EQ(show->parts().resources().textures().count(), 1);
    const TextureEntry& entry = show->parts().resources().textures().entry(0);
    EXPECT_EQ(entry.references, 2);
    EXPECT_EQ(std::string(entry.fileName), dir.file("Wall.png"));  // the case it was first registered in
    EXPECT_EQ(show->parts().resources().findTexture(upper(dir.file("wall.png")).c_str()), 0);
}

// An empty or null name is passed over without an entry, and looking one up gives -1, the same
// answer as for a name nobody registered. With the table empty, every id in the last loop is out
// of range, 0 included, and has to answer false.
TEST(TextureTable, EmptyAndUnknownNames) {
    auto show = openShow(64, 48);
    show->parts().resources().addTexture("");
    show->parts().resources().addTexture(nullptr);
    EXPECT_EQ(show->parts().resources().textures().count(), 0);
    EXPECT_EQ(show->parts().resources().findTexture(""), -1);
    EXPECT_EQ(show->parts().resources().findTexture(nullptr), -1);
    EXPECT_EQ(show->parts().resources().findTexture("never.png"), -1);
    for (int id : {-1, 0, 1, 1000}) EXPECT_FALSE(show->parts().resources().textureHasAlpha(id)) << id;
}

TEST(TextureTable, GrowsPastItsFirstTenEntries) {
    TempFolder dir;
    auto show = openShow(64, 48);
    for (int i = 0; i < 25; ++i) {
        const std::string name = dir.file("t" + std::to_string(i) + ".png");
        // The index goes into the lowest byte of the colour, so each file holds a different
        // picture under full alpha.
        writeSolidPng(name, 2, 2, 0xFF000000u | static_cast<std::uint32_t>(i));
        show->parts().resources().addTexture(name.c_str());
    }
    ASSERT_EQ(show->parts().resources().textures().count(), 25);
    // Ids are handed out in order of registration from 0, and growing the table must keep them:
    // t0.png is still 0 and t24.png is 24 after all the adds.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(show->parts().resources().findTexture(dir.file("t" + std::to_string(i) + ".png").c_str()), i);
}

TEST(TextureTable, MissingAndDamagedFiles) {
    TempFolder dir;
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before addTexture reads it.
        std::ofstream(dir.file("notes.png")) << "this is not an image";
    }
    auto show = openShow(64, 48);
    // A file that can't be found and a file that can't be decoded raise different messages. The
    // same show is used for every case here, so a failed add must leave the table fit for the next
    // one.
    EXPECT_EQ(raisedText([&] { show->parts().resources().addTexture("no-such-texture.png"); }),
              "Archivo 'no-such-texture.png' no encontrado!");
    EXPECT_EQ(raisedText([&] { show->parts().resources().addTexture(dir.file("notes.png").c_str()); }),
              "Error intentando leer la textura '" + dir.file("notes.png") + "'.");
    // The two checks above need only the temporary folder; those below read the image collection,
    // so the requirement stands here and not at the top of the test.
    VK_REQUIRE_TEST_DATA("images/pngsuite/basn6a08.png");
    for (const char* broken : {"png-corrupt/pillow_broken.png", "png-corrupt/truncated_mid_IDAT_basn6a08.png",
                               "jpeg/pillow_truncated_jpeg.jpg", "bmp/bmpsuite_shortfile.bmp"}) {
        const std::string name = kImages + broken;
        EXPECT_EQ(raisedText([&] { show->parts().resources().addTexture(name.c_str()); }),
                  "Error intentando leer la textura '" + name + "'.")
            << broken;
    }
}

// The message quotes the name as the entry's field holds it: kFileNameSize - 1 characters, with
// the last place left for the terminator. The 400 has to stay at or above that length; with a
// field of more than 401 bytes, cut would be longer than the name itself and the comparison would
// fail.
TEST(TextureTable, ANameLongerThanTheFieldIsCut) {
    auto show = openShow(64, 48);
    const std::string name(400, 'x');
    const std::string cut(TextureEntry::kFileNameSize - 1, 'x');
    EXPECT_EQ(raisedText([&] { show->parts().resources().addTexture(name.c_str()); }), "Archivo '" + cut + "' no encontrado!");
}

// The answer depends on the format the image is decoded to, not on whether the file carries alpha.
// Grey with alpha becomes A8L8, as the mip chain test below shows, and counts as having none; RGBA
// and a palette with transparency count as having it.
TEST(TextureTable, HasAlphaFollowsTheImageFormat) {
    VK_REQUIRE_TEST_DATA("images/pngsuite/basn6a08.png");
    const std::pair<const char*, bool> files[] = {
        {"pngsuite/basn6a08.png", true},   // RGBA
        {"pngsuite/tbbn3p08.png", true},   // palette with transparency
        {"pngsuite/basn2c08.png", false},  // RGB
        {"pngsuite/basn3p08.png", false},  // palette
        {"pngsuite/basn0g08.png", false},  // grey
        {"pngsuite/basn4a08.png", false},  // grey with alpha: not an alpha format
        {"jpeg/ljt_testorig.jpg", false},
        {"jpeg/pillow_hopper_gray.jpg", false},
        {"bmp/bmpsuite_rgb24.bmp", false},
        {"bmp/bmpsuite_pal8.bmp", false},
        {"tga/200x32_rgba_bl_raw.tga", true},
        {"tga/200x32_rgb_tl_rle.tga", false},
        {"tga/200x32_l_bl_raw.tga", false},
    };
    auto show = openShow(64, 48);
    for (auto [file, alpha] : files) {
        const std::string name = kImages + file;
        show->parts().resources().addTexture(name.c_str());
        EXPECT_EQ(show->parts().resources().textureHasAlpha(show->parts().resources().findTexture(name.c_str())), alpha) << file;
    }
}

TEST(TextureTable, TheDeviceMakesFullMipChainsInTheImageFormat) {
    VK_REQUIRE_TEST_DATA("images/pngsuite/basn6a08.png");
    const std::pair<const char*, platform::gfx::Format> files[] = {
        {"pngsuite/basn6a08.png", platform::gfx::Format::A8R8G8B8},
        {"pngsuite/basn2c08.png", platform::gfx::Format::X8R8G8B8},
        {"pngsuite/basn0g08.png", platform::gfx::Format::L8},
        {"pngsuite/basn4a08.png", platform::gfx::Format::A8L8},
        {"tga/200x32_rgb_tl_rle.tga", platform::gfx::Format::X8R8G8B8},
        {"jpeg/ljt_testorig.jpg", platform::gfx::Format::X8R8G8B8},
    };
    auto show = openShow(64, 48);
    for (auto [file, format] : files) {
        const std::string name = kImages + file;
        show->parts().resources().addTexture(name.c_str());
        const TextureEntry& entry = show->parts().resources().textures().entry(show->parts().resources().findTexture(name.c_str()));
        // An assertion that stops the test, since the lines below go through the pointer.
        ASSERT_NE(entry.texture, nullptr) << file;
        EXPECT_EQ(entry.texture->format(), format) << file;
        const std::uint32_t w = entry.texture->width(), h = entry.texture->height();
        // For the 200x32 image the widths run 200, 100, 50, 25, 12, 6, 3, 1, which is eight
        // levels, so the last one is 1 wide. The height gets to 1 sooner and stays there.
        EXPECT_EQ(entry.texture->levelCount(), platform::image::mipLevelCount(w, h)) << file;
        EXPECT_EQ(entry.texture->width(entry.texture->levelCount() - 1), 1u) << file;
        EXPECT_EQ(entry.texture->pool(), platform::gfx::Pool::Managed) << file;
    }
    // The sizes stay as the image has them.
    EXPECT_EQ(show->parts().resources().textures().entry(4).texture->width(), 200u);
    // Id 4 is the fifth row of files, the 200x32 targa, so a row put in before it would shift the
    // number. A width of 200 shows that sizes aren't rounded to a power of two.
    EXPECT_EQ(show->parts().resources().textures().entry(4).texture->height(), 32u);
}

// Releasing drops only the texture: the entry keeps its name, references and alpha answer, and
// rebuilding loads the image again into the same id. The file must therefore still be on disk at
// that point, which the TempFolder sees to by outliving the show.
TEST(TextureTable, EntriesAreReleasedAndLoadedAgainAroundAReset) {
    TempFolder dir;
    writeSolidPng(dir.file("a.png"), 4, 4, 0xFFFF0000);
    auto show = openShow(64, 48);
    show->parts().resources().addTexture(dir.file("a.png").c_str());
    ASSERT_NE(show->parts().resources().textures().entry(0).texture, nullptr);
    show->parts().resources().releaseAll();
    EXPECT_EQ(show->parts().resources().textures().entry(0).texture, nullptr);
    EXPECT_EQ(show->parts().resources().textures().entry(0).references, 1);
    // The texture is null by now, so the answer can't come from it. The picture is fully opaque,
    // yet it counts as having alpha because of its format.
    EXPECT_TRUE(show->parts().resources().textureHasAlpha(0));
    show->parts().resources().rebuildAll();
    EXPECT_NE(show->parts().resources().textures().entry(0).texture, nullptr);
}

// The show's archive is given before its device is made; its textures are
// read from it again after a reset.
TEST(TextureTable, ATextureMissingOnDiskComesFromTheArchive) {
    TempFolder dir;
    writeSolidPng(dir.file("packed.png"), 4, 2, 0xFF102030);
    std::ifstream in(dir.file("packed.png"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    zipFile zip = zipOpen(dir.file("data.vkz").c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    zip_fileinfo info{};
    // The name in the archive differs in case from the "textures/packed.png" asked for below, so
    // the archive lookup must ignore case too.
    ASSERT_EQ(zipOpenNewFileInZip(zip, "Textures/Packed.PNG", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION),
              ZIP_OK);
    ASSERT_EQ(zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())), ZIP_OK);
    zipCloseFileInZip(zip);
    // Closing writes the zip's central directory, without which the archive could not be opened
    // below.
    zipClose(zip, nullptr);

    // Declared before the show so that it is destroyed after it: the show is given only a pointer
    // and reads from the archive again on a rebuild.
    io::Archive archive;
    ASSERT_TRUE(archive.open(dir.file("data.vkz")));
    render::Warpper show(headlessOptions());
    show.setArchive(&archive);
    show.create("Vkplayer", 64, 48, 1.3333334f, kPlainModeWord);
    render::DeviceResources& resources = show.parts().resources();
    ASSERT_EQ(raisedText([&] { resources.addTexture("textures/packed.png"); }), test_support::kNothingRaised);
    // This reference is used again after releaseAll and rebuildAll, so both must work on the entry
    // in place.
    const TextureEntry& entry = resources.textures().entry(0);
    ASSERT_NE(entry.texture, nullptr);
    EXPECT_EQ(entry.texture->width(), 4u);
    EXPECT_EQ(entry.texture->height(), 2u);
    resources.releaseAll();
    ASSERT_EQ(raisedText([&] { resources.rebuildAll(); }), test_support::kNothingRaised);
    ASSERT_NE(entry.texture, nullptr);
    EXPECT_EQ(entry.texture->width(), 4u);
}
