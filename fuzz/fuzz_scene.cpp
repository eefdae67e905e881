// Scene files: any bytes load into a scene or raise the loader's message.
#include <cstddef>
#include <cstdint>

#include "base/error.h"
#include "fuzz_input_file.h"
#include "render/warpper.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file(".vkx");
    static render::Warpper warpper;  // no device: what loading needs of one, it skips
    if (!file.write(data, size)) return 0;
    scene::Scene scene(&warpper);
    try {
        scene.load(file.path().c_str());
    } catch (const base::RaisedError&) {
    }
    return 0;
}
