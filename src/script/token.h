// Tokens: the script is turned into a list of them once, before any of it runs;
// the interpreter walks the list with a cursor and loops walk back over it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace script {

struct Variable;

// Token kind codes. ORDER: tokenNames is indexed by these.
enum TokenKind : std::int32_t {
    kNullToken = 0,
    kE = 1,
    kPi = 2,
    kVariable = 3,
    kConstant = 4,       // number or character literal
    kStringLiteral = 5,
    kPlus = 6,
    kMinus = 7,
    kStar = 8,
    kSlash = 9,
    kPercent = 10,
    kAmpersand = 11,
    kBar = 12,
    kCaret = 13,
    kEqualEqual = 14,
    kLess = 15,
    kGreater = 16,
    kLessEqual = 17,
    kGreaterEqual = 18,
    kNotEqual = 19,
    kSqrt = 20,
    kSin = 21,
    kCos = 22,
    kTan = 23,
    kAtan = 24,
    kLog = 25,
    kLog10 = 26,
    kExp = 27,
    kRand = 28,
    kFloor = 29,
    kAbs = 30,
    kBang = 31,
    kPow = 32,
    kAssign = 33,
    kQuestion = 34,
    kColon = 35,
    kIf = 36,
    kWhile = 37,
    kOpenParen = 38,
    kCloseParen = 39,
    kOpenBrace = 40,
    kCloseBrace = 41,
    kOpenBracket = 42,
    kCloseBracket = 43,
    kComma = 44,
    kSemicolon = 45,
    kMember = 46,        // a dot and a member name, one token
    kFloatType = 47,     // float and int
    kStringType = 48,
    kElse = 49,
    kFirstClass = 51,    // 51 + i: the i-th registered class
};

inline constexpr int kTokenNameCount = 50;
extern const char* const tokenNames[kTokenNameCount];

struct Token {
    const Token* next = nullptr;
    std::int32_t kind = kNullToken;
    std::int32_t line = 0;            // line on which the token starts, from 1
    float number = 0.0f;              // kConstant
    const char* text = nullptr;       // kStringLiteral and kMember: owned by the list
    Variable* variable = nullptr;     // kVariable
};

// The tokens of one script, in source order, linked through next (null after
// the last). They also lie side by side, followed by an end token of kind
// kNullToken, so the interpreter steps to the following token without a
// load: first() .. end() is the same list. Owns the tokens and their texts;
// the variables they name belong to the Interpreter.
class TokenList {
public:
    const Token* head() const { return tokens_.size() > 1 ? tokens_.data() : nullptr; }
    const Token* first() const { return tokens_.data(); }  // the end token when there is none
    const Token* end() const { return tokens_.data() + tokens_.size() - 1; }
    std::size_t size() const { return tokens_.empty() ? 0 : tokens_.size() - 1; }

    // While scanning: the reference is valid until the next append. offset:
    // where in the text the token starts, for the messages' positions.
    Token& append(std::int32_t kind, std::int32_t line, std::size_t offset = 0);
    // The text offset of the index-th token (the end token: the last one's).
    std::size_t offsetOf(std::size_t index) const;
    const char* keepText(std::string text);  // a copy that lives as long as the list
    // After scanning: adds the end token and links the list.
    void finish();

private:
    std::vector<Token> tokens_;
    std::vector<std::size_t> offsets_;  // beside the tokens, out of the interpreter's way
    std::vector<std::unique_ptr<char[]>> texts_;
};

}  // namespace script
