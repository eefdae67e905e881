// The warnings the player gives before a show, defined once.
#pragma once

namespace app {

inline constexpr const char* kRecordRateNote = "--record sin --fps graba a %g fotogramas por segundo";
inline constexpr const char* kWallClockCaptureNote =
    "--capture sin --fps toma los fotogramas a la hora del reloj, no a tiempos exactos del show";

// The show clock a recording takes when --fps is not given.
inline constexpr double kRecordFramesPerSecond = 60;

}  // namespace app
