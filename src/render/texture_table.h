// The device's texture table: textures shared by file name. A texture id is an
// index into the table (-1 for none); names are compared without regard to
// letter case, and an entry keeps the name in the case it was first registered
// in. Entries are never removed while the program runs: the device releases
// their textures before a reset and loads them again after it.
#pragma once

#include <cstdint>
#include <memory>

#include "base/grow_array.h"
#include "platform/gfx/texture.h"

namespace io {
class Archive;
}

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

inline constexpr int kNoTexture = -1;

// One file name's texture.
struct TextureEntry {
    static constexpr int kFileNameSize = 259;  // bytes of fileName, its zero included

    bool hasAlpha = false;                    // the loaded texture's format carries alpha
    char fileName[kFileNameSize] = {};        // as first registered; longer names are cut
    std::unique_ptr<platform::gfx::Texture> texture;  // null when not loaded
    std::int32_t references = 0;              // registrations of this name

    // fileName empty, no texture, references 0 (a fresh slot of the table).
    void clear();
    // references + 1, then load.
    void addReference(platform::gfx::Device& device, io::Archive* archive);
    // Reads the image (disk, then archive; null: the disk only) and makes its
    // mipmapped texture on the device. Nothing to do when loaded, when the
    // name is empty or when nothing refers to the entry. Raises "Archivo '%s'
    // no encontrado!" or "Error intentando leer la textura '%s'.".
    void load(platform::gfx::Device& device, io::Archive* archive);
    // Releases the texture; references stay.
    void release();
};

class TextureTable {
public:
    TextureTable() = default;
    ~TextureTable();
    TextureTable(const TextureTable&) = delete;
    TextureTable& operator=(const TextureTable&) = delete;

    // Registers a use of the name: a reference to the entry of that name, or a new
    // entry at the end; the entry loads when not loaded (its image looked up
    // in archive when not on disk). Null or empty: nothing.
    void addTexture(const char* name, platform::gfx::Device& device, io::Archive* archive);
    // The id of the first entry of that name, -1 for a null or empty name or none.
    int findTexture(const char* name) const;
    // The entry's hasAlpha; false for an id outside the table.
    bool textureHasAlpha(int id) const;

    bool validId(int id) const { return id >= 0 && id < textureCount; }
    // The entry of a valid id.
    TextureEntry& entry(int id) { return textures.at(id); }
    const TextureEntry& entry(int id) const { return textures.at(id); }
    int count() const { return textureCount; }

    // Releases every texture, last entry first (before a reset and at shutdown).
    void releaseAll();
    // Loads every entry again, first to last; entries without references stay unloaded.
    void loadAll(platform::gfx::Device& device, io::Archive* archive);

private:
    base::GrowArray<TextureEntry> textures;  // an entry's index is its texture id
    std::int32_t textureCount = 0;            // entries in use
};

}  // namespace render
