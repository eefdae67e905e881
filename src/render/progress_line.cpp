/*
 * Keeps one status line on standard error up to date. update limits how often it is redrawn, end
 * forces a last redraw and a newline, and both set last_ before print, which measures the elapsed
 * time from it.
 */
#include "render/progress_line.h"

#include <unistd.h>

#include <cstdio>

namespace render {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(250);
}

ProgressLine::ProgressLine(bool shown) : shown_(shown), start_(std::chrono::steady_clock::now()), last_(start_) {}

bool ProgressLine::onTerminal() { return isatty(STDERR_FILENO) == 1; }

void ProgressLine::update(std::int64_t frames, double showSeconds) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first call prints at once, whatever the time since the start.
    if (printed_ && now - last_ < kInterval) return;
    last_ = now;
    print(frames, showSeconds);
}

void ProgressLine::print(std::int64_t frames, double showSeconds) {
    const double seconds = std::chrono::duration<double>(last_ - start_).count();
    // An average over the whole run: 300 frames after 10 s print as 30.0.
    const double rate = seconds > 0 ? static_cast<double>(frames) / seconds : 0.0;
    // The carriage return goes back over the old line, and the trailing spaces cover what a
    // slightly longer one left behind.
    std::fprintf(stderr, "\r%lld frames, %.2f s of show, %.1f frames/s   ", static_cast<long long>(frames),
                 showSeconds, rate);
    std::fflush(stderr);
    printed_ = true;
}

void ProgressLine::end(std::int64_t frames, double showSeconds) {
    // With no line begun there is none to end; clearing printed_ below makes a repeated end
    // silent.
    if (!printed_) return;
    last_ = std::chrono::steady_clock::now();
    print(frames, showSeconds);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    printed_ = false;
}

}  // namespace render
