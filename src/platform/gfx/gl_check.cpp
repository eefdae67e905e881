/*
 * Drains GL's pending error flags after a call, prints them with the call site and keeps one
 * running count. The VK_GL macro runs reportGlErrors() after the call it wraps, and glErrorCount()
 * exposes the total, which goes on rising after printing stops.
 */
#include "platform/gfx/gl_check.h"

#include <cstdio>

namespace platform::gfx {

namespace {
const char* errorName(GLenum error) {
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return "unknown GL error";
    }
}
std::uint64_t errorCount = 0;
}  // namespace

std::uint64_t glErrorCount() { return errorCount; }

bool reportGlErrors(const char* call, const char* file, int line) {
    bool any = false;
    // A lost context can report errors forever; a bounded loop keeps this finite.
    for (int i = 0; i < 16; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) break;
        if (errorCount < kPrintedGlErrors)
            std::fprintf(stderr, "GL error %s (0x%04X) after %s at %s:%d\n", errorName(error), error, call, file, line);
        // Fires once, right after the last printed error: with a limit of 32, while errorCount is
        // still 31.
        if (errorCount + 1 == kPrintedGlErrors) std::fprintf(stderr, "GL errors: later ones are not shown\n");
        any = true;
        ++errorCount;
    }
    return any;
}

}  // namespace platform::gfx
