// The error model: every failure anywhere is a raised text that travels up,
// unchanged, to the one handler of the entry point. Nothing catches it on the way.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace base {

// The thrown value. A null text (no text at all) ends the show quietly, like "ok".
class RaisedError {
public:
    explicit RaisedError(std::optional<std::string> text) : text_(std::move(text)) {}
    bool isNull() const { return !text_.has_value(); }
    const char* text() const { return text_ ? text_->c_str() : nullptr; }

private:
    std::optional<std::string> text_;
};

// Formats printf-style, keeping the whole text however long it is.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text is thrown as one line of printable text: bytes that are not
// printable (quoted from a file, most often) are written as \xNN.
[[noreturn]] void raiseText(std::string text);
[[noreturn]] void raiseNull();

// A message without arguments is thrown as it stands, without formatting,
// so a '%' in it stays a '%'.
[[noreturn]] inline void raiseError(const char* message) { raiseText(message); }

template <typename... Args>
    requires(sizeof...(Args) > 0)
[[noreturn]] void raiseError(const char* format, Args... args) {
    raiseText(formatText(format, args...));
}

// True for the quiet end: a null text, or "ok" in any letter case.
bool isQuietEnd(const char* text);

// Whether a failure is also shown in a message box: the player shows one where
// there is a display (no --headless); the tools never do.
enum class FailureBox { None, Shown };

// The handler's final decision after the clean-up: 0 for a quiet end; otherwise
// the line "Error critico: TEXT" on standard error, the "Error critico" box when
// box asks for it, and -1. TEXT is shown as printable text, like a raised one.
int reportFailure(const char* text, FailureBox box = FailureBox::None);

}  // namespace base
