// Decoding the real image files: size, texture format and hasAlpha for each kind,
// exact pixels against independent reference decodes, and clean failures for
// damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "image_test_files.h"
#include "platform/image/image.h"

using namespace platform::image;
using image_test::readImageFile;

namespace {

// An unreadable or empty file is reported here as a non-fatal failure and decoding is still tried:
// ASSERT macros need a void function, and this one returns a value. Callers therefore check the
// optional themselves before they use the picture.
std::optional<DecodedImage> decodeFile(const std::string& relative) {
    auto bytes = readImageFile(relative);
    EXPECT_FALSE(bytes.empty()) << relative;
    return decodeImage(bytes.data(), bytes.size());
}

// The reference dumps are JSON arrays of 8-bit r, g, b, a, rows top first.
std::vector<std::uint32_t> readReferenceRgba(const std::string& relative) {
    // A dump that cannot be opened leaves the text empty and yields no pixels. Nothing is reported
    // here, so the caller has to check the count.
    std::ifstream in(image_test::imagesDir() / relative);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Everything but digits turns into a space, so "[255, 0, 8, 0]" reads as four plain numbers.
    // This works only for whole, non-negative values, since a minus sign or a decimal point would
    // vanish. The cast matters because isdigit is undefined for negative char values.
    std::replace_if(text.begin(), text.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); }, ' ');
    std::istringstream numbers(text);
    std::vector<std::uint32_t> pixels;
    std::uint32_t r, g, b, a;
    // Numbers are taken four at a time. A last group with fewer than four is dropped, so a cut
    // dump shows up as too few pixels.
    while (numbers >> r >> g >> b >> a) {
        // The dump's r, g, b, a order is repacked as ARGB, the layout the decoder's pixels have:
        // 255, 0, 8, 0 becomes 0x00FF0008.
        pixels.push_back((a << 24) | (r << 16) | (g << 8) | b);
    }
    return pixels;
}

// Binary PPM (P6) or PGM (P5) as opaque ARGB.
Image readNetpbm(const std::string& relative) {
    auto bytes = readImageFile(relative);
    // Only the first 64 bytes are parsed as text, which must cover the magic, both sizes and the
    // maximum value. The min keeps the copy inside a shorter file.
    std::string header(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), 64));
    std::istringstream in(header);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    // After the last number the stream stands just behind its digits, and exactly one whitespace
    // byte separates them from the samples. For "P5\n2 2\n255\n" tellg gives 10 and the samples
    // start at 11. Skipping more whitespace would be wrong, as a sample byte can itself look like
    // a space or newline.
    std::size_t offset = std::size_t(in.tellg()) + 1;
    int components = magic == "P6" ? 3 : 1;
    Image image;
    image.width = width;
    image.height = height;
    for (int i = 0; i < width * height; ++i) {
        // Samples are one byte each and the rows follow each other without padding, so the pixel
        // number alone gives the position.
        const std::uint8_t* p = bytes.data() + offset + std::size_t(i) * components;
        // A grey sample is repeated in all three channels, which lets a grey picture be compared
        // with the same code as a colour one.
        std::uint32_t r = p[0], g = components == 3 ? p[1] : p[0], b = components == 3 ? p[2] : p[0];
        image.pixels.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
    }
    return image;
}

// The four channels are compared separately, alpha included, and the worst one counts: 0xFF102030
// against 0xFF122031 gives 2, from red. The casts to int come before the subtraction because an
// unsigned difference would wrap instead of going negative.
int largestChannelDifference(std::uint32_t a, std::uint32_t b) {
    int largest = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    }
    return largest;
}

// The largest channel difference between two pictures of equal size.
int largestDifference(const Image& a, const Image& b) {
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // 256 is more than two 8-bit channels can differ by, so pictures with different pixel counts
    // fail whatever the tolerance. Leaving early also keeps the loop from indexing past the
    // shorter one.
    if (a.pixels.size() != b.pixels.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        largest = std::max(largest, largestChannelDifference(a.pixels[i], b.pixels[i]));
    }
    return largest;
}

// One row of a table of expected results. A width of 0 means that the size is not listed; the
// table's own loop has to handle such a row, because expectDecodes would compare the 0 literally.
struct FileCase {
    const char* file;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t format;
};

// A failed ASSERT leaves only this helper, not the test that called it, so a loop over many files
// carries on and reports each bad one under its own trace.
void expectDecodes(const FileCase& c) {
    SCOPED_TRACE(c.file);
    auto decoded = decodeFile(c.file);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->image.width, c.width);
    EXPECT_EQ(decoded->image.height, c.height);
    EXPECT_EQ(decoded->format, c.format);
    EXPECT_EQ(decoded->image.pixels.size(), std::size_t(c.width) * c.height);
}

// The PngSuite name code: colour type from the two characters after the
// interlace letter; transparency from the tRNS chunk these files carry.
std::uint32_t pngSuiteFormat(const std::string& name) {
    // Entries are name beginnings without the extension. An image of colour type 0g, 2c or 3p that
    // is not listed here is expected to be opaque, so a new file with a tRNS chunk needs an entry.
    static const char* const withTransparency[] = {"tbbn0g04", "tbbn2c16", "tbbn3p08", "tbgn2c16", "tbgn3p08", "tbrn2c08",
                                                   "tbwn0g16", "tbwn3p08", "tbyn3p08", "tm3n3p02", "tp1n3p08"};
    // rfind with start position 0 can match only at the very beginning, which makes it a prefix
    // test: "tbbn3p08.png" matches "tbbn3p08".
    bool transparent = std::any_of(std::begin(withTransparency), std::end(withTransparency),
                                   [&](const char* n) { return name.rfind(n, 0) == 0; });
    // Characters 4 and 5 hold the colour type: "basn2c08.png" gives "2c" and "tbbn0g04.png" gives
    // "0g". The bit depth after them is ignored, since it does not change the expected format.
    std::string type = name.substr(4, 2);
    if (type == "0g") return transparent ? kFormatA8L8 : kFormatL8;
    if (type == "4a") return kFormatA8L8;
    if (type == "6a") return kFormatA8R8G8B8;
    return transparent ? kFormatA8R8G8B8 : kFormatX8R8G8B8;  // 2c and 3p
}

}  // namespace

// The directory itself is the list of cases, so the expected size and format have to be worked out
// from each name. Files beginning with x are the damaged ones and are left to
// DamagedFilesFailCleanly.
TEST(ImageDecode, EveryPngSuiteImageHasItsSizeAndFormat) {
    SKIP_WITHOUT_IMAGES();
    int decodedCount = 0;
    for (const auto& entry : std::filesystem::directory_iterator(image_test::imagesDir() / "pngsuite")) {
        std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".png" || name[0] == 'x') continue;
        // Size tests are sNN: NN x NN; the pixel-dimension tests cdf, cdh, cds are
        // 8 x 32, 32 x 8 and 8 x 8; everything else is 32 x 32.
        std::uint32_t width = 32, height = 32;
        // "s09n3p02.png" gives 9 x 9; stoi reads base ten, so the leading zero does no harm.
        if (name[0] == 's') width = height = std::uint32_t(std::stoi(name.substr(1, 2)));
        if (name.rfind("cdf", 0) == 0) width = 8;
        if (name.rfind("cdh", 0) == 0) height = 8;
        if (name.rfind("cds", 0) == 0) width = height = 8;
        // The joined name is a temporary that lives until the end of this full expression, so the
        // pointer inside the FileCase stays valid for the whole call. Storing the case for later
        // use would leave it dangling.
        expectDecodes({("pngsuite/" + name).c_str(), width, height, pngSuiteFormat(name)});
        ++decodedCount;
    }
    // Without a fixed count, a directory with missing images would pass unnoticed. The number has
    // to follow when images are added or removed.
    EXPECT_EQ(decodedCount, 161);
}

// PNG is lossless, so the comparison is exact. The cases cover palette, grey and RGB images, two
// of them with alpha from a tRNS chunk, as well as grey and RGB with an alpha channel.
TEST(ImageDecode, PngSuitePixelsMatchTheReferenceDumps) {
    SKIP_WITHOUT_IMAGES();
    for (const char* name : {"basn6a08", "basi6a08", "basn2c08", "basn3p08", "tbbn3p08", "tm3n3p02", "basn0g08", "basn4a08"}) {
        SCOPED_TRACE(name);
        auto decoded = decodeFile(std::string("pngsuite/") + name + ".png");
        ASSERT_TRUE(decoded.has_value());
        auto reference = readReferenceRgba(std::string("pngsuite/reference-rgba-json/") + name + ".json");
        // This also catches a dump that was not found, which reads as zero pixels. The count is
        // fixed, so an image added to the list must be 32 x 32.
        ASSERT_EQ(reference.size(), 32u * 32u);
        // Formats without alpha deliver opaque pixels whatever the file held.
        EXPECT_EQ(decoded->image.pixels, reference);
    }
}

// Hand-written values that depend on no reference file. The last case has alpha 0 but red 255 and
// blue 8: the colour under a fully transparent pixel must survive, neither cleared nor multiplied
// by alpha.
TEST(ImageDecode, KnownPngSuitePixels) {
    SKIP_WITHOUT_IMAGES();
    struct PixelCase {
        const char* file;
        std::uint32_t x, y;
        std::uint32_t argb;
    };
    const PixelCase cases[] = {
        {"pngsuite/basn2c08.png", 0, 0, 0xFFFFFFFFu},  // the RGB gradient starts white
        {"pngsuite/basn0g16.png", 0, 0, 0xFF000000u},  // 16-bit grey keeps its top byte
        {"pngsuite/basn0g01.png", 0, 0, 0xFFFFFFFFu},  // 1-bit grey widened to 8
        {"pngsuite/basn6a08.png", 0, 0, 0x00FF0008u},  // alpha kept from RGBA
    };
    for (const PixelCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto decoded = decodeFile(c.file);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->image.at(c.x, c.y), c.argb);
    }
}

TEST(ImageDecode, TransparencyChunksBecomeAlpha) {
    SKIP_WITHOUT_IMAGES();
    // Palette, grey and RGB images with a tRNS chunk: some pixels fully transparent,
    // others opaque.
    for (const char* file : {"pngsuite/tbbn3p08.png", "pngsuite/tbbn0g04.png", "pngsuite/tbrn2c08.png", "pngsuite/tp1n3p08.png"}) {
        SCOPED_TRACE(file);
        auto decoded = decodeFile(file);
        ASSERT_TRUE(decoded.has_value());
        // Counts the pixels whose alpha is exactly the given value; partly transparent ones fall
        // in neither of the two counts below.
        auto count = [&](std::uint32_t alpha) {
            return std::count_if(decoded->image.pixels.begin(), decoded->image.pixels.end(),
                                 [&](std::uint32_t p) { return (p >> 24) == alpha; });
        };
        // Both ends are required. A decoder that ignored the chunk would leave no pixel at 0, and
        // one that made everything transparent would leave none at 255.
        EXPECT_GT(count(0), 0);
        EXPECT_GT(count(255), 0);
    }
}

// The basn and basi files of a pair hold the same picture, stored plainly and interlaced, so
// either decode serves as the reference for the other. An error common to both would not show
// here.
TEST(ImageDecode, InterlacedImagesDecodeLikeTheirPlainTwins) {
    SKIP_WITHOUT_IMAGES();
    for (const char* kind : {"0g01", "0g16", "2c08", "3p01", "3p04", "4a16", "6a16"}) {
        SCOPED_TRACE(kind);
        auto plain = decodeFile(std::string("pngsuite/basn") + kind + ".png");
        auto interlaced = decodeFile(std::string("pngsuite/basi") + kind + ".png");
        ASSERT_TRUE(plain && interlaced);
        EXPECT_EQ(plain->image.pixels, interlaced->image.pixels);
    }
    // Odd sizes, where some of the seven interlace passes are empty.
    for (const char* name : {"s01%c3p01", "s05%c3p02", "s09%c3p02", "s33%c3p04", "s40%c3p04"}) {
        // The listed names are printf formats: "s01%c3p01" becomes "s01n3p01" and "s01i3p01".
        // Eight characters and the terminator fit well within 16, but a longer name would be cut
        // silently.
        char plainName[16], interlacedName[16];
        std::snprintf(plainName, sizeof plainName, name, 'n');
        std::snprintf(interlacedName, sizeof interlacedName, name, 'i');
        auto plain = decodeFile(std::string("pngsuite/") + plainName + ".png");
        auto interlaced = decodeFile(std::string("pngsuite/") + interlacedName + ".png");
        ASSERT_TRUE(plain && interlaced) << plainName;
        EXPECT_EQ(plain->image.pixels, interlaced->image.pixels) << plainName;
    }
}

// Only size and format are checked here, not pixels. Palette and 16-bit BMPs are expected as
// X8R8G8B8, and grey JPEG and TGA files as L8, so the format describes the decoded picture rather
// than the storage in the file.
TEST(ImageDecode, OtherFormatsHaveTheirSizeAndFormat) {
    SKIP_WITHOUT_IMAGES();
    const FileCase cases[] = {
        {"jpeg/ljt_testorig.jpg", 227, 149, kFormatX8R8G8B8},
        {"jpeg/ljt_testorig_progressive_jpegtran.jpg", 227, 149, kFormatX8R8G8B8},
        {"jpeg/ljt_testorig_422_restart_cjpeg.jpg", 227, 149, kFormatX8R8G8B8},
        {"jpeg/ljt_testimgari.jpg", 227, 149, kFormatX8R8G8B8},
        {"jpeg/pillow_hopper.jpg", 128, 128, kFormatX8R8G8B8},
        {"jpeg/pillow_hopper_gray.jpg", 128, 128, kFormatL8},
        {"jpeg/pillow_pil_sample_cmyk.jpg", 100, 100, kFormatX8R8G8B8},
        {"jpeg/pillow_pil_sample_rgb.jpg", 100, 100, kFormatX8R8G8B8},
        {"jpeg/pillow_flower.jpg", 480, 360, kFormatX8R8G8B8},
        {"jpeg/pillow_hopper_orientation_6.jpg", 128, 128, kFormatX8R8G8B8},
        {"jpeg/pillow_junk_jpeg_header.jpg", 0, 0, kFormatX8R8G8B8},
        {"jpeg/assimp_jeep1_progressive.jpg", 512, 512, kFormatX8R8G8B8},
        {"bmp/bmpsuite_rgb24.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/bmpsuite_rgb32.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/bmpsuite_rgb32bf.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/bmpsuite_rgba32.bmp", 127, 64, kFormatA8R8G8B8},
        {"bmp/bmpsuite_pal8.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/bmpsuite_pal8topdown.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/bmpsuite_pal8rle.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/bmpsuite_rgb16-565.bmp", 127, 64, kFormatX8R8G8B8},
        {"bmp/ljt_shira_bird8.bmp", 192, 144, kFormatX8R8G8B8},
        {"tga/200x32_rgb_bl_raw.tga", 200, 32, kFormatX8R8G8B8},
        {"tga/200x32_rgb_tl_rle.tga", 200, 32, kFormatX8R8G8B8},
        {"tga/200x32_rgba_bl_rle.tga", 200, 32, kFormatA8R8G8B8},
        {"tga/200x32_l_tl_raw.tga", 200, 32, kFormatL8},
        {"tga/200x32_la_bl_rle.tga", 200, 32, kFormatA8L8},
        {"tga/200x32_p_bl_raw.tga", 200, 32, kFormatX8R8G8B8},
        {"tga/1x1_l_bl_rle.tga", 1, 1, kFormatL8},
        {"tga/pillow_rgb32rle.tga", 199, 199, kFormatA8R8G8B8},
        {"tga/pillow_tga_id_field.tga", 100, 100, kFormatX8R8G8B8},
    };
    for (FileCase c : cases) {
        if (c.width == 0) {  // size not listed: only the format and success are checked
            auto decoded = decodeFile(c.file);
            // Unlike a failure inside expectDecodes, this one ends the whole test, because it
            // stands in the test body.
            ASSERT_TRUE(decoded.has_value()) << c.file;
            EXPECT_EQ(decoded->format, c.format) << c.file;
            continue;
        }
        expectDecodes(c);
    }
}

// Correct JPEG decoders may round differently in the inverse transform and the colour conversion,
// so a few steps per channel are allowed. The baseline and progressive files share one reference
// because they hold the same picture. Alpha takes part in the comparison, so the decoded pixels
// must be opaque like those of readNetpbm.
TEST(ImageDecode, JpegPixelsMatchTheReferenceDecodes) {
    SKIP_WITHOUT_IMAGES();
    struct JpegCase {
        const char* file;
        const char* reference;
        int tolerance;
    };
    const JpegCase cases[] = {
        {"jpeg/ljt_testorig.jpg", "jpeg/reference-decodes/ljt_testorig.djpeg.ppm", 2},
        {"jpeg/ljt_testorig_progressive_jpegtran.jpg", "jpeg/reference-decodes/ljt_testorig.djpeg.ppm", 2},
        {"jpeg/pillow_hopper_gray.jpg", "jpeg/reference-decodes/pillow_hopper_gray.djpeg.pgm", 2},
        {"jpeg/pillow_pil_sample_cmyk.jpg", "jpeg/reference-decodes/pillow_pil_sample_cmyk.djpeg.ppm", 3},
    };
    for (const JpegCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto decoded = decodeFile(c.file);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_LE(largestDifference(decoded->image, readNetpbm(c.reference)), c.tolerance);
    }
}

// Files that store one picture in different ways share a reference: bottom-up or top-down, raw or
// run-length coded. Rows read in the wrong order therefore show as a difference. Only the palette
// BMPs are allowed one step per channel.
TEST(ImageDecode, BmpAndTgaPixelsMatchTheirReferencePictures) {
    SKIP_WITHOUT_IMAGES();
    struct PictureCase {
        const char* file;
        const char* reference;
        int tolerance;
    };
    std::vector<PictureCase> cases = {
        {"bmp/bmpsuite_rgb24.bmp", "bmp/bmpsuite_rgb24.reference.png", 0},
        {"bmp/bmpsuite_rgb32.bmp", "bmp/bmpsuite_rgb24.reference.png", 0},
        {"bmp/bmpsuite_rgb32bf.bmp", "bmp/bmpsuite_rgb24.reference.png", 0},
        {"bmp/bmpsuite_pal8.bmp", "bmp/bmpsuite_pal8.reference.png", 1},
        {"bmp/bmpsuite_pal8topdown.bmp", "bmp/bmpsuite_pal8.reference.png", 1},
        {"bmp/bmpsuite_pal8rle.bmp", "bmp/bmpsuite_pal8.reference.png", 1},
        {"tga/1x1_l_bl_raw.tga", "tga/1x1_l.png", 0},
        {"tga/1x1_l_tl_rle.tga", "tga/1x1_l.png", 0},
    };
    // Five pixel kinds times four storage variants add 20 cases to the 8 above. The four variants
    // of a kind are all compared with the same PNG, for example tga/200x32_la.png.
    for (const char* mode : {"rgb", "rgba", "l", "la", "p"}) {
        for (const char* variant : {"bl_raw", "bl_rle", "tl_raw", "tl_rle"}) {
            static std::vector<std::string> names;  // keeps the built names alive for the table
            names.push_back(std::string("tga/200x32_") + mode + "_" + variant + ".tga");
            names.push_back(std::string("tga/200x32_") + mode + ".png");
            cases.push_back({names[names.size() - 2].c_str(), names.back().c_str(), 0});
        }
    }
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto decoded = decodeFile(c.file);
        // The reference PNG goes through the same decoder as the file under test, so this
        // comparison relies on the PNG path, which PngSuitePixelsMatchTheReferenceDumps checks
        // against outside data.
        auto reference = decodeFile(c.reference);
        ASSERT_TRUE(decoded && reference);
        EXPECT_LE(largestDifference(decoded->image, reference->image), c.tolerance);
    }
}

TEST(ImageDecode, BmpWithAlphaKeepsItsAlpha) {
    SKIP_WITHOUT_IMAGES();
    auto decoded = decodeFile("bmp/bmpsuite_rgba32.bmp");
    ASSERT_TRUE(decoded.has_value());
    // The starting values are the opposite ends of the range, so that the first pixel replaces
    // them. With no pixels at all they would stay as they are and both checks would fail.
    std::uint32_t lowest = 0xFF, highest = 0;
    for (std::uint32_t p : decoded->image.pixels) {
        lowest = std::min(lowest, p >> 24);
        highest = std::max(highest, p >> 24);
    }
    EXPECT_EQ(lowest, 0u);
    EXPECT_EQ(highest, 255u);
}

// The list mixes broken headers, bad checksums and cut data with one file that is no image. Each
// must give an empty optional instead of a partly filled picture.
TEST(ImageDecode, DamagedFilesFailCleanly) {
    SKIP_WITHOUT_IMAGES();
    const char* const damaged[] = {
        "pngsuite/xs1n0g01.png", "pngsuite/xs2n0g01.png", "pngsuite/xs4n0g01.png", "pngsuite/xs7n0g01.png",
        "pngsuite/xcrn0g04.png", "pngsuite/xlfn0g04.png", "pngsuite/xhdn0g08.png", "pngsuite/xcsn0g01.png",
        "pngsuite/xc1n0g08.png", "pngsuite/xc9n2c08.png", "pngsuite/xd0n2c08.png", "pngsuite/xd3n2c08.png",
        "pngsuite/xd9n2c08.png", "pngsuite/xdtn0g01.png",
        "png-corrupt/libpng_badcrc.png", "png-corrupt/libpng_badadler.png", "png-corrupt/libpng_huge_IDAT.png",
        "png-corrupt/pillow_broken.png", "png-corrupt/pillow_broken_data_stream.png",
        "png-corrupt/truncated_mid_IDAT_basn6a08.png",
        "jpeg/ljt_monkey12.jpg", "jpeg/pillow_truncated_jpeg.jpg",
        "bmp/bmpsuite_shortfile.bmp",
        "tga/pillow_cross_scan_line_truncated.tga",
        "jpeg/README.ijg",  // not an image at all
    };
    for (const char* file : damaged) {
        // A missing file cannot pass as a clean failure, because decodeFile reports empty input
        // itself.
        EXPECT_FALSE(decodeFile(file).has_value()) << file;
    }
}

// Only the closing chunk is gone and the image data is complete, so the result must equal the
// whole file's exactly. This is the counterpart to the file cut inside IDAT, which has to fail.
TEST(ImageDecode, PngWithoutEndChunkStillDecodesWholly) {
    SKIP_WITHOUT_IMAGES();
    auto cut = decodeFile("png-corrupt/truncated_no_IEND_basn6a08.png");
    auto whole = decodeFile("pngsuite/basn6a08.png");
    ASSERT_TRUE(cut && whole);
    EXPECT_EQ(cut->image.pixels, whole->image.pixels);
}

TEST(ImageDecode, EveryPrefixOfAFileFailsOrDecodesWhole) {
    SKIP_WITHOUT_IMAGES();
    for (const char* file : {"pngsuite/basn3p08.png", "jpeg/pillow_hopper.jpg", "bmp/bmpsuite_pal8rle.bmp",
                             "tga/200x32_rgba_tl_rle.tga", "bmp/bmpsuite_rgb24.bmp"}) {
        auto bytes = readImageFile(file);
        auto whole = decodeImage(bytes.data(), bytes.size());
        ASSERT_TRUE(whole.has_value()) << file;
        // Short lengths, where the headers lie, are all tried up to 16; after that the step grows
        // with the length, to 11 bytes at 160, which keeps the number of decodes small. The full
        // length is never reached, so each input really is cut.
        for (std::size_t length = 0; length < bytes.size(); length += 1 + length / 16) {
            auto prefix = decodeImage(bytes.data(), length);
            // Success is allowed, since a cut may remove only bytes the picture does not need.
            // What must not happen is a picture with its lost part filled in.
            if (prefix) {
                EXPECT_EQ(prefix->image.pixels, whole->image.pixels) << file << " cut at " << length;
            }
        }
    }
}

// This test needs no image files, so it has no skip and runs everywhere. The four bytes are the
// start of a PNG signature, which takes eight, so the input looks right but ends too early. The
// last call passes a valid pointer with length 0.
TEST(ImageDecode, EmptyAndTinyInputsFail) {
    const std::uint8_t bytes[] = {0x89, 'P', 'N', 'G'};
    EXPECT_FALSE(decodeImage(nullptr, 0).has_value());
    EXPECT_FALSE(decodeImage(bytes, sizeof bytes).has_value());
    EXPECT_FALSE(decodeTexture(bytes, 0).has_value());
}

// The level counts include the full size: 32 x 32 has 6, and 127 x 64 goes through widths 127, 63,
// 31, 15, 7, 3, 1 for 7. Grey images with alpha expect hasAlpha to be false although their format
// is A8L8.
TEST(ImageDecode, TexturesCarryAlphaFlagAndFullMipChain) {
    SKIP_WITHOUT_IMAGES();
    struct TextureCase {
        const char* file;
        bool hasAlpha;
        std::size_t levels;
    };
    const TextureCase cases[] = {
        {"pngsuite/basn6a08.png", true, 6},         {"pngsuite/tbbn3p08.png", true, 6},
        {"pngsuite/basn4a08.png", false, 6},        {"pngsuite/basn0g08.png", false, 6},
        {"jpeg/ljt_testorig.jpg", false, 8},        {"bmp/bmpsuite_rgba32.bmp", true, 7},
        {"tga/200x32_rgba_tl_raw.tga", true, 8},    {"tga/200x32_la_tl_raw.tga", false, 8},
    };
    for (const TextureCase& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = readImageFile(c.file);
        auto texture = decodeTexture(bytes.data(), bytes.size());
        ASSERT_TRUE(texture.has_value());
        EXPECT_EQ(texture->hasAlpha, c.hasAlpha);
        ASSERT_EQ(texture->levels.size(), c.levels);
        EXPECT_EQ(texture->levels.back().width, 1u);
        EXPECT_EQ(texture->levels.back().height, 1u);
        // Level 1 pixel (0, 0) is the rounded average of level 0's top-left 2 x 2 block.
        const Image& top = texture->levels[0];
        for (int shift = 0; shift < 32; shift += 8) {
            std::uint32_t sum = 0;
            for (std::uint32_t p : {top.at(0, 0), top.at(1, 0), top.at(0, 1), top.at(1, 1)}) sum += (p >> shift) & 0xFF;
            // Integer form of sum / 4 rounded half up: a sum of 550 gives (1100 + 4) / 8 = 138,
            // where the exact average is 137.5. Each channel is summed on its own, so no carry
            // reaches its neighbour.
            EXPECT_EQ((texture->levels[1].at(0, 0) >> shift) & 0xFF, (sum * 2 + 4) / 8) << shift;
        }
    }
}

TEST(ImageDecode, DamagedBytesNeverCrashOrMisreportTheSize) {
    SKIP_WITHOUT_IMAGES();
    // Each file with one byte at a time overwritten, at positions spread over the
    // headers and the data: the decoder either fails or hands back a whole picture.
    for (const char* file : {"pngsuite/basn6a08.png", "pngsuite/basi3p02.png", "jpeg/ljt_testorig_progressive_jpegtran.jpg",
                             "jpeg/pillow_hopper_gray.jpg", "bmp/bmpsuite_pal8rle.bmp", "bmp/bmpsuite_rgb16-565.bmp",
                             "tga/200x32_p_bl_rle.tga", "tga/200x32_la_tl_rle.tga"}) {
        const auto original = readImageFile(file);
        // An empty file would make the loop below run zero times and the test pass without
        // checking anything.
        ASSERT_FALSE(original.empty()) << file;
        // The first 64 positions are all hit, as headers are dense with sizes and offsets. Beyond
        // them the step is 1 + size / 97, so a file of 970 bytes is hit every 11 bytes and a large
        // one costs at most about 97 more positions.
        for (std::size_t at = 0; at < original.size(); at += (at < 64 ? 1 : 1 + original.size() / 97)) {
            // 0x00 and 0xFF push a field to its extremes, but may equal the byte already there.
            // The XOR always changes it, by flipping every second bit.
            for (std::uint8_t value : {std::uint8_t(0x00), std::uint8_t(0xFF), std::uint8_t(original[at] ^ 0x55)}) {
                // A fresh copy for each value keeps the damage to a single byte.
                auto bytes = original;
                bytes[at] = value;
                auto decoded = decodeImage(bytes.data(), bytes.size());
                if (decoded) {
                    // Only consistency can be checked, since a changed byte may legally give
                    // another picture or size. The width is widened first so that the product of
                    // two large 32-bit sizes does not wrap.
                    ASSERT_EQ(decoded->image.pixels.size(), std::size_t(decoded->image.width) * decoded->image.height)
                        << file << " byte " << at;
                    ASSERT_NE(decoded->format, std::uint32_t(kFormatUnknown));
                }
            }
        }
    }
}
