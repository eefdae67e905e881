// Passing over tokens without running them: nothing is evaluated, nothing is
// assigned, no member is called.
//
// A statement is passed over by a plain walk to its end. The false
// alternative of a conditional whose condition held is passed over as far as
// the false path would have read it; that reading depends on the values of
// the conditionals nested in it (a false one passes over its true
// alternative like a statement, up to the ':'), which are unknown here. So
// every reading is followed at once, as the set of tokens where each may end:
// a message is raised only when no reading of any values gets through, and
// none that depends on a value (a call of a plain name, which would be
// refused, or an operand of the wrong kind).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "script/token.h"

namespace script {

// A few tokens of one list, distinct and in list order: where the readings of
// some tokens may end. Most hold one; up to four take no allocation.
class TokenEnds {
public:
    TokenEnds() = default;
    explicit TokenEnds(const Token* token) { add(token); }

    void add(const Token* token);
    void addAll(const TokenEnds& other);
    bool empty() const { return count_ == 0; }
    const Token* last() const { return data()[count_ - 1]; }
    const Token* const* begin() const { return data(); }
    const Token* const* end() const { return data() + count_; }

private:
    const Token* const* data() const { return spilled_.empty() ? inline_.data() : spilled_.data(); }

    std::array<const Token*, 4> inline_{};
    std::vector<const Token*> spilled_;  // every end, once there are more than four
    std::size_t count_ = 0;
};

// Everything up to and including the next ';' outside braces, or one braced
// block and a ';' right after it; it stops in front of a ':' outside braces.
// Parentheses are not counted and an if with an else is not taken as a whole:
// the language's statements rely on exactly this walk.
const Token* statementEnd(const Token* start);

// Reads as the expression reader reads, without values. classCount tells
// declarations from unknown tokens; line is what its messages name; depth is
// the nesting of the expression being read, which every level it enters
// deepens as the reader's would.
class TokenSkipper {
public:
    TokenSkipper(int classCount, std::int32_t line, int& depth) : classCount_(classCount), line_(line), depth_(depth) {}

    // Where passing over the false alternative that starts at start ends:
    // one primary and the operators of levels 2 to 5. Of several possible
    // ends, the farthest at which the readers around it can go on (a '|' or
    // '^', or what ends an expression, an index or an argument), else the
    // farthest. Raises the first failure met when no reading ends.
    const Token* alternativeEnd(const Token* start);
    // The same, or null when no reading ends, without raising.
    const Token* alternativeEndOrNull(const Token* start);

private:
    TokenEnds alternative(const TokenEnds& starts);
    TokenEnds expression(const TokenEnds& starts);
    TokenEnds operatorsUpToAnd(const TokenEnds& starts);
    TokenEnds conditionals(const TokenEnds& starts);
    TokenEnds alternativesOf(const Token* afterQuestion);
    TokenEnds primary(const TokenEnds& starts);
    void primaryFrom(const Token* start, TokenEnds& ends);
    TokenEnds operands(std::int32_t kind, const Token* start);
    TokenEnds declarators(const Token* start);
    TokenEnds variable(const TokenEnds& starts);
    void variableFrom(const Token* start, TokenEnds& ends);
    TokenEnds arguments(const TokenEnds& openParens);
    TokenEnds expect(const TokenEnds& ends, std::int32_t kind);

    // The reading from here cannot go on: kept when it is the first failure.
    void fail(const char* message);
    void failWithKind(const char* message, std::int32_t kind);
    void failExpected(std::int32_t kind);

    int classCount_;
    std::int32_t line_;
    int& depth_;
    std::string failure_;  // the first failure's message; empty while none
};

}  // namespace script
