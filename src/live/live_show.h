// LiveShow: a show played while its files are watched (--watch). When one of
// them changes, the show is run again from its start on the same window and
// device, with a new interpreter, new device resources and new music, and the
// frames before the moment it was at are run but not rasterised, so the
// picture goes on from the same show time: on a frame clock the same frame,
// on the wall clock the same time within a frame. An error of a show run again
// does not end the player: it stands over the last good frame and on standard
// error until the next save. The transport keys (transport.h) pause, step and
// seek; seeking back runs the show again as a change does, seeking forward
// runs on without rasterising. A line at the bottom shows where the show is.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "io/opened_files.h"
#include "live/last_frame.h"
#include "live/live_state.h"
#include "live/show_watch.h"
#include "live/transport.h"
#include "render/frame_hook.h"

namespace base {
class ShowClock;
}
namespace io {
class Archive;
}
namespace render {
class Warpper;
}
namespace scene {
class Scene;
}
namespace script {
class Interpreter;
class Timer;
}  // namespace script

namespace live {

struct LiveSettings {
    double framesPerSecond = 0;  // the show clock's rate; 0: the wall clock
    double stepRate = 60;        // a wall clock's frames a second while frames are skipped
    int settleMs = 60;           // a change counts once no other came for this long
    long firstFrame = 1;         // on a frame clock, the first run starts at this frame
    bool statusLine = true;
    // What the first run's create is handed.
    const char* windowTitle = "Vkplayer";
    int width = 640, height = 480;
    float aspect = 1.3333334f;
    int modeWord = 0;
};

class LiveShow;

// Told what the show does, for tests and benchmarks; every call may raise.
class LiveObserver {
public:
    virtual ~LiveObserver() = default;
    // A frame is about to be shown: the back buffer holds it, without the status line.
    virtual void frameShown(LiveShow&) {}
    // A run reached the position it was started for.
    virtual void arrived(LiveShow&) {}
    // An error now stands on the screen.
    virtual void failed(LiveShow&) {}
};

class LiveShow final : public render::FrameHook {
public:
    // The warpper and the archive outlive the show; openArchive (re)opens the
    // show's archive, in the show's folder, which is the working folder.
    LiveShow(render::Warpper& warpper, io::Archive& archive, const LiveSettings& settings,
             std::function<void()> openArchive);
    ~LiveShow() override;
    LiveShow(const LiveShow&) = delete;
    LiveShow& operator=(const LiveShow&) = delete;

    // Creates the window and device, then plays, runs again and waits for saves
    // until the player ends: a quiet end (Escape, the window closed, the frame
    // limit) or a failure before the show could be shown is raised as usual.
    void run();

    void setObserver(LiveObserver* observer) { observer_ = observer; }
    LiveState state() const { return state_; }
    // The show clock's count (frames, or nanoseconds on the wall clock) of the frame being shown.
    std::int64_t position() const { return shownPosition_; }
    // The frame being shown, 1 for the first: on a frame clock position + 1.
    long frame() const;
    double seconds() const;
    const base::ShowClock& clock() const { return *clock_; }
    // The text standing on the screen in the error state.
    const std::string& errorText() const { return errorText_; }
    int runs() const { return runs_; }
    render::Warpper& warpper() { return warpper_; }
    // The status line as it is drawn now, into out (at most size bytes with the end).
    void formatStatus(char* out, std::size_t size) const;
    std::string statusText() const;

    // --- render::FrameHook ----------------------------------------------------
    bool takeKeyDown(std::uint32_t code) override;
    void keyUp(std::uint32_t code) override;
    void beforePresent() override;
    void drawOverlay() override;
    void frameCounted() override;

private:
    struct RunAgain {
        std::int64_t position;
    };

    void startRun(bool first);
    void endRun();
    void standOnLastFrame();
    void showError(const std::string& text, std::int32_t line);
    bool endsThePlayer(const char* text) const;
    void beginCatchUp(std::int64_t target);
    void checkCatchUp();
    void arrive();
    void togglePause();
    void applySeek();
    std::int64_t countsOf(const Seek& seek) const;
    std::int64_t resumePosition() const;
    void takeLastFrame();
    bool running() const { return state_ != LiveState::Error && state_ != LiveState::Ended; }

    render::Warpper& warpper_;
    io::Archive& archive_;
    LiveSettings settings_;
    std::function<void()> openArchive_;
    LiveObserver* observer_ = nullptr;

    std::unique_ptr<base::ShowClock> clock_;
    std::unique_ptr<script::Timer> timer_;
    std::unique_ptr<script::Interpreter> interpreter_;
    std::unique_ptr<scene::Scene> scenePrototype_;
    io::OpenedFiles openedFiles_;
    ShowWatch watch_;
    Transport transport_;
    LastFrame lastFrame_;

    LiveState state_ = LiveState::Reloading;
    bool paused_ = false;
    bool catchingUp_ = false;
    std::int64_t target_ = 0;          // where the run is going, while catching up
    std::int64_t shownPosition_ = 0;   // the clock's count when the frame being flipped was drawn
    std::int64_t lastShownPosition_ = 0;  // of the last frame a run showed
    int shownInRun_ = 0;               // frames the current run showed
    bool announceArrival_ = false;     // a run again says on standard error where it landed
    bool runAgainAfterFrame_ = false;  // a change or a seek back: this flip is the run's last
    std::int64_t runAgainAt_ = 0;
    std::string errorText_;
    int runs_ = 0;
    std::int64_t runStartedNs_ = 0;
    std::size_t watchedNames_ = 0;  // of openedFiles_, handed to the watch
};

}  // namespace live
