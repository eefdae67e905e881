// Material: colours, a transparency setting, two switches and up to twelve
// texture maps as the modelling package exports them. The player draws with
// the base map (slot 1) on stage 0 and the reflection map (slot 9) on stage 1;
// the other slots are read, registered and loaded, but never drawn.
#pragma once

#include <cstdint>

#include "anim/vec4.h"
#include "io/chunk_reader.h"

namespace render {
class DeviceResources;
class RenderStates;
}

namespace scene {

inline constexpr int kMapSlots = 12;
inline constexpr int kBaseMapSlot = 1;
inline constexpr int kReflectionMapSlot = 9;

struct MaterialMap {
    std::int32_t textureId = 0;            // texture table id, -1 for none; set by prepare
    std::int32_t slot = -1;                // as read
    char fileName[io::kStringFieldSize] = {};  // image file name
    float amount = 1.0f;                   // strength of the map
};

struct Material {
    char name[io::kStringFieldSize] = {};
    std::int32_t reserved0 = 0;
    anim::Vec4 ambient{0, 0, 0, 1};
    anim::Vec4 diffuse{0, 0, 0, 1};
    anim::Vec4 specular{0, 0, 0, 0};  // kept, not used
    std::int32_t reserved1[2] = {};
    float transparency = 0;  // the blend mode applies above 0.001
    std::int32_t blendMode = 0;
    std::int32_t reserved2[3] = {};
    bool twoSided = false;
    bool wireframe = false;
    bool thirdSwitch = false;  // kept, not used
    MaterialMap maps[kMapSlots];

    // Reads one "Mtl " chunk, the material numbered materialNumber in the
    // list. A map slot outside 0 to 11 is rejected naming the material.
    void read(io::ChunkInput& input, std::int32_t materialNumber);
    // After the file is closed: the name in upper case, and every map's file
    // registered in the texture table (which loads it) and its id taken.
    void prepare(render::DeviceResources& resources);
    // Whether the base map's texture carries alpha (false without one).
    bool isTransparent(const render::DeviceResources& resources) const;
    // The device states of the material: textures, material colours, blend
    // mode, fill and culling.
    void apply(render::RenderStates& states) const;
};

}  // namespace scene
