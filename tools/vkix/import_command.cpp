#include "vkix/import_command.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#include "base/error.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "scene_writer/scene_writer.h"
#include "vkix/default_view.h"
#include "vkix/headless_show.h"
#include "vkix/isolated_run.h"
#include "vkix/model_size.h"
#include "vkix/model_import.h"
#include "vkix/show_folder.h"
#include "vkix/still_model.h"
#include "vkix/vkix_messages.h"

namespace vkix {
namespace {

namespace fs = std::filesystem;

std::string loweredExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

template <typename Kind>
std::int32_t countKind(const SceneBuilder& builder) {
    return builder.countOf([](const sw::Node& node) { return std::holds_alternative<Kind>(node); });
}

// The player's loader, on a headless show.
void loadAsPlayer(const fs::path& sceneFile) {
    if (chdir(sceneFile.parent_path().c_str()) != 0)
        base::raiseError(kShowFolderMessage, sceneFile.parent_path().c_str());
    const std::unique_ptr<render::Warpper> show = openHeadlessShow();
    scene::Scene loaded(&show->parts());
    loaded.load(sceneFile.c_str());
}

void importModel(const Options& options) {
    const fs::path model = options.input;
    std::error_code error;
    if (!fs::is_regular_file(model, error)) base::raiseError(kModelMissingMessage, options.input.c_str());
    const bool show = options.command == Command::Show;
    if (show) checkShowInputs(options);
    const fs::path output = fs::absolute(show ? fs::path(options.output) / kShowSceneName : fs::path(options.output));
    fs::create_directories(output.parent_path(), error);
    if (!fs::is_directory(output.parent_path(), error))
        base::raiseError(kOutputFolderMessage, output.parent_path().c_str());

    SceneBuilder builder;
    TextureFiles textures(fs::absolute(model).parent_path(), output.parent_path());
    ImportContext context{options, textures, builder};
    if (loweredExtension(model) == ".3ds") {
        import3ds(model.string(), context);
    } else {
        if (loweredExtension(model) == ".obj") checkModelTriangles(model.string(), objTriangleCount(model.string()));
        importWithAssimp(model.string(), context);
    }
    const LightScaling lightScaling = scaleUnattenuatedLights(builder);
    const bool still = !anythingMoves(builder.file);
    if (still) setStillLength(builder.file, options.stillSeconds);
    ViewOptions view;
    if (show && still) view.orbitMs = scene::millisecondsFromTicks(builder.file.endTicks);
    if (options.defaultView) addDefaultView(builder, view);
    textures.copyAll();
    scene_writer::saveScene(builder.file, output.string());
    if (show) writeShowFiles(options, output.parent_path(), still);
    loadAsPlayer(output);
    std::printf("vkix: wrote %s: %d nodes (%d meshes, %d skinned meshes, %d cameras, %d lights, %d targets), "
                "%zu materials, %zu textures, %d..%d ms\n",
                output.c_str(), builder.nodeCount(), countKind<sw::MeshNode>(builder),
                countKind<sw::SkinnedMeshNode>(builder), countKind<sw::CameraNode>(builder),
                countKind<sw::LightNode>(builder), countKind<sw::TargetNode>(builder), builder.file.materials.size(),
                textures.files().size(), scene::millisecondsFromTicks(builder.file.startTicks),
                scene::millisecondsFromTicks(builder.file.endTicks));
    if (lightScaling.lights > 0)
        std::printf("vkix: %d lights of the model, which state no attenuation, made %.3g to %.3g times as strong "
                    "for the player's light attenuation\n",
                    lightScaling.lights, lightScaling.smallest, lightScaling.largest);
}

int importInProcess(const Options& options) {
    try {
        importModel(options);
    } catch (const base::RaisedError& failure) {
        std::fflush(stdout);
        base::reportFailure(failure.isNull() ? "ok" : failure.text());
        return 1;
    } catch (const std::bad_alloc&) {
        std::fflush(stdout);
        base::reportFailure(base::formatText(kModelMemoryMessage, options.input.c_str()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// The model libraries are C readers that trust much of what a file says: a
// damaged .3ds (a face naming a point that is not there, a count beyond its
// chunk) makes lib3ds read out of bounds and stop the process. So the import
// runs in a child process, and a child that does not report how its import
// ended (stopped by a signal, or ended by a sanitizer with status 1) is
// reported as a model that cannot be read, with the tool's own message.
int runImport(const Options& options) {
    const std::optional<int> status = runIsolated([&] { return importInProcess(options); });
    if (status) return *status;
    base::reportFailure(base::formatText(kModelReadMessage, options.input.c_str(), kDamagedModelReason).c_str());
    return 1;
}

}  // namespace vkix
