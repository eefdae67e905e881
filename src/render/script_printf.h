// The formatting of the script's printf: the script's text is the format, and
// it must never control memory. At most one floating-point conversion (f, F,
// e, E, g, G, with flags, width and precision of at most three digits each, and
// an optional l) takes the one value; "%%" is a percent sign; any other
// conversion, a second floating-point one, or one without a value is shown as
// the literal text it is. The result is cut at 255 bytes.
#pragma once

#include <cstddef>

namespace render {

inline constexpr std::size_t kPrintfBufferSize = 256;  // the result and its terminator

// Formats `format` into `out`; `value` is the one number, or null for none.
// Returns the length written (at most 255).
std::size_t formatScriptText(char (&out)[kPrintfBufferSize], const char* format, const double* value);

}  // namespace render
