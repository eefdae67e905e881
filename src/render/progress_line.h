// ProgressLine: while a show is captured or recorded, one line on standard
// error, rewritten in place a few times a second: frames, show time and
// frames per second. Only on a terminal; a file or pipe gets nothing.
#pragma once

#include <chrono>
#include <cstdint>

namespace render {

class ProgressLine {
public:
    // `shown` is usually whether standard error is a terminal.
    explicit ProgressLine(bool shown);
    static bool onTerminal();

    void update(std::int64_t frames, double showSeconds);
    // The last figures, then the line's end, so whatever follows starts on its own.
    void end(std::int64_t frames, double showSeconds);

private:
    void print(std::int64_t frames, double showSeconds);

    bool shown_;
    bool printed_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};

}  // namespace render
