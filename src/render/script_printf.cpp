#include "render/script_printf.h"

#include <cstdio>
#include <cstring>

namespace render {

namespace {

constexpr int kMaxFieldDigits = 3;  // width and precision stay below 1000

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isFloatConversion(char c) {
    return c == 'f' || c == 'F' || c == 'e' || c == 'E' || c == 'g' || c == 'G';
}

// Appends to a buffer, cutting at its last byte.
class Output {
public:
    explicit Output(char (&buffer)[kPrintfBufferSize]) : buffer_(buffer) { buffer_[0] = 0; }
    void append(const char* text, std::size_t length) {
        const std::size_t room = kPrintfBufferSize - 1 - length_;
        if (length > room) length = room;
        std::memcpy(buffer_ + length_, text, length);
        length_ += length;
        buffer_[length_] = 0;
    }
    void append(char c) { append(&c, 1); }
    std::size_t length() const { return length_; }

private:
    char (&buffer_)[kPrintfBufferSize];
    std::size_t length_ = 0;
};

// Skips at most kMaxFieldDigits digits; false when there are more.
bool skipField(const char*& p) {
    int digits = 0;
    while (isDigit(*p)) {
        ++p;
        if (++digits > kMaxFieldDigits) return false;
    }
    return true;
}

// The floating-point conversion that starts at `percent`: its end (one past
// the conversion letter), or null when it is not one.
//   % flags* width? (. precision?)? l? [fFeEgG]
const char* floatConversionEnd(const char* percent) {
    const char* p = percent + 1;
    while (isFlag(*p)) ++p;
    if (!skipField(p)) return nullptr;
    if (*p == '.') {
        ++p;
        if (!skipField(p)) return nullptr;
    }
    if (*p == 'l') ++p;
    return isFloatConversion(*p) ? p + 1 : nullptr;
}

}  // namespace

std::size_t formatScriptText(char (&out)[kPrintfBufferSize], const char* format, const double* value) {
    Output output(out);
    bool valueUsed = value == nullptr;
    for (const char* p = format; *p != 0;) {
        if (*p != '%') {
            output.append(*p++);
            continue;
        }
        if (p[1] == '%') {
            output.append('%');
            p += 2;
            continue;
        }
        const char* end = valueUsed ? nullptr : floatConversionEnd(p);
        if (end == nullptr) {  // shown as it is written; what follows the '%' is copied as text
            output.append(*p++);
            continue;
        }
        // The conversion alone; one with a long run of flags is shown as text.
        char conversion[32];
        const std::size_t length = static_cast<std::size_t>(end - p);
        if (length >= sizeof conversion) {
            output.append(*p++);
            continue;
        }
        std::memcpy(conversion, p, length);
        conversion[length] = 0;
        char number[kPrintfBufferSize];
        const int written = std::snprintf(number, sizeof number, conversion, *value);
        if (written > 0) output.append(number, std::strlen(number));
        valueUsed = true;
        p = end;
    }
    return output.length();
}

}  // namespace render
