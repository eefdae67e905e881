#include "live/live_show.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <thread>

#include "base/error.h"
#include "base/show_clock.h"
#include "base/warning.h"
#include "io/archive.h"
#include "live/live_messages.h"
#include "live/status_overlay.h"
#include "platform/gfx/device.h"
#include "render/warpper.h"
#include "scene/scene.h"
#include "script/interpreter.h"
#include "script/timer.h"

namespace live {

namespace {

constexpr long kNeverRasterize = LONG_MAX;
constexpr std::size_t kStatusLineBytes = 96;
constexpr auto kStandingFrameTime = std::chrono::milliseconds(16);  // no busy loop while nothing runs

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

LiveShow::LiveShow(render::Warpper& warpper, io::Archive& archive, const LiveSettings& settings,
                   std::function<void()> openArchive)
    : warpper_(warpper), archive_(archive), settings_(settings), openArchive_(std::move(openArchive)),
      clock_(std::make_unique<base::ShowClock>(settings.framesPerSecond)), watch_(settings.settleMs) {
    archive_.setOpenedFiles(&openedFiles_);
    if (clock_->frameClockInUse() && settings_.firstFrame > 1) target_ = settings_.firstFrame - 1;
    if (!watch_.usable()) base::warn(base::formatText(kNotWatchingWarning, "inotify is not available"));
}

LiveShow::~LiveShow() {
    warpper_.loop().setFrameHook(nullptr);
    endRun();
    lastFrame_.releaseTexture();
    warpper_.setShowClock(nullptr);
    archive_.setOpenedFiles(nullptr);
}

long LiveShow::frame() const {
    if (clock_->frameClockInUse()) return static_cast<long>(shownPosition_) + 1;
    return static_cast<long>(warpper_.loop().presentedFrames()) + 1;
}

double LiveShow::seconds() const { return static_cast<double>(shownPosition_) / clock_->frequency(); }

void LiveShow::formatStatus(char* out, std::size_t size) const {
    const double shown = seconds();
    const int minutes = static_cast<int>(shown / 60.0);
    std::snprintf(out, size, kStatusLineFormat, minutes, shown - minutes * 60.0, frame(), stateName(state_));
}

std::string LiveShow::statusText() const {
    char text[kStatusLineBytes];
    formatStatus(text, sizeof text);
    return text;
}

// --- the runs -------------------------------------------------------------------------

// Each pass is one run of the script; a change or a seek back ends it and
// the next pass runs the script again from its start.
void LiveShow::run() {
    bool first = true;
    for (;;) {
        try {
            try {
                startRun(first);
                first = false;
                interpreter_->runScript("script.txt", &archive_);
                state_ = LiveState::Ended;
                if (shownInRun_ > 0) takeLastFrame();
            } catch (const base::RaisedError& error) {
                if (first || endsThePlayer(error.isNull() ? nullptr : error.text())) throw;
                showError(error.text(), interpreter_ ? interpreter_->currentLine() : 0);
            }
            standOnLastFrame();
        } catch (const RunAgain& again) {
            target_ = again.position;
        }
    }
}

bool LiveShow::endsThePlayer(const char* text) const {
    return text == nullptr || base::isQuietEnd(text) || !warpper_.loop().ready() ||
           warpper_.loop().gfxDevice() == nullptr;
}

// The first run creates the window and the device; later ones renew what
// the show made on them. The objects are those of the entry point's order.
void LiveShow::startRun(bool first) {
    runStartedNs_ = nowNs();
    endRun();
    if (!first) {
        archive_.close();
        openArchive_();
    }
    ++runs_;
    clock_ = std::make_unique<base::ShowClock>(settings_.framesPerSecond);
    if (!clock_->frameClockInUse()) clock_->takeControl();
    warpper_.setShowClock(clock_.get());
    timer_ = std::make_unique<script::Timer>(*clock_);
    timer_->globalStart();
    warpper_.setShowTimer(timer_.get());
    interpreter_ = std::make_unique<script::Interpreter>();
    if (first) {
        openArchive_();
        warpper_.create(settings_.windowTitle, settings_.width, settings_.height, settings_.aspect,
                        settings_.modeWord);
        warpper_.loop().setFrameHook(this);
    } else {
        warpper_.renewShow(kNeverRasterize);
    }
    scenePrototype_ = std::make_unique<scene::Scene>(&warpper_.parts());
    interpreter_->registerClass(scenePrototype_.get());
    interpreter_->registerObject("warpper", &warpper_);
    interpreter_->registerObject("timer", timer_.get());
    shownPosition_ = 0;
    shownInRun_ = 0;
    announceArrival_ = !first;
    beginCatchUp(target_);
}

// Newest first; the warpper is told the timer is gone before it goes.
void LiveShow::endRun() {
    scenePrototype_.reset();
    interpreter_.reset();
    warpper_.setShowTimer(nullptr);
    timer_.reset();
}

// Nothing runs: the copy of the last good frame (under the message in the
// error state; black when there was none) is presented until a change or a
// key moves on.
void LiveShow::standOnLastFrame() {
    catchingUp_ = false;
    clock_->setHeld(true);
    warpper_.followShowTime(true);
    warpper_.loop().rasterizeFrom(0);
    if (state_ == LiveState::Error && observer_) observer_->failed(*this);
    for (;;) {
        lastFrame_.draw(warpper_.loop().device());
        warpper_.loop().flip();
        std::this_thread::sleep_for(kStandingFrameTime);
    }
}

// A failure during a run again stands at the moment the show was going to.
void LiveShow::showError(const std::string& text, std::int32_t line) {
    if (!catchingUp_) target_ = clock_->counter();
    catchingUp_ = false;
    errorText_ = base::formatText(kErrorPlaceFormat, line, text.c_str());
    state_ = LiveState::Error;
    std::fprintf(stderr, "%s\n%s\n", errorText_.c_str(), kRetryNote);
}

// --- moving through the show ---------------------------------------------------------

// The frames before the target run but are not rasterised; on the wall clock
// each of them advances the clock by one frame of the step rate.
void LiveShow::beginCatchUp(std::int64_t target) {
    target_ = target;
    catchingUp_ = true;
    state_ = LiveState::Reloading;
    warpper_.loop().rasterizeFrom(kNeverRasterize);
    clock_->setHeld(false);
    if (!clock_->frameClockInUse()) clock_->stepFrames(settings_.stepRate);
    checkCatchUp();
}

// On the frame clock the frame drawn after `target` counted frames is the
// target's; on the wall clock the clock stops stepping where the next frame
// would pass the target and runs on from the target itself.
void LiveShow::checkCatchUp() {
    if (!catchingUp_) return;
    warpper_.followShowTime(true);  // music the skipped frames start waits for the target
    if (clock_->frameClockInUse()) {
        if (clock_->counter() >= target_) arrive();
        return;
    }
    const double step = 1e9 / settings_.stepRate;
    if (static_cast<double>(clock_->counter()) + step > static_cast<double>(target_)) {
        clock_->runFrom(target_);
        arrive();
    }
}

void LiveShow::arrive() {
    catchingUp_ = false;
    warpper_.loop().rasterizeFrom(static_cast<long>(warpper_.loop().presentedFrames()) + 1);
    clock_->setHeld(paused_);
    state_ = paused_ ? LiveState::Paused : LiveState::Playing;
    warpper_.followShowTime(paused_);
    if (announceArrival_) {
        announceArrival_ = false;
        const double seconds = static_cast<double>(target_) / clock_->frequency();
        const long frame = clock_->frameClockInUse() ? static_cast<long>(target_) + 1
                                                     : static_cast<long>(warpper_.loop().presentedFrames()) + 1;
        const double ms = static_cast<double>(nowNs() - runStartedNs_) / 1e6;
        std::fprintf(stderr, kReloadedNote, seconds, frame, ms);
        std::fputc('\n', stderr);
    }
    if (observer_) observer_->arrived(*this);
}

std::int64_t LiveShow::countsOf(const Seek& seek) const {
    const bool frames = clock_->frameClockInUse();
    switch (seek.kind) {
    case Seek::Kind::BySeconds:
        return seek.amount * (frames ? std::llround(settings_.framesPerSecond) : std::int64_t(1000000000));
    case Seek::Kind::ByFrames: return seek.amount * (frames ? 1 : std::llround(1e9 / settings_.stepRate));
    default: return 0;
    }
}

// A pause holds the clock; frames are still presented.
void LiveShow::togglePause() {
    paused_ = !paused_;
    if (running() && !catchingUp_) {
        clock_->setHeld(paused_);
        state_ = paused_ ? LiveState::Paused : LiveState::Playing;
        warpper_.followShowTime(paused_);
    }
}

// A seek forward runs on without rasterising; a seek back, or any seek once
// nothing runs, runs the show again from its start.
void LiveShow::applySeek() {
    const Seek seek = transport_.takeSeek();
    if (seek.kind == Seek::Kind::None) return;
    const std::int64_t from = resumePosition();
    const std::int64_t to = seek.kind == Seek::Kind::ToStart ? 0 : std::max<std::int64_t>(0, from + countsOf(seek));
    if (running() && to >= clock_->counter()) {
        beginCatchUp(to);
        return;
    }
    throw RunAgain{to};
}

// Where a run again goes: the target of a run that has not arrived or that
// failed; the last frame shown once the script ended; else the frame now.
std::int64_t LiveShow::resumePosition() const {
    if (catchingUp_ || state_ == LiveState::Error) return target_;
    if (state_ == LiveState::Ended) return lastShownPosition_;
    return shownPosition_;
}

void LiveShow::takeLastFrame() {
    const render::FrameLoop& loop = warpper_.loop();
    if (loop.gfxDevice() == nullptr || !loop.gfxDevice()->rasterizing()) return;
    lastFrame_.take(*loop.gfxDevice(), loop.presentParams().backBufferWidth, loop.presentParams().backBufferHeight);
}

// --- render::FrameHook ----------------------------------------------------------------

// Keys come while a flip pumps the window's messages, when the script has
// drawn its whole frame: the frame a seek back leaves is copied then.
bool LiveShow::takeKeyDown(std::uint32_t code) {
    if (!transport_.keyDown(code)) return false;
    if (running() && !catchingUp_) takeLastFrame();
    return true;
}

void LiveShow::keyUp(std::uint32_t code) { transport_.keyUp(code); }

// A pause asked for while this frame was pumped holds the clock before the
// frame is counted: the frames after it show the same moment.
void LiveShow::beforePresent() {
    if (transport_.takePauseToggle()) togglePause();
    shownPosition_ = state_ == LiveState::Error ? target_ : clock_->counter();
    if (openedFiles_.names().size() > watchedNames_) {
        watch_.watchFiles(openedFiles_);
        watchedNames_ = openedFiles_.names().size();
    }
    if (runAgainAfterFrame_ || !watch_.takeSettledChange()) return;
    if (running() && !catchingUp_) takeLastFrame();
    runAgainAt_ = resumePosition();
    runAgainAfterFrame_ = true;
    if (running()) state_ = LiveState::Reloading;
}

void LiveShow::drawOverlay() {
    if (running()) {
        lastShownPosition_ = shownPosition_;
        ++shownInRun_;
    }
    if (observer_) observer_->frameShown(*this);
    if (!settings_.statusLine) return;
    render::FrameLoop& loop = warpper_.loop();
    char status[kStatusLineBytes];
    formatStatus(status, sizeof status);
    drawStatusOverlay(loop.device(), loop.font(), loop.presentParams().backBufferWidth,
                      loop.presentParams().backBufferHeight, status,
                      state_ == LiveState::Error ? errorText_.c_str() : "");
}

void LiveShow::frameCounted() {
    if (runAgainAfterFrame_) {
        runAgainAfterFrame_ = false;
        throw RunAgain{runAgainAt_};
    }
    checkCatchUp();
    applySeek();
}

}  // namespace live
