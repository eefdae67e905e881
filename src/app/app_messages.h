// The warnings the player gives before a show, defined once.
#pragma once

namespace app {

inline constexpr const char* kRecordRateNote = "--record sin --fps graba a %g fotogramas por segundo";
inline constexpr const char* kWallClockCaptureNote =
    "--capture sin --fps toma los fotogramas a la hora del reloj, no a tiempos exactos del show";

// A range that lies past the show's end: the files get no frame, audio.wav still the whole sound track.
inline constexpr const char* kNoFrameToWriteNote =
    "el show termina tras %lld fotogramas: desde el fotograma %ld no queda ninguno que escribir";

// Memory the show needs cannot be had (wherever it was asked for).
inline constexpr const char* kOutOfMemoryMessage = "Memoria insuficiente";

// The show clock a recording takes when --fps is not given.
inline constexpr double kRecordFramesPerSecond = 60;

}  // namespace app
