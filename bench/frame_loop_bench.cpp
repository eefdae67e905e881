// The frame loop's cost on the GL device, headless: clear and flip, and a mesh
// drawn through WarpperMesh each frame with only its colours changing. The device
// is made as the player makes it (its mode word: multisampled), and times and
// rates are wall-clock: the rasteriser's threads do the drawing, not this one.
#include <benchmark/benchmark.h>

#include "render/render_settings.h"
#include "render/warpper.h"

namespace {

std::unique_ptr<render::Warpper> openHeadless(int width, int height) {
    render::RenderSettings options;
    options.headless = true;
    auto show = std::make_unique<render::Warpper>(options);
    show->create("Vkplayer", width, height, 1.3333334f, render::kPlayerModeWord);
    return show;
}

void ClearAndFlip(benchmark::State& state) {
    auto show = openHeadless(640, 480);
    for (auto _ : state) {
        show->loop().clear(true, true);
        show->loop().flip();
    }
}
BENCHMARK(ClearAndFlip)->Unit(benchmark::kMicrosecond)->UseRealTime();

void AnimatedMeshFrame(benchmark::State& state) {
    auto show = openHeadless(640, 480);
    auto mesh = show->parts().resources().createMesh();
    const int side = static_cast<int>(state.range(0));
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            const int v = y * (side + 1) + x;
            mesh->setPosition(v, 2.0f * static_cast<float>(x) / static_cast<float>(side) - 1, 2.0f * static_cast<float>(y) / static_cast<float>(side) - 1, 0.5f);
            mesh->setColor(v, 0xFF000000u | static_cast<std::uint32_t>(v));
        }
    int i = 0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int v = y * (side + 1) + x;
            const std::uint16_t quad[6] = {std::uint16_t(v), std::uint16_t(v + 1), std::uint16_t(v + side + 2),
                                           std::uint16_t(v), std::uint16_t(v + side + 2), std::uint16_t(v + side + 1)};
            for (std::uint16_t index : quad) mesh->setIndex(i++, index);
        }
    show->parts().lights().lightsOn(false);
    show->parts().states().setTwoSided(true);
    std::uint32_t frame = 0;
    for (auto _ : state) {
        show->loop().clear(true, true);
        mesh->setColor(0, 0xFF000000u | ++frame);
        mesh->render();
        show->loop().flip();
    }
    state.SetItemsProcessed(state.iterations() * side * side * 2);
}
BENCHMARK(AnimatedMeshFrame)->Arg(16)->Arg(100)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
