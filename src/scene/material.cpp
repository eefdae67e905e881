/*
 * Carries a material from its chunk in the scene file to the device states used for drawing. read
 * fills the record, prepare then turns the map file names into texture ids, and both isTransparent
 * and apply rely on those ids, so prepare has to run before either. The base map decides the
 * transparency answer and whether the material's own colours are used.
 */
#include "scene/material.h"

#include <cctype>

#include "base/error.h"
#include "render/device_resources.h"
#include "render/render_states.h"
#include "scene/scene_messages.h"

namespace scene {
namespace {

anim::Vec4 readColor(io::ChunkInput& input, float alpha) {
    const float r = io::readFloat(input), g = io::readFloat(input), b = io::readFloat(input);
    return {r, g, b, alpha};
}

// A 4-byte switch of which only the lowest byte counts.
bool readSwitch(io::ChunkInput& input) { return (io::readInt32(input) & 0xFF) != 0; }

}  // namespace

// name, reserved, ambient, diffuse, specular, 2 reserved, transparency, blend
// mode, 3 reserved, two-sided, wireframe, third switch, M maps (slot, file, amount)
void Material::read(io::ChunkInput& input, std::int32_t materialNumber) {
    const io::ChunkEnd end = io::openChunk(input, io::chunkId("Mtl "));
    // The name is not known yet, so the field is labelled by the material's number; the map fields
    // below are labelled by name.
    io::readString(input, name, base::formatText("nombre del material %d", materialNumber).c_str());
    reserved0 = io::readInt32(input);
    ambient = readColor(input, 1);
    diffuse = readColor(input, 1);
    specular = readColor(input, 0);
    for (std::int32_t& value : reserved1) value = io::readInt32(input);
    transparency = io::readFloat(input);
    blendMode = io::readInt32(input);
    for (std::int32_t& value : reserved2) value = io::readInt32(input);
    twoSided = readSwitch(input);
    wireframe = readSwitch(input);
    thirdSwitch = readSwitch(input);
    const std::int32_t mapCount = io::readInt32(input);
    for (std::int32_t i = 0; i < mapCount; ++i) {
        const std::int32_t slot = io::readInt32(input);
        // Checked before the slot indexes maps. A slot that occurs twice keeps the later map.
        if (slot < 0 || slot >= kMapSlots) base::raiseError(kMapSlotMessage, name, slot);
        MaterialMap& map = maps[slot];
        io::readString(input, map.fileName, base::formatText("textura %d del material '%s'", slot, name).c_str());
        map.amount = io::readFloat(input);
        map.slot = slot;
    }
    io::closeChunk(input, io::chunkId("Mtl "), end);
}

void Material::prepare(render::DeviceResources& resources) {
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which accented letters can give where char is signed.
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (MaterialMap& map : maps) {
        // The file must be registered before its id can be looked up.
        resources.addTexture(map.fileName);
        map.textureId = resources.findTexture(map.fileName);
    }
}

// Judges by the base texture alone; the transparency field and the blend mode play no part.
bool Material::isTransparent(const render::DeviceResources& resources) const {
    return resources.textureHasAlpha(maps[kBaseMapSlot].textureId);
}

void Material::apply(render::RenderStates& states) const {
    const MaterialMap& base = maps[kBaseMapSlot];
    states.setTexture(base.textureId);
    states.setReflectionTexture(maps[kReflectionMapSlot].textureId);
    // The white branch below needs a named base map with an amount above 0.005. At 0.004 the
    // diffuse and ambient colours are used instead, although the texture has already been set.
    const anim::Vec4 black{0, 0, 0, 1};
    // A textured material is lit white so that the texture shows its own colours.
    if (base.fileName[0] != '\0' && base.amount > 0.005f)
        states.setMaterial(anim::Vec4{1, 1, 1, 1}, black, black, 0);
    else
        states.setMaterial(diffuse, ambient, black, 0);
    // At 0.001 or below no blend mode is set here.
    if (static_cast<double>(transparency) > 0.001) states.setBlendMode(blendMode);
    states.setWireframe(wireframe);
    states.setTwoSided(twoSided);
}

}  // namespace scene
