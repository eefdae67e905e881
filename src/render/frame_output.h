// FrameOutput: where the frames the script presents go besides the screen:
// numbered PNG files with DIR/audio.wav beside them (--capture), and one
// media file with picture and sound (--record). It turns the script's music
// calls into events at their show time, so the sound tracks agree with the
// frames to the sample, and it finishes every file properly whatever ends
// the show: the script, an error, or a signal handled on another thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/media/media_module.h"
#include "render/disk_reservation.h"
#include "render/media_recording.h"
#include "render/motion_blur.h"
#include "render/png_capture.h"
#include "render/progress_line.h"

namespace platform::gfx {
class Device;
}

namespace render {

struct FrameOutputSettings {
    std::string captureDir;      // empty: no capture
    std::string recordFile;      // empty: no recording
    double framesPerSecond = 0;  // the show clock's rate; 0: the wall clock
    int blurFrames = 1;          // --blur N: N of the show's frames to one output frame, at 1/N of its rate
    int shutterFrames = 1;       // of which the first S are averaged
    long firstFrame = 1;         // the frames before it are neither captured nor recorded; a
                                 // recording's sound starts with it, audio.wav at the show's start
    bool overwrite = false;      // numbered frames already in the capture folder are removed first
    bool progress = false;       // the progress line on standard error
    std::string mediaModule;     // the media module's file, loaded by prepare() when there is output
};

class FrameOutput {
public:
    explicit FrameOutput(FrameOutputSettings settings);
    ~FrameOutput();
    FrameOutput(const FrameOutput&) = delete;
    FrameOutput& operator=(const FrameOutput&) = delete;

    bool active() const { return !settings_.captureDir.empty() || !settings_.recordFile.empty(); }

    // Before the show: loads the media module the files are written with,
    // refuses a recording file that exists and a capture folder that holds
    // numbered frames (with overwrite the file is replaced and the frames
    // removed), makes the capture folder and opens its audio.wav.
    void prepare();

    // The frame the device shows now, the script's `number`-th, counted
    // from 1; with blur, one of the N that make an output frame. Raises the
    // message of a file that could not be written.
    void frame(platform::gfx::Device& device, std::uint32_t width, std::uint32_t height, std::int64_t number);

    // Every frame the script presents, drawn or not: the sound tracks run to
    // the last of them, whichever frames a range keeps.
    void countPresented(std::int64_t framesPresented) { framesPresented_ = framesPresented; }
    std::int64_t framesPresented() const { return framesPresented_; }
    // Output frames handed to the files so far (none when the range lies past the show's end).
    std::int64_t framesWritten() const { return framesWritten_; }

    // The script's music calls, after `framesPresented` frames.
    // `music` is the file the live stream plays, named `musicFile` by the script.
    void streamCreated(const std::string& musicFile, std::shared_ptr<const platform::MusicFile> music,
                       std::int64_t framesPresented);
    void streamPlayed(std::int64_t framesPresented);

    // Writes what is queued, ends the sound tracks with the last frame and
    // closes the files; later frames are ignored. Any thread; only the first
    // call works. Returns the message of a file that failed, empty when none did.
    // In haste (a signal), an MP4 keeps its fragments: finishing has little time.
    std::string finish(bool haste = false);

private:
    std::int64_t samplePosition(std::int64_t framesPresented, int rate) const;
    // Where the files' sound tracks begin: the show time of the first frame kept.
    std::int64_t origin(int rate) const;
    double showSeconds(std::int64_t framesPresented) const;
    void loadMediaModule();
    void refuseRateTheContainerCannotKeep() const;
    void openRecording(std::uint32_t width, std::uint32_t height);
    void raiseFailure() const;
    std::string failureMessage() const;
    void readFrame(platform::gfx::Device& device, std::vector<std::uint8_t>& pixels) const;
    bool blurFrame(platform::gfx::Device& device, std::uint32_t width, std::uint32_t height, std::int64_t number);
    double outputRate() const;
    std::string wavPath() const;
    void reserveSoundBeside(std::int64_t number);
    void keepCaptureWhole();

    FrameOutputSettings settings_;
    std::unique_ptr<platform::media::MediaModule> media_;  // before the files: they are made by its code
    std::unique_ptr<PngCapture> capture_;
    std::unique_ptr<MediaRecording> soundBeside_;  // DIR/audio.wav
    std::unique_ptr<DiskReservation> wavRoom_;     // its room on the disk
    bool captureCut_ = false;                      // the disk had no room for the sound of the next frame
    std::unique_ptr<MediaRecording> recording_;
    std::string musicFile_;  // the current stream's name, empty for none
    std::shared_ptr<const platform::MusicFile> music_;  // and its file
    bool musicPlaying_ = false;
    std::int64_t musicPlayedAt_ = 0;  // frames presented when it was played
    std::unique_ptr<MotionBlur> blur_;       // --blur N above 1
    std::vector<std::uint8_t> blurScratch_;  // one back buffer read for the sum, sized once
    std::atomic<std::int64_t> framesSeen_ = 0;     // the show's frames, drawn ones
    std::atomic<std::int64_t> framesWritten_ = 0;  // output frames
    std::atomic<std::int64_t> framesPresented_ = 0;
    std::chrono::steady_clock::time_point start_;
    ProgressLine progress_;
    mutable std::mutex mutex_;  // opening, music events and finishing
    bool finished_ = false;
    std::string finishMessage_;
};

}  // namespace render
