// The wall clock the show clock reads when no frame rate drives it.
#pragma once

#include <cstdint>

namespace platform {

// Steady nanoseconds since an arbitrary origin. In a web page, a script that
// reads the clock over and over without presenting a frame (waiting for a
// time in a loop) is handed back to the browser now and then, so the page
// keeps running while it waits.
std::int64_t wallClockNanoseconds();

}  // namespace platform
