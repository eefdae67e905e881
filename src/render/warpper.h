// Warpper: the application object the script sees as warpper. It composes the
// show out of parts and binds the script's members to them:
//   FrameLoop (frame_loop.h)    the window, the device and the frame loop, the
//                               keyboard, the viewports, and the DeviceParts
//                               that live with the device
//   the music (warpper_sound.cpp), over the one music player
//   the frame-rate counter of presentFPS
//   the members (warpper_members.cpp), each handed to the part behind it
// Scenes, text and 2D drawing are handed the part they use, never the whole object.
#pragma once

#include <cstdint>
#include <memory>

#include "render/device_parts.h"
#include "render/fps_display.h"
#include "render/frame_loop.h"
#include "render/render_settings.h"
#include "script/script_object.h"
#include "sound/music_stream.h"

namespace script {
class Timer;
}  // namespace script

namespace render {

class FrameOutput;

class Warpper : public script::ScriptObject {
public:
    explicit Warpper(const RenderSettings& settings = RenderSettings{});
    ~Warpper() override;
    Warpper(const Warpper&) = delete;
    Warpper& operator=(const Warpper&) = delete;

    const RenderSettings& settings() const { return loop_.settings(); }
    // Where presented frames and the music calls go besides the screen
    // (--capture, --record); null for nowhere. Not owned.
    void setFrameOutput(FrameOutput* output) { loop_.setFrameOutput(output); }
    // The show's archive (FrameLoop::setArchive), given before create.
    void setArchive(io::Archive* archive) { loop_.setArchive(archive); }
    // The show clock the presented frames advance (FrameLoop::setShowClock). Not owned.
    void setShowClock(base::ShowClock* clock) { loop_.setShowClock(clock); }
    // The script's timer, whose time presentFPS records; null for none, when
    // every call is at 0. Not owned.
    void setShowTimer(const script::Timer* timer) { showTimer_ = timer; }
    // The show timer's elapsed milliseconds; 0 without one.
    std::int32_t showTime() const;

    // Opens the window and the device (FrameLoop::create).
    void create(const char* windowTitle, int width, int height, float aspect, int modeWord) {
        loop_.create(windowTitle, width, height, aspect, modeWord);
    }
    // The music, then the device and the window. Safe to call again.
    void shutdown();
    // For a show run again from its start (the authoring mode's reload): no
    // music, no presentFPS calls, and the frame loop's show renewed
    // (FrameLoop::renewShow) on the same window and device.
    void renewShow(long firstFrame);

    FrameLoop& loop() { return loop_; }
    const FrameLoop& loop() const { return loop_; }
    // What lives with the device, which scenes draw through; only while the device is there.
    DeviceParts& parts() { return loop_.parts(); }
    // The calls of presentFPS so far.
    FrameRateCounter& frameRate() { return frameRate_; }

    // --- the script object (warpper_members.cpp) ---------------------------

    // A new default-made object, without window or device, over the same
    // show clock and timer.
    script::ScriptObject* createInstance() override;
    // The members the script calls on warpper, with their checks and messages.
    script::ScriptValue& callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                    script::ScriptValue* arguments, std::int32_t line) override;
    const char* className() const override { return "Warpper"; }
    std::size_t instanceBytes() const override { return sizeof(Warpper); }

    // --- music (warpper_sound.cpp) -----------------------------------------

    void initSound();
    void createStream(const char* name);
    void playStream();
    void freeSound();  // part of shutdown; harmless when the sound system never started
    bool soundReady() const { return music_ && music_->soundReady(); }
    // Null until the first music member.
    const sound::MusicPlayer* music() const { return music_.get(); }
    // The music that plays put where the show timer says it is: held, or
    // playing from the time since playStream was called (the authoring mode
    // moves the show clock under it).
    void followShowTime(bool held);

private:
    FrameLoop loop_;
    FrameRateCounter frameRate_;
    const script::Timer* showTimer_ = nullptr;
    std::int32_t musicPlayedAt_ = -1;  // the show time of the last playStream that played; -1 for none
    std::unique_ptr<sound::MusicPlayer> music_;  // made by the first music member, on the silent output for --mute
};

// The mode word the player creates its show with: 32 bits per pixel, multisampling wanted.
inline constexpr int kPlayerModeWord = 0x40 | 32;

}  // namespace render
