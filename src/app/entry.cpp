#include "app/entry.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>

#include "app/app_messages.h"
#include "app/script_diagnostic.h"
#include "app/signal_watch.h"
#include "base/error.h"
#include "base/show_clock.h"
#include "base/warning.h"
#include "io/archive.h"
#include "io/archive_problem.h"
#include "io/io_messages.h"
#include "io/whole_file.h"
#include "live/live_show.h"
#include "platform/media/media_module.h"
#include "platform/show_file.h"
#include "render/frame_output.h"
#include "render/render_messages.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "script/interpreter.h"
#include "script/timer.h"

namespace app {

namespace {

constexpr const char* kWindowTitle = "Vkplayer";
constexpr float kAspect = 1.3333334f;  // 4/3 as a 32-bit float

// Every file of the show is looked up relative to its folder; a capture
// folder given on the command line stays relative to where the player started.
Options resolvePaths(const Options& given) {
    Options options = given;
    if (!options.captureDir.empty()) options.captureDir = std::filesystem::absolute(options.captureDir).string();
    if (!options.recordFile.empty()) options.recordFile = std::filesystem::absolute(options.recordFile).string();
    return options;
}

// A recording is made on the show clock; a capture on the wall clock is only warned about.
Options withShowClock(Options options) {
    if (options.framesPerSecond > 0) return options;
    if (!options.recordFile.empty()) {
        options.framesPerSecond = kRecordFramesPerSecond;
        base::warn(base::formatText(kRecordRateNote, kRecordFramesPerSecond));
    } else if (!options.captureDir.empty()) {
        base::warn(kWallClockCaptureNote);
    }
    return options;
}

// --blur N: the show runs at N times the rate, and --frames and --from-frame,
// which count the frames written, count N of the show's frames each.
double showClockRate(const Options& options) { return options.framesPerSecond * options.blur; }
long showFrame(long outputFrame, const Options& options) { return (outputFrame - 1) * options.blur + 1; }

int shutterFrames(const Options& options) {
    return std::max(1, static_cast<int>(std::lround(options.shutter * options.blur)));
}

render::FrameOutputSettings frameOutputSettings(const Options& options) {
    render::FrameOutputSettings settings;
    settings.captureDir = options.captureDir;
    settings.recordFile = options.recordFile;
    settings.framesPerSecond = showClockRate(options);
    settings.blurFrames = options.blur;
    settings.shutterFrames = shutterFrames(options);
    settings.firstFrame = showFrame(options.firstFrame, options);
    settings.overwrite = options.overwrite;
    settings.progress = render::ProgressLine::onTerminal();
    settings.mediaModule = platform::media::MediaModule::forProgram();
    return settings;
}

// A file that failed on the way out is reported even after a quiet end.
std::string endText(const base::RaisedError& error, const std::string& outputFailure) {
    if (!outputFailure.empty() && (error.isNull() || base::isQuietEnd(error.text()))) return outputFailure;
    return error.isNull() ? std::string() : std::string(error.text());
}

render::RenderSettings renderSettings(const Options& options) {
    render::RenderSettings settings;
    settings.windowed = options.windowed;
    settings.headless = options.headless;
    settings.mute = options.mute;
    settings.frameLimit = options.frameLimit * options.blur;
    settings.firstFrame = showFrame(options.firstFrame, options);
    settings.samples = options.samples;
    return settings;
}

// From here on the show's names are resolved beneath its folder, held in folder.
void enterShowDir(const Options& options, std::unique_ptr<platform::ShowFolder>& folder) {
    if (!options.showDir.empty() && chdir(options.showDir.c_str()) != 0)
        base::raiseError("No se puede abrir la carpeta '%s'.", options.showDir.c_str());
    folder = std::make_unique<platform::ShowFolder>();
}

// Without the archive every file must be on disk; one that is there but
// cannot be used is passed over with a word, naming it by its whole path.
void openArchive(io::Archive& archive) {
    constexpr const char* kArchiveName = "data.vkz";
    if (archive.open(kArchiveName)) return;
    if (const std::optional<std::string> problem = io::archiveProblem(kArchiveName)) {
        const std::string path = std::filesystem::absolute(kArchiveName).string();
        base::warn(base::formatText(io::kArchivePassedOverWarning, path.c_str(), problem->c_str()));
    }
}

// The objects of the show, built in their fixed order and destroyed newest
// first, also when a text is raised half-way.
struct ShowObjects {
    std::unique_ptr<script::Timer> timer;
    std::unique_ptr<script::Interpreter> interpreter;
    std::unique_ptr<scene::Scene> scenePrototype;

    // The warpper is told the timer is gone before it goes.
    void destroyNewestFirst(render::Warpper& warpper) {
        scenePrototype.reset();
        interpreter.reset();
        warpper.setShowTimer(nullptr);
        timer.reset();
    }
};

void startAndRun(render::Warpper& warpper, io::Archive& archive, const base::ShowClock& clock, const Options& options,
                 ShowObjects& show, render::FrameOutput& output, std::unique_ptr<platform::ShowFolder>& folder) {
    output.prepare();
    show.timer = std::make_unique<script::Timer>(clock);
    show.timer->globalStart();
    warpper.setShowTimer(show.timer.get());
    show.interpreter = std::make_unique<script::Interpreter>();
    enterShowDir(options, folder);
    openArchive(archive);
    warpper.create(kWindowTitle, options.width, options.height, kAspect, render::kPlayerModeWord);
    show.scenePrototype = std::make_unique<scene::Scene>(&warpper.parts());
    show.interpreter->registerClass(show.scenePrototype.get());
    show.interpreter->registerObject("warpper", &warpper);
    show.interpreter->registerObject("timer", show.timer.get());
    show.interpreter->runScript("script.txt", &archive);
}

// A range (--from-frame) that ended quietly without handing a frame to its files says so in one line.
void noteNothingWritten(const render::FrameOutput& output, const Options& options) {
    if (!output.active() || options.firstFrame <= 1 || output.framesWritten() > 0) return;
    base::warn(base::formatText(kNoFrameToWriteNote, static_cast<long long>(output.framesPresented() / options.blur),
                                options.firstFrame));
}

// --watch: the show is run again on each change of its files (live/live_show.h).
void playWatched(render::Warpper& warpper, io::Archive& archive, const Options& options, render::FrameOutput& output,
                 std::unique_ptr<platform::ShowFolder>& folder) {
    output.prepare();
    enterShowDir(options, folder);
    live::LiveSettings settings;
    settings.framesPerSecond = options.framesPerSecond;
    settings.firstFrame = options.firstFrame;
    settings.windowTitle = kWindowTitle;
    settings.width = options.width;
    settings.height = options.height;
    settings.aspect = kAspect;
    settings.modeWord = render::kPlayerModeWord;
    live::LiveShow show(warpper, archive, settings, [&archive] { openArchive(archive); });
    show.run();
}

// Before the failure's last line, what it leaves out: where in the script,
// and what was not found where. The script is read again as the show read it.
void writeDiagnosis(const base::RaisedError& error, io::Archive& archive, const Options& options) {
    DiagnosisContext context;
    context.showDirGiven = !options.showDir.empty();
    context.archiveOpen = archive.isOpen();
    std::error_code failed;
    context.folder = std::filesystem::current_path(failed).string();
    try {
        io::WholeFile script = io::readWholeFile(context.scriptName, context.archiveOpen ? &archive : nullptr);
        context.source.assign(script.text(), script.size());
        std::replace(context.source.begin(), context.source.end(), '\0', ' ');
    } catch (const base::RaisedError&) {
        // No script to quote: the diagnosis says what it can without it.
    } catch (const std::bad_alloc&) {
    }
    const std::string text = diagnosis(error, context);
    std::fputs(text.c_str(), stderr);
}

// The objects of the show end before the output is finished and the failure reported.
int endAfterFailure(const base::RaisedError& error, render::Warpper& warpper, ShowObjects& show,
                    render::FrameOutput& output, io::Archive& archive, const Options& options) {
    show.destroyNewestFirst(warpper);
    const std::string text = endText(error, output.finish());
    if (text.empty() || base::isQuietEnd(text.c_str())) noteNothingWritten(output, options);
    warpper.shutdown();
    if (!error.isNull() && text == error.text()) writeDiagnosis(error, archive, options);
    const base::FailureBox box = options.headless ? base::FailureBox::None : base::FailureBox::Shown;
    return base::reportFailure(error.isNull() && text.empty() ? nullptr : text.c_str(), box);
}

}  // namespace

// The frame output is finished before the failure box, so an error leaves a
// playable recording; a signal finishes it from the watch's thread.
int runShow(const Options& given) {
    const Options options = withShowClock(resolvePaths(given));
    base::ShowClock clock(showClockRate(options));  // outlives the warpper and the timer that use it

    render::FrameOutput output(frameOutputSettings(options));
    SignalWatch signals([&output] { output.finish(/*haste=*/true); });
    std::unique_ptr<platform::ShowFolder> folder;  // held once entered; outlives every object that loads files
    io::Archive archive;  // opened in the show's folder; outlives every object that loads files
    render::Warpper warpper(renderSettings(options));
    warpper.setArchive(&archive);
    warpper.setShowClock(&clock);
    if (output.active()) warpper.setFrameOutput(&output);
    ShowObjects show;
    int exitCode = 0;
    try {
        if (options.watch) playWatched(warpper, archive, options, output, folder);
        else startAndRun(warpper, archive, clock, options, show, output, folder);
        show.destroyNewestFirst(warpper);
        const std::string failed = output.finish();
        if (!failed.empty()) base::raiseText(failed);
        noteNothingWritten(output, options);
    } catch (const base::RaisedError& error) {
        exitCode = endAfterFailure(error, warpper, show, output, archive, options);
    } catch (const std::bad_alloc&) {
        // Memory that could not be had anywhere in the show ends it as the
        // show's own tables do when they cannot grow.
        exitCode = endAfterFailure(base::RaisedError(render::kOutOfMemoryMessage), warpper, show, output, archive, options);
    }
    warpper.shutdown();
    return exitCode;
}

}  // namespace app
