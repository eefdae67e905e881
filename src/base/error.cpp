/*
 * Turns failures into thrown RaisedError values and, at the end, into the handler's return value.
 * Text and note are made printable before the throw; reportFailure does it again, which leaves a
 * raised text unchanged.
 */
#include "base/error.h"

#include <cstdarg>
#include <cstdio>
#include <strings.h>
#include <vector>

#include "base/printable_text.h"
#include "platform/message_box.h"

namespace base {

namespace {
constexpr const char* kFailureCaption = "Error critico";
}  // namespace

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up the list it reads, so it gets a copy and args stays fresh for the
    // second pass.
    va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    // A negative length (a vsnprintf error) leaves the text empty.
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);
    return text;
}

void raiseText(std::string text) { throw RaisedError(printableText(text)); }

void raiseNull() { throw RaisedError(std::nullopt); }

void raiseNoted(std::string text, std::string note) {
    throw RaisedError(printableText(text), printableText(note));
}

bool isQuietEnd(const char* text) { return text == nullptr || strcasecmp(text, "ok") == 0; }

int reportFailure(const char* text, FailureBox box) {
    if (isQuietEnd(text)) return 0;
    const std::string shown = printableText(text);
    std::fprintf(stderr, "%s: %s\n", kFailureCaption, shown.c_str());
    // Flushed before the box, so the line is out whatever the box call does.
    std::fflush(stderr);
    if (box == FailureBox::Shown) platform::showFailureBox(kFailureCaption, shown.c_str());
    return -1;
}

}  // namespace base
