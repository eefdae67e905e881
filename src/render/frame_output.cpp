#include "render/frame_output.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <system_error>
#include <utility>

#include "base/error.h"
#include "base/warning.h"
#include "platform/gfx/device.h"
#include "platform/music_file.h"
#include "render/render_messages.h"
#include "render/wav_length.h"
#include "sound/sound_messages.h"

namespace render {

namespace media = platform::media;

namespace {

constexpr int kWavRate = 44100;

// A file (not a folder) named with digits and .png: a frame some capture wrote.
bool isNumberedFrame(const std::filesystem::path& path) {
    // The size test turns away a bare ".png", so at least one digit stands before the extension:
    // 0012.png passes, 12a.png and .png do not.
    const std::string name = path.filename().string();
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".png") != 0) return false;
    for (std::size_t i = 0; i + 4 < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

std::vector<std::filesystem::path> numberedFrames(const std::string& folder) {
    std::vector<std::filesystem::path> frames;
    std::error_code error;
    // The error code form does not throw: a folder that is missing or cannot be read gives an
    // empty list, which prepare treats as nothing to refuse or remove.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isNumberedFrame(it->path()) && !it->is_directory(error)) frames.push_back(it->path());
    return frames;
}

// The show clock's rate as the fraction a media file keeps (29.97 becomes 2997/100).
void frameRateFraction(double framesPerSecond, int& numerator, int& denominator) {
    // Rates are kept to a thousandth: 23.976 becomes 23976/1000, and dividing both by their common
    // 8 gives 2997/125.
    long long n = std::llround(framesPerSecond * 1000.0), d = 1000;
    const long long common = std::gcd(n, d);
    numerator = static_cast<int>(n / common);
    denominator = static_cast<int>(d / common);
}

}  // namespace

FrameOutput::FrameOutput(FrameOutputSettings settings)
    : settings_(std::move(settings)), start_(std::chrono::steady_clock::now()), progress_(settings_.progress) {
    if (settings_.blurFrames > 1) blur_ = std::make_unique<MotionBlur>(settings_.blurFrames, settings_.shutterFrames);
}

double FrameOutput::outputRate() const { return settings_.framesPerSecond / std::max(settings_.blurFrames, 1); }

// Closes the files when nobody called finish; after an earlier finish this does nothing. The
// message is dropped here, so a caller that wants it must call finish itself.
FrameOutput::~FrameOutput() { finish(); }

// Only a show that writes files loads the module, and it does so before the
// show starts, so a missing module ends it at once.
void FrameOutput::loadMediaModule() {
    std::string reason;
    media_ = media::MediaModule::load(settings_.mediaModule, reason);
    if (!media_) base::raiseError(kMediaModuleMessage, settings_.mediaModule.c_str(), reason.c_str());
}

void FrameOutput::prepare() {
    start_ = std::chrono::steady_clock::now();
    std::error_code ignored;
    if (!settings_.recordFile.empty() && !settings_.overwrite &&
        std::filesystem::exists(std::filesystem::symlink_status(settings_.recordFile, ignored)))
        base::raiseError(kRecordingExistsMessage, settings_.recordFile.c_str());
    refuseRateTheContainerCannotKeep();
    if (active()) loadMediaModule();
    if (settings_.captureDir.empty()) return;
    const auto old = numberedFrames(settings_.captureDir);
    if (!old.empty() && !settings_.overwrite)
        base::raiseError(kCaptureFramesPresentMessage, settings_.captureDir.c_str(), static_cast<int>(old.size()));
    for (const auto& path : old) std::filesystem::remove(path, ignored);
    std::error_code made;
    std::filesystem::create_directories(settings_.captureDir, made);
    if (made) base::raiseError(kCaptureFolderMessage, settings_.captureDir.c_str(), made.message().c_str());
    std::string reason;
    soundBeside_ =
        MediaRecording::open(media_->library(), wavPath(), media::Container::Wav, media::WriterSettings{}, reason);
    if (!soundBeside_) base::raiseError(kCaptureFolderMessage, settings_.captureDir.c_str(), reason.c_str());
    wavRoom_ = std::make_unique<DiskReservation>(wavPath());
}

std::string FrameOutput::wavPath() const { return settings_.captureDir + "/audio.wav"; }

// audio.wav has its room a second ahead of the frame, so a full disk stops the
// capture between two frames with the sound track whole up to the first.
void FrameOutput::reserveSoundBeside(std::int64_t number) {
    constexpr std::uint64_t kHeaderBytes = 44, kFrameBytes = 4;
    const auto ahead = static_cast<std::uint64_t>(samplePosition(number, kWavRate) + kWavRate);
    if (wavRoom_->reserve(kHeaderBytes + ahead * kFrameBytes)) return;
    captureCut_ = true;
    base::raiseError(kCaptureNoRoomMessage, settings_.captureDir.c_str());
}

// A capture cut short keeps one unbroken run of frames from its first, and an
// audio.wav exactly as long: frames past a gap go (the workers write several
// at once, so a failed one can have later ones beside it), and so does the
// sound past the last frame kept, or the frames past the sound.
void FrameOutput::keepCaptureWhole() {
    const std::int64_t perFrame = std::max(settings_.blurFrames, 1);
    const std::int64_t first = (settings_.firstFrame - 1) / perFrame + 1;
    std::int64_t last = first - 1;
    std::error_code error;
    while (std::filesystem::exists(PngCapture::framePath(settings_.captureDir, last + 1), error)) ++last;
    const std::int64_t held = wavSampleFrames(wavPath()).value_or(0);
    while (last >= first && samplePosition(last * perFrame, kWavRate) > held) --last;
    for (const auto& path : numberedFrames(settings_.captureDir))
        if (std::stoll(path.stem().string()) > last) std::filesystem::remove(path, error);
    cutWav(wavPath(), std::min(held, samplePosition(std::max<std::int64_t>(last, 0) * perFrame, kWavRate)));
}

std::int64_t FrameOutput::samplePosition(std::int64_t framesPresented, int rate) const {
    if (settings_.framesPerSecond > 0)
        return std::llround(static_cast<double>(framesPresented) * rate / settings_.framesPerSecond);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    return std::llround(seconds * rate);
}

std::int64_t FrameOutput::origin(int rate) const {
    // The first kept frame begins when the one before it ends, hence the minus 1: with firstFrame
    // 31 at 30 frames per second and 48000 Hz the origin is sample 48000.
    return settings_.framesPerSecond > 0 ? samplePosition(settings_.firstFrame - 1, rate) : 0;
}

double FrameOutput::showSeconds(std::int64_t framesPresented) const {
    if (settings_.framesPerSecond > 0) return static_cast<double>(framesPresented) / settings_.framesPerSecond;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Matroska's millisecond times would give two frames one time above 1000 frames a second.
void FrameOutput::refuseRateTheContainerCannotKeep() const {
    if (settings_.recordFile.empty()) return;
    const auto container = media::containerFor(settings_.recordFile);
    const bool milliseconds = container == media::Container::Matroska || container == media::Container::WebM;
    if (milliseconds && outputRate() > media::kMillisecondContainerMaxRate)
        base::raiseError(kRecordingRateMessage, settings_.recordFile.c_str(), outputRate(),
                         media::kMillisecondContainerMaxRate);
}

// The recording opens with its first frame; the music played before it is heard from where it has got to.
void FrameOutput::openRecording(std::uint32_t width, std::uint32_t height) {
    const auto container = media::containerFor(settings_.recordFile);
    media::WriterSettings settings;
    settings.width = static_cast<int>(width);
    settings.height = static_cast<int>(height);
    frameRateFraction(outputRate(), settings.frameRateNumerator, settings.frameRateDenominator);
    std::string reason;
    const media::Container kind = container.value_or(media::Container::Matroska);
    recording_ = MediaRecording::open(media_->library(), settings_.recordFile, kind, settings, reason);
    if (!recording_) base::raiseError(kRecordingOpenMessage, settings_.recordFile.c_str(), reason.c_str());
    const media::PictureSize coded = media::codedSize(kind, settings.width, settings.height);
    if (coded.width != settings.width || coded.height != settings.height)
        base::warn(base::formatText(kRecordingPaddedNote, settings_.recordFile.c_str(), settings.width, settings.height,
                                    coded.width, coded.height));
    recording_->setOrigin(origin(recording_->audioRate()));
    if (musicPlaying_ && !recording_->play(*music_, samplePosition(musicPlayedAt_, recording_->audioRate())))
        base::raiseError(sound::kStreamNotFoundMessage, musicFile_.c_str());
}

// Asked twice a frame: each queue's failure is read once, under its lock.
std::string FrameOutput::failureMessage() const {
    if ((capture_ && capture_->outOfMemory()) || (soundBeside_ && soundBeside_->outOfMemory()) ||
        (recording_ && recording_->outOfMemory()))
        return kOutOfMemoryMessage;
    std::string failed;
    if (capture_ && !(failed = capture_->failure()).empty())
        return base::formatText(kCaptureWriteMessage, failed.c_str());
    if (soundBeside_ && !(failed = soundBeside_->failure()).empty())
        return base::formatText(kCaptureWriteMessage, failed.c_str());
    if (recording_ && !(failed = recording_->failure()).empty())
        return base::formatText(kRecordingWriteMessage, failed.c_str());
    return {};
}

// Must not lock mutex_: frame calls this a second time while already holding it.
void FrameOutput::raiseFailure() const {
    const std::string message = failureMessage();
    if (!message.empty()) base::raiseText(message);
}

void FrameOutput::readFrame(platform::gfx::Device& device, std::vector<std::uint8_t>& pixels) const {
    if (platform::gfx::failed(device.readBackBuffer(pixels.data(), static_cast<std::uint32_t>(pixels.size()))))
        base::raiseError(kCaptureWriteMessage, settings_.recordFile.empty() ? settings_.captureDir.c_str()
                                                                           : settings_.recordFile.c_str());
}

// One read of the back buffer serves both the recording and the capture. The
// frame goes to every file or to none: a finish from another thread waits for it.
// --blur: the show's frame goes into the output frame's sum while the shutter
// is open; true when it closes the shutter, so the output frame is complete.
bool FrameOutput::blurFrame(platform::gfx::Device& device, std::uint32_t width, std::uint32_t height,
                            std::int64_t number) {
    if (!blur_->inShutter(number)) return false;
    if (blurScratch_.empty()) blurScratch_.assign(std::size_t{width} * height * 4, 0);  // the first frame only
    readFrame(device, blurScratch_);
    blur_->add(blurScratch_.data(), blurScratch_.size());
    return blur_->closesShutter(number);
}

// Without --blur, `number` is the output frame's; with it, the show's frame, N to an output frame.
void FrameOutput::frame(platform::gfx::Device& device, std::uint32_t width, std::uint32_t height,
                        std::int64_t number) {
    raiseFailure();
    std::lock_guard lock(mutex_);
    if (finished_) return;
    if (blur_ && !blurFrame(device, width, height, number)) {
        framesSeen_ = number;
        return;
    }
    const std::int64_t output = blur_ ? blur_->outputFrame(number) : number;
    if (soundBeside_) reserveSoundBeside(number);  // before any file takes the frame
    if (!settings_.recordFile.empty() && !recording_) openRecording(width, height);
    if (!settings_.captureDir.empty() && !capture_) capture_ = std::make_unique<PngCapture>(settings_.captureDir, width, height);
    FrameSlot* recorded = recording_ ? recording_->acquireFrame() : nullptr;
    FrameSlot* captured = capture_ ? capture_->acquireFrame() : nullptr;
    FrameSlot* first = recorded ? recorded : captured;
    if (first && blur_) blur_->resolve(first->pixels.data(), first->pixels.size());
    else if (first) readFrame(device, first->pixels);
    if (recorded && captured) std::memcpy(captured->pixels.data(), recorded->pixels.data(), captured->pixels.size());
    if (recorded) recording_->submitFrame(recorded, output, samplePosition(number, recording_->audioRate()));
    if (captured) capture_->submitFrame(captured, output);
    if (soundBeside_) {
        if (FrameSlot* sound = soundBeside_->acquireFrame())
            soundBeside_->submitFrame(sound, output, samplePosition(number, kWavRate));
    }
    framesSeen_ = number;
    framesWritten_ = output;
    progress_.update(output, showSeconds(number));
    raiseFailure();
}

void FrameOutput::streamCreated(const std::string& musicFile, std::shared_ptr<const platform::MusicFile> music,
                                std::int64_t framesPresented) {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    // The recorder decodes the file itself: one it cannot read fails here, at the script's call.
    if (!music || !media_->library().openDecoder(music->descriptor(), platform::demuxerOf(music->format()), kWavRate))
        base::raiseError(sound::kStreamNotFoundMessage, musicFile.c_str());
    musicFile_ = musicFile;
    music_ = std::move(music);
    musicPlaying_ = false;
    if (soundBeside_) soundBeside_->stop(samplePosition(framesPresented, kWavRate));
    if (recording_) recording_->stop(samplePosition(framesPresented, recording_->audioRate()));
}

void FrameOutput::streamPlayed(std::int64_t framesPresented) {
    std::lock_guard lock(mutex_);
    if (finished_ || !music_) return;
    musicPlaying_ = true;
    musicPlayedAt_ = framesPresented;
    if (soundBeside_ && !soundBeside_->play(*music_, samplePosition(framesPresented, kWavRate)))
        base::raiseError(sound::kStreamNotFoundMessage, musicFile_.c_str());
    if (recording_ && !recording_->play(*music_, samplePosition(framesPresented, recording_->audioRate())))
        base::raiseError(sound::kStreamNotFoundMessage, musicFile_.c_str());
}

// The sound tracks end with the last frame the script presented: the show's
// length, also for a range that kept none of its frames.
std::string FrameOutput::finish(bool haste) {
    std::lock_guard lock(mutex_);
    if (finished_) return finishMessage_;
    finished_ = true;
    const std::int64_t last = std::max<std::int64_t>(framesSeen_, framesPresented_);
    std::string failed;
    if (capture_ && !(failed = capture_->finish()).empty() && finishMessage_.empty())
        finishMessage_ = capture_->outOfMemory() ? kOutOfMemoryMessage : base::formatText(kCaptureWriteMessage, failed.c_str());
    if (soundBeside_ && !(failed = soundBeside_->finish(samplePosition(last, kWavRate))).empty() &&
        finishMessage_.empty())
        finishMessage_ =
            soundBeside_->outOfMemory() ? kOutOfMemoryMessage : base::formatText(kCaptureWriteMessage, failed.c_str());
    wavRoom_.reset();  // the room not taken goes back to the disk
    if (soundBeside_ && (captureCut_ || !finishMessage_.empty())) keepCaptureWhole();
    if (recording_ && !(failed = recording_->finish(samplePosition(last, recording_->audioRate()), haste)).empty() &&
        finishMessage_.empty())
        finishMessage_ =
            recording_->outOfMemory() ? kOutOfMemoryMessage : base::formatText(kRecordingWriteMessage, failed.c_str());
    progress_.end(framesWritten_, showSeconds(framesSeen_));
    return finishMessage_;
}

}  // namespace render
