// The binary operators of levels 2 to 5 on two evaluated operands, shared by
// the token walk and the compiled form so that both compute and check alike.
#pragma once

#include <cstdint>

#include "base/error.h"
#include "script/conversions.h"
#include "script/script_messages.h"
#include "script/script_value.h"
#include "script/token.h"

namespace script {

inline void requireNumbers(const ScriptValue& left, const ScriptValue& right, const char* message,
                           std::int32_t line) {
    if (!left.isNumber() || !right.isNumber()) base::raiseError(message, line);
}

inline bool relationHolds(std::int32_t kind, float left, float right) {
    switch (kind) {
        case kEqualEqual: return left == right;
        case kLess: return left < right;
        case kGreater: return left > right;
        case kLessEqual: return left <= right;
        case kGreaterEqual: return left >= right;
        default: return left != right;
    }
}

// l (kind) r on two numbers, for every operator of levels 2 to 5.
[[gnu::always_inline]] inline float binaryValue(std::int32_t kind, float l, float r) {
    switch (kind) {
        case kStar: return l * r;
        case kSlash: return l / r;
        case kPercent: {
            // The sign follows the dividend; by 0 the quotient truncates to 0.
            const float quotient = static_cast<float>(truncateToInt(l / r));
            return l - quotient * r;
        }
        case kPlus: return l + r;
        case kMinus: return l - r;
        case kAmpersand: return static_cast<float>(truncateToInt(r) & truncateToInt(l));
        default: return relationHolds(kind, l, r) ? 1.0f : 0.0f;
    }
}

// The message when an operand of kind is not a number.
constexpr const char* nonNumberMessage(std::int32_t kind) {
    return kind == kAmpersand ? messages::kUnknownError : messages::kNonNumericOperation;
}

// value = value (kind) right. Division and remainder by 0 leave the left
// operand as it is; strings cannot be joined. line is for the messages.
[[gnu::always_inline]] inline void applyBinary(std::int32_t kind, ScriptValue& value, const ScriptValue& right,
                                               std::int32_t line) {
    if (kind == kSlash) {
        if (!right.isNumber()) base::raiseError(messages::kUnknownError, line);
        if (right.number() == 0.0f) return;
    }
    requireNumbers(value, right, nonNumberMessage(kind), line);
    value.makeNumber(binaryValue(kind, value.number(), right.number()));
}

// l | r or l ^ r on their truncations.
inline float orValue(bool isOr, float l, float r) {
    const std::int32_t right = truncateToInt(r);
    const std::int32_t left = truncateToInt(l);
    return static_cast<float>(isOr ? (right | left) : (right ^ left));
}

// l | r or l ^ r, both numbers ("Error desconocido").
inline void applyOr(bool isOr, ScriptValue& value, const ScriptValue& right, std::int32_t line) {
    requireNumbers(value, right, messages::kUnknownError, line);
    value.makeNumber(orValue(isOr, value.number(), right.number()));
}

}  // namespace script
