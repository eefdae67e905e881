// Scene files: any bytes load into a scene or raise the loader's message.
#include <cstddef>
#include <cstdint>

#include <memory>

#include "base/error.h"
#include "fuzz_input_file.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "support/headless_show.h"

namespace {

// One small show, off-screen and mute, on the real device: a scene's textures
// and meshes are made on it as the player makes them.
// Opened before the first input, so that what the device and the font keep
// to the end is not taken for the leak of an input.
std::unique_ptr<render::Warpper> show;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    show = test_support::openHeadlessShow(64, 48);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file(".vkx");
    if (!file.write(data, size)) return 0;
    scene::Scene scene(&show->parts());
    try {
        scene.load(file.path().c_str());
    } catch (const base::RaisedError&) {
    }
    return 0;
}
