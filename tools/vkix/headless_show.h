// The show vkix loads scenes on to check them as the player would: the real
// device, off-screen and mute, small. Textures are read, decoded and made on
// it, meshes welded and uploaded when drawn, targets and bones checked.
#pragma once

#include <memory>

#include "render/warpper.h"

namespace vkix {

// Raises the player's own message when no device can be made.
std::unique_ptr<render::Warpper> openHeadlessShow();

}  // namespace vkix
