/*
 * Keeps one shared texture per file name: registering a name finds or appends its entry, counts
 * the use and loads the image at once if it is not loaded. Loading reads the file, decodes it into
 * mip levels and copies each level into a managed device texture, raising an error if decoding or
 * texture creation fails. Releasing drops only the textures, so names, counts and ids stay valid
 * for a later reload.
 */
#include "render/texture_table.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/error.h"
#include "io/whole_file.h"
#include "platform/gfx/device.h"
#include "platform/gfx/texture.h"
#include "platform/image/image.h"
#include "render/render_messages.h"

namespace render {

namespace gfx = platform::gfx;
namespace image = platform::image;

namespace {

// Compares a stored name with a name as given, which is matched in the cut
// form it was stored in when it is longer than the field.
bool sameNameIgnoringCase(const char* stored, const char* name) {
    // Covers the 258 characters a stored name can hold, so two longer names that differ only after
    // those share one entry.
    for (int i = 0; i < TextureEntry::kFileNameSize - 1; ++i) {
        // The cast matters because tolower is undefined for negative char values, which accented
        // letters can give.
        const int a = std::tolower(static_cast<unsigned char>(stored[i]));
        const int b = std::tolower(static_cast<unsigned char>(name[i]));
        if (a != b) return false;
        // Both strings end here; had only one ended, the mismatch above would already have
        // returned, so neither is read past its zero.
        if (a == '\0') return true;
    }
    return true;
}

// Each level's ARGB pixels converted into the texture's own format.
bool fillLevels(gfx::Texture& texture, const image::DecodedTexture& decoded) {
    for (std::uint32_t level = 0; level < decoded.levels.size(); ++level) {
        const image::Image& pixels = decoded.levels[level];
        gfx::LockedRect locked;
        if (gfx::failed(texture.lockRect(level, locked))) return false;
        const image::SurfaceView source{const_cast<std::uint32_t*>(pixels.pixels.data()), pixels.width, pixels.height,
                                        pixels.width * 4, image::kFormatA8R8G8B8};
        // The source rows are packed (64 pixels take 256 bytes), but the locked rows follow the
        // device's pitch, which may be wider.
        const image::SurfaceView target{locked.bits, pixels.width, pixels.height,
                                        static_cast<std::uint32_t>(locked.pitch), decoded.format};
        const bool copied = image::copySurfaceBoxFiltered(source, target);
        // Unlocked before the result is tested, so a failed copy does not leave the level locked.
        texture.unlockRect(level);
        if (!copied) return false;
    }
    return true;
}

// The image's size and format, its full mip chain, the managed pool.
std::unique_ptr<gfx::Texture> makeTexture(gfx::Device& device, const image::DecodedTexture& decoded) {
    // Needs at least one level, which load checks first.
    const image::Image& top = decoded.levels.front();
    std::unique_ptr<gfx::Texture> texture =
        device.createTexture(top.width, top.height, static_cast<std::uint32_t>(decoded.levels.size()), 0,
                             static_cast<gfx::Format>(decoded.format), gfx::Pool::Managed);
    // The level counts must match because fillLevels locks the texture by the decoded image's
    // level index.
    if (!texture || texture->levelCount() != decoded.levels.size() || !fillLevels(*texture, decoded)) return nullptr;
    return texture;
}

}  // namespace

// --- one entry ---------------------------------------------------------------------

void TextureEntry::clear() {
    fileName[0] = '\0';
    texture = nullptr;
    references = 0;
}

void TextureEntry::addReference(gfx::Device& device, io::Archive* archive) {
    // Counted first, since load does nothing while references is zero.
    ++references;
    load(device, archive);
}

void TextureEntry::load(gfx::Device& device, io::Archive* archive) {
    if (texture != nullptr || fileName[0] == '\0' || references <= 0) return;
    const io::WholeFile file = io::readWholeFile(fileName, archive);
    const std::optional<image::DecodedTexture> decoded = image::decodeTexture(file.bytes(), file.size());
    // The code below dereferences decoded, so it relies on raiseError not returning.
    if (!decoded || decoded->levels.empty()) base::raiseError(kTextureReadMessage, fileName);
    hasAlpha = image::formatHasAlpha(decoded->format);
    texture = makeTexture(device, *decoded);
    if (texture == nullptr) base::raiseError(kTextureReadMessage, fileName);
}

void TextureEntry::release() {
    texture.reset();
}

// --- the table -----------------------------------------------------------------------

TextureTable::~TextureTable() { releaseAll(); }

void TextureTable::addTexture(const char* name, gfx::Device& device, io::Archive* archive) {
    if (name == nullptr || name[0] == '\0') return;
    const int found = findTexture(name);
    if (found >= 0) {
        textures.at(found).addReference(device, archive);
        return;
    }
    // The slot one past the last used entry; its index becomes the new id.
    TextureEntry& entry = textures[textureCount];
    entry.clear();
    std::strncpy(entry.fileName, name, TextureEntry::kFileNameSize - 1);  // a longer name is cut
    entry.fileName[TextureEntry::kFileNameSize - 1] = '\0';
    entry.addReference(device, archive);
    // Counted only after loading, so a load that leaves by an exception does not register the
    // name.
    ++textureCount;
}

int TextureTable::findTexture(const char* name) const {
    if (name == nullptr || name[0] == '\0') return kNoTexture;
    for (int i = 0; i < textureCount; ++i)
        if (sameNameIgnoringCase(textures.at(i).fileName, name)) return i;
    return kNoTexture;
}

bool TextureTable::textureHasAlpha(int id) const { return validId(id) && textures.at(id).hasAlpha; }

void TextureTable::releaseAll() {
    // Entries without a texture are harmless here, so a second call, as from the destructor, does
    // nothing more.
    for (int i = textureCount - 1; i >= 0; --i) textures.at(i).release();
}

void TextureTable::loadAll(gfx::Device& device, io::Archive* archive) {
    for (int i = 0; i < textureCount; ++i) textures.at(i).load(device, archive);
}

}  // namespace render
