/*
 * Reads the steady clock once and, in a page, lets that reading decide whether to yield.
 */
#include "platform/wall_clock.h"

#include <chrono>

#ifdef __EMSCRIPTEN__
#include "platform/web/page.h"
#endif

namespace platform {

std::int64_t wallClockNanoseconds() {
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
#ifdef __EMSCRIPTEN__
    // May wait for an animation frame, so the value returned can predate the wait.
    web::clockRead(now);
#endif
    return now;
}

}  // namespace platform
