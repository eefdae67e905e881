// The font's part of the device: the font object is made with the device and
// its vertex buffer and state blocks go through every reset. The text layer
// (glyph texture, layout, drawing) fills these in; until it does, the device
// has no font and these steps have nothing to release or rebuild.
#include "render/warpper.h"

namespace render {

void Warpper::createFont() {}

void Warpper::deleteFont() { releaseDeviceResources(); }

void Warpper::releaseFontResources() {}

void Warpper::rebuildFontResources() {}

}  // namespace render
