// GL diagnostics. VK_GL(call) makes the call, then reads glGetError and prints
// every pending error with the call, file and line, in every build: an error
// is a fault of ours, and the tests fail on any (glErrorCount rising during a
// test). The player goes on drawing after an error, since a frame drawn with
// one wrong state is better than a show ended by a driver's quirk.
#pragma once

#include "platform/gfx/gl_api.h"

#include <cstdint>

namespace platform::gfx {

// Prints "GL error NAME (0xCODE) after CALL at FILE:LINE" for every pending error
// (the first kPrintedGlErrors of the process; later ones are only counted);
// returns whether there was one.
bool reportGlErrors(const char* call, const char* file, int line);

inline constexpr std::uint64_t kPrintedGlErrors = 32;  // a broken frame loop must not flood the terminal

// How many GL errors reportGlErrors has seen in this process.
std::uint64_t glErrorCount();

}  // namespace platform::gfx

#define VK_GL(call)                                                  \
    do {                                                             \
        call;                                                        \
        ::platform::gfx::reportGlErrors(#call, __FILE__, __LINE__);  \
    } while (0)
