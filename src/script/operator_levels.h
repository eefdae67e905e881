// The operator levels of expressions and the token tests the evaluator's
// fast paths share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "script/token.h"

namespace script {

// The operator levels, tightest first (level 1 is primary):
enum OperatorLevel : int {
    kNoOperator = 0,
    kTermLevel = 2,         // * / %
    kAdditiveLevel = 3,     // + -
    kComparisonLevel = 4,   // == < > <= >= !=
    kAndLevel = 5,          // &
    kConditionalLevel = 6,  // ? :
    kOrLevel = 7,           // | ^
};

// The level of each operator token, kNoOperator for every other token.
inline constexpr std::array<std::uint8_t, kTokenNameCount> kOperatorLevels = [] {
    std::array<std::uint8_t, kTokenNameCount> levels{};
    levels[kStar] = levels[kSlash] = levels[kPercent] = kTermLevel;
    levels[kPlus] = levels[kMinus] = kAdditiveLevel;
    for (int kind = kEqualEqual; kind <= kNotEqual; ++kind) levels[kind] = kComparisonLevel;
    levels[kAmpersand] = kAndLevel;
    levels[kQuestion] = kConditionalLevel;
    levels[kBar] = levels[kCaret] = kOrLevel;
    return levels;
}();

inline int operatorLevel(const Token* token) {
    if (token->kind >= kTokenNameCount) return kNoOperator;
    return kOperatorLevels[static_cast<std::size_t>(token->kind)];
}

// True when the token is an operator of levels 2 to level: a level whose next
// token is none of these has nothing to do.
inline bool operatorUpTo(const Token* token, int level) {
    const int found = operatorLevel(token);
    return found != kNoOperator && found <= level;
}

// The constants e and pi and the functions of one operand, and pow.
inline bool isBuiltInKind(std::int32_t kind) {
    return kind == kE || kind == kPi || (kind >= kSqrt && kind <= kAbs) || kind == kPow;
}

// What primary reads with its operands: unary '-' and '!' and the built-ins.
inline bool takesOperands(std::int32_t kind) { return kind == kMinus || kind == kBang || isBuiltInKind(kind); }

// What may follow a variable besides an operator: an index, an assignment, a
// member name or an argument list.
inline bool startsVariableSuffix(std::int32_t kind) {
    return kind == kOpenBracket || kind == kAssign || kind == kMember || kind == kOpenParen;
}

}  // namespace script
