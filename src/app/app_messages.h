// The warnings the player gives before a show, defined once.
#pragma once

namespace app {

inline constexpr const char* kRecordRateNote = "--record without --fps records at %g frames per second";
inline constexpr const char* kWallClockCaptureNote =
    "--capture without --fps takes the frames at wall-clock times, not at exact show times";

// A range that lies past the show's end: the files get no frame, audio.wav still the whole sound track.
inline constexpr const char* kNoFrameToWriteNote =
    "the show ends after %lld frames: from frame %ld on there is none to write";

// The show clock a recording takes when --fps is not given.
inline constexpr double kRecordFramesPerSecond = 60;

}  // namespace app
