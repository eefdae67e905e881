// The error model: every failure anywhere is a raised text that travels up,
// unchanged, to the one handler of the entry point. Nothing catches it on the way.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace base {

// Where in the show's script a failure happened: line and column from 1.
struct SourcePosition {
    int line = 1;
    int column = 1;
};

// The thrown value. A null text (no text at all) ends the show quietly, like "ok".
// Besides its text, which is all the failure box and the last line show, it
// may carry where in the script it was raised and a note that names what the
// text leaves out; the entry point writes both before the text.
class RaisedError {
public:
    explicit RaisedError(std::optional<std::string> text, std::string note = {})
        : text_(std::move(text)), note_(std::move(note)) {}
    bool isNull() const { return !text_.has_value(); }
    const char* text() const { return text_ ? text_->c_str() : nullptr; }
    const std::optional<SourcePosition>& position() const { return position_; }
    const std::string& note() const { return note_; }

    // The same failure, raised at this place of the script.
    RaisedError at(SourcePosition position) const {
        RaisedError placed = *this;
        placed.position_ = position;
        return placed;
    }

private:
    std::optional<std::string> text_;
    std::optional<SourcePosition> position_;
    std::string note_;
};

// Formats printf-style, keeping the whole text however long it is.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The text is thrown as one line of printable text: bytes that are not
// printable (quoted from a file, most often) are written as \xNN.
[[noreturn]] void raiseText(std::string text);
[[noreturn]] void raiseNull();
// The text, with a note for the one who reads standard error.
[[noreturn]] void raiseNoted(std::string text, std::string note);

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
