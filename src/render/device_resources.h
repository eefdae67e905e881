// The resources made on the device: the texture table, the mesh list and the
// one font. They go through a reset as a group: released before it, in the
// reverse order of their making, and rebuilt after it. The font's glyph
// texture is managed and survives resets; its text state (cursor, colour,
// scale) is kept.
#pragma once

#include <memory>
#include <optional>

#include "render/drawable_area.h"
#include "render/font_texture.h"
#include "render/mesh_list.h"
#include "render/text_renderer.h"
#include "render/texture_table.h"

namespace io {
class Archive;
}

namespace platform::gfx {
class Device;
}  // namespace platform::gfx

namespace render {

class DeviceResources {
public:
    // Text positions are fractions of the area. Textures missing on disk are
    // looked up in archive (null: the disk only). All three outlive the resources.
    DeviceResources(platform::gfx::Device& device, const DrawableArea& area, io::Archive* archive)
        : device_(device), area_(area), archive_(archive), meshes_(device) {}
    // Everything released and the font deleted, while the device is still there.
    ~DeviceResources();
    DeviceResources(const DeviceResources&) = delete;
    DeviceResources& operator=(const DeviceResources&) = delete;

    // The texture table.
    void addTexture(const char* name) { textures_.addTexture(name, device_, archive_); }
    int findTexture(const char* name) const { return textures_.findTexture(name); }
    bool textureHasAlpha(int id) const { return textures_.textureHasAlpha(id); }
    TextureTable& textures() { return textures_; }
    const TextureTable& textures() const { return textures_; }
    // The show's archive, which the scenes loaded onto the device read from too.
    io::Archive* archive() const { return archive_; }

    // The mesh list.
    std::unique_ptr<WarpperMesh> createMesh() { return meshes_.createMesh(); }
    MeshList& meshes() { return meshes_; }

    // The font, uploaded from the picture when one of the device's size is
    // given. A font that cannot be made is not reported: text then draws nothing.
    void createFont(std::optional<FontTextureImage> prepared);
    // Null before createFont.
    FontTexture* font() const { return font_.get(); }

    void releaseAll();
    void rebuildAll();

private:
    void deleteFont();

    platform::gfx::Device& device_;
    const DrawableArea& area_;
    io::Archive* archive_;
    TextureTable textures_;
    std::unique_ptr<FontTexture> font_;
    MeshList meshes_;
};

}  // namespace render
