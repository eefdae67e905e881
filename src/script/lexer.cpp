// The lexer: the script text becomes a list of tokens once, before anything
// runs. Identifiers are resolved here (keyword, class or variable), so every
// variable the text names exists before the first statement.
#include <cstring>
#include <new>

#include "base/error.h"
#include "script/lexer.h"
#include "script/script_messages.h"

namespace script {

namespace {

// ASCII classes only: bytes 128 to 255 belong to none.
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isNameByte(unsigned char c) { return isLetter(c) || isDigit(c) || c == '_'; }

int hexDigit(unsigned char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::int32_t singleCharacterKind(unsigned char c) {
    switch (c) {
        case '+': return kPlus;
        case '-': return kMinus;
        case '*': return kStar;
        case '/': return kSlash;
        case '^': return kCaret;
        case '(': return kOpenParen;
        case ')': return kCloseParen;
        case '{': return kOpenBrace;
        case '}': return kCloseBrace;
        case '[': return kOpenBracket;
        case ']': return kCloseBracket;
        case ',': return kComma;
        case ';': return kSemicolon;
        case ':': return kColon;
        case '?': return kQuestion;
        case '%': return kPercent;
        case '&': return kAmpersand;
        case '|': return kBar;
        default: return kNullToken;
    }
}

// ! = < >, alone or followed by '='.
std::int32_t relationKind(unsigned char c, bool withEqual) {
    switch (c) {
        case '!': return withEqual ? kNotEqual : kBang;
        case '=': return withEqual ? kEqualEqual : kAssign;
        case '<': return withEqual ? kLessEqual : kLess;
        case '>': return withEqual ? kGreaterEqual : kGreater;
        default: return kNullToken;
    }
}

// Length of the run of name bytes at text, cut after 32 bytes.
std::size_t nameLength(const char* text) {
    std::size_t length = 0;
    while (length < kMaxNameBytes && isNameByte(static_cast<unsigned char>(text[length]))) ++length;
    return length;
}

// e or E, an optional sign, digits n: the value times 10 (or 0.1) n times.
// The product is kept in double and rounded once; it stops changing once it
// is 0 or infinite, so a long exponent ends the loop early.
std::size_t readExponent(const char* text, float& value) {
    std::size_t length = 0;
    if (text[0] != 'e' && text[0] != 'E') return 0;
    ++length;
    double factor = 10.0;
    if (text[length] == '-') {
        factor = static_cast<double>(0.1f);
        ++length;
    } else if (text[length] == '+') {
        ++length;
    }
    std::int64_t count = 0;
    constexpr std::int64_t kCountLimit = 100000;  // far past where any float saturates
    while (isDigit(static_cast<unsigned char>(text[length]))) {
        count = count * 10 + (text[length] - '0');
        if (count > kCountLimit) count = kCountLimit;
        ++length;
    }
    double product = value;
    for (std::int64_t i = 0; i < count && product != 0.0 && product - product == 0.0; ++i) product *= factor;
    value = static_cast<float>(product);
    return length;
}

// A number literal at text: the bytes consumed (0 when there is none) and its value.
std::size_t readNumber(const char* text, float& value) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t hex = 0;  // wraps past eight digits
        std::size_t length = 2;
        for (int digit; (digit = hexDigit(static_cast<unsigned char>(text[length]))) >= 0; ++length)
            hex = hex * 16u + static_cast<std::uint32_t>(digit);
        value = static_cast<float>(hex);
        return length;
    }
    if (!isDigit(first) && first != '.') return 0;
    float mantissa = 0.0f;
    float divisor = 1.0f;
    float step = 1.0f;
    std::size_t length = 0;
    for (;; ++length) {
        const auto c = static_cast<unsigned char>(text[length]);
        if (isDigit(c)) {
            mantissa = mantissa * 10.0f + static_cast<float>(c - '0');
            divisor = divisor * step;
        } else if (c == '.' && step == 1.0f) {
            step = 10.0f;
        } else {
            break;
        }
    }
    value = mantissa / divisor;
    return length + readExponent(text + length, value);
}

}  // namespace

base::SourcePosition sourcePosition(const char* text, std::size_t offset) {
    base::SourcePosition position;
    for (std::size_t i = 0; i < offset && text[i] != '\0'; ++i) {
        if (text[i] == '\n') {
            ++position.line;
            position.column = 1;
        } else {
            ++position.column;
        }
    }
    return position;
}

TokenList Lexer::tokenize(const char* text) {
    std::size_t i = 0;
    try {
        tokens_ = TokenList();
        line_ = 1;
        const std::size_t length = std::strlen(text);
        for (;;) {
            // White space, newlines and line comments; each newline counts a line.
            while (i < length) {
                const auto c = static_cast<unsigned char>(text[i]);
                if (c == '\n') {
                    ++line_;
                    ++i;
                } else if (c <= 32) {
                    ++i;
                } else if (c == '/' && text[i + 1] == '/') {
                    while (i < length && text[i] != '\n') ++i;
                } else {
                    break;
                }
            }
            if (i >= length) break;
            names_.budget().charge(std::int64_t{sizeof(Token)});
            Token& token = tokens_.append(kNullToken, line_, i);
            i += scanToken(text + i, token);
        }
        tokens_.finish();
        return std::move(tokens_);
    } catch (const std::bad_alloc&) {
        base::raiseError(messages::kOutOfMemory);
    } catch (const base::RaisedError& error) {
        // At the token being scanned.
        throw error.at(sourcePosition(text, i));
    }
}

// One token starting at text (not white space, not NUL); the bytes consumed.
std::size_t Lexer::scanToken(const char* text, Token& token) {
    const auto c = static_cast<unsigned char>(text[0]);
    if (std::int32_t kind = singleCharacterKind(c); kind != kNullToken) {
        token.kind = kind;
        return 1;
    }
    if (c == '!' || c == '=' || c == '<' || c == '>') {
        const bool withEqual = text[1] == '=';
        token.kind = relationKind(c, withEqual);
        return withEqual ? 2 : 1;
    }
    if (c == '"') return scanString(text, token);
    if (c == '\'') return scanCharacter(text, token);
    if (c == '.' && isLetter(static_cast<unsigned char>(text[1]))) return scanMemberName(text, token);
    if (c == '.' && text[1] == '_') base::raiseError(messages::kBadCharacterAfterDot, line_);
    if (isLetter(c) || c == '_') return scanIdentifier(text, token);
    const std::size_t length = readNumber(text, token.number);
    if (length == 0) base::raiseError(messages::kBadCharacter, line_);
    token.kind = kConstant;
    return length;
}

// A keyword, a registered class (51 + its index) or a variable, first match wins.
std::size_t Lexer::scanIdentifier(const char* text, Token& token) {
    const std::size_t length = nameLength(text);
    char name[kMaxNameBytes + 1] = {};
    std::memcpy(name, text, length);
    if (std::int32_t kind = names_.keywordKind(name); kind != kNullToken) {
        token.kind = kind;
    } else if (int classIndex = names_.findClass(name); classIndex >= 0) {
        token.kind = kFirstClass + classIndex;
    } else {
        token.kind = kVariable;
        token.variable = names_.findOrCreateVariable(name);
    }
    return length;
}

// A dot and the member name after it, one token.
std::size_t Lexer::scanMemberName(const char* text, Token& token) {
    const std::size_t length = nameLength(text + 1);
    token.kind = kMember;
    names_.budget().charge(static_cast<std::int64_t>(length) + 1);
    token.text = tokens_.keepText(std::string(text + 1, length));
    return 1 + length;
}

// "..." with \n for a newline and a backslash taking the next byte literally.
// Runs to the end of the text when unterminated; keeps at most 255 bytes.
std::size_t Lexer::scanString(const char* text, Token& token) {
    std::string content;
    std::size_t length = 1;
    while (text[length] != 0 && text[length] != '"') {
        char byte = text[length];
        if (byte == '\\') {
            if (text[length + 1] == 0) {
                ++length;
                break;
            }
            byte = text[length + 1] == 'n' ? '\n' : text[length + 1];
            ++length;
        }
        ++length;
        if (content.size() < kMaxTextBytes) content.push_back(byte);
    }
    if (text[length] == '"') ++length;
    token.kind = kStringLiteral;
    names_.budget().charge(static_cast<std::int64_t>(content.size()) + 1);
    token.text = tokens_.keepText(std::move(content));
    return length;
}

// 'c' or '\c': the code of the byte as a signed 8-bit value.
std::size_t Lexer::scanCharacter(const char* text, Token& token) {
    if (text[1] == '\'') base::raiseError(messages::kEmptyCharacterLiteral, line_);
    std::size_t quote = 2;  // where the closing quote must stand
    char byte = text[1];
    if (byte == '\\') {
        byte = text[2];
        quote = 3;
    }
    if (text[quote - 1] == 0) --quote;  // the text ended inside the literal
    if (text[quote] != '\'') base::raiseError(messages::kMissingCharacterQuote, text + quote, line_);
    token.kind = kConstant;
    token.number = static_cast<float>(static_cast<signed char>(byte));
    return quote + 1;
}

}  // namespace script
