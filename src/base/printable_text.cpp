/*
 * Walks the bytes from left to right, copying each printable character whole and escaping whatever
 * does not start one. The decoder only answers with a length, and 0 sends a single byte to the
 * escape branch.
 */
#include "base/printable_text.h"

#include <cstddef>
#include <cstdint>

namespace base {
namespace {

constexpr bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence of a printable character
// starting at bytes[i], or 0 when none starts there.
std::size_t printableSequenceAt(std::string_view bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    if (lead >= 0x20 && lead < 0x7F) return 1;
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t lowest = 0;  // the smallest code point of this length (no overlong forms)
    // C0 and C1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1Fu, lowest = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0Fu, lowest = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07u, lowest = 0x10000;
    else return 0;
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + length > bytes.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[i + k]);
        if (!isContinuation(next)) return 0;
        // Each following byte adds six bits: C3 B1 gives 3, then 3 * 64 + 0x31 = 0xF1.
        code = code << 6 | (next & 0x3Fu);
    }
    // The surrogate range D800 to DFFF holds no characters.
    const bool wellFormed = code >= lowest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    const bool control = code < 0xA0 || code == 0x2028 || code == 0x2029;
    return wellFormed && !control ? length : 0;
}

}  // namespace

std::string printableText(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (const std::size_t length = printableSequenceAt(bytes, i)) {
            text.append(bytes.substr(i, length));
            i += length;
            continue;
        }
        // Only one byte is consumed, so a valid character right after a stray byte survives. A
        // line feed becomes \x0a.
        const auto byte = static_cast<unsigned char>(bytes[i++]);
        text += "\\x";
        text += kHex[byte >> 4];
        text += kHex[byte & 0xF];
    }
    return text;
}

}  // namespace base
