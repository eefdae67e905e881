// GL diagnostics. In a debug build (NDEBUG not defined) VK_GL(call) checks
// glGetError after the call and prints the failing call with its file and line;
// in a release build it is the call alone.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>

namespace platform::gfx {

// Prints "GL error NAME (0xCODE) after CALL at FILE:LINE" for every pending error;
// returns whether there was one.
bool reportGlErrors(const char* call, const char* file, int line);

// How many GL errors reportGlErrors has seen in this process (tests expect none).
std::uint64_t glErrorCount();

}  // namespace platform::gfx

#ifndef NDEBUG
#define VK_GL(call)                                                      \
    do {                                                                 \
        call;                                                            \
        ::platform::gfx::reportGlErrors(#call, __FILE__, __LINE__);      \
    } while (0)
#else
#define VK_GL(call) \
    do {            \
        call;       \
    } while (0)
#endif
