#include "render/device_resources.h"

namespace render {

DeviceResources::~DeviceResources() { deleteFont(); }

// A text the picture raised is raised here, where drawing it would have raised it.
void DeviceResources::createFont(std::optional<FontTextureImage> prepared) {
    font_ = std::make_unique<FontTexture>(device_, area_, kShowFontFace, kShowFontHeight, 0);
    font_->buildTexture(std::move(prepared));
}

// Everything else is released first, while the device is still there.
void DeviceResources::deleteFont() {
    releaseAll();
    if (!font_) return;
    font_->releaseTexture();
    font_.reset();
}

void DeviceResources::releaseAll() {
    textures_.releaseAll();
    if (font_) font_->releaseBuffers();
    meshes_.releaseAll();
}

// A font buffer that cannot be made leaves text without a buffer: it draws nothing.
void DeviceResources::rebuildAll() {
    textures_.loadAll(device_, archive_);
    if (font_) font_->createBuffers();
    meshes_.rebuildAll();
}

}  // namespace render
