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

// value = value (kind) right. Division and remainder by 0 leave the left
// operand as it is; strings cannot be joined. line is for the messages.
[[gnu::always_inline]] inline void applyBinary(std::int32_t kind, ScriptValue& value, const ScriptValue& right,
                                               std::int32_t line) {
    if (kind == kSlash) {
        if (!right.isNumber()) base::raiseError(messages::kUnknownError, line);
        if (right.number() == 0.0f) return;
    }
    requireNumbers(value, right, kind == kAmpersand ? messages::kUnknownError : messages::kNonNumericOperation, line);
    const float l = value.number();
    const float r = right.number();
    switch (kind) {
        case kStar: value.makeNumber(l * r); return;
        case kSlash: value.makeNumber(l / r); return;
        case kPercent: {
            // The sign follows the dividend; by 0 the quotient truncates to 0.
            const float quotient = static_cast<float>(truncateToInt(l / r));
            value.makeNumber(l - quotient * r);
            return;
        }
        case kPlus: value.makeNumber(l + r); return;
        case kMinus: value.makeNumber(l - r); return;
        case kAmpersand: value.makeNumber(static_cast<float>(truncateToInt(r) & truncateToInt(l))); return;
        default: value.makeNumber(relationHolds(kind, l, r) ? 1.0f : 0.0f); return;
    }
}

// l | r or l ^ r on their truncations, both numbers ("Error desconocido").
inline void applyOr(bool isOr, ScriptValue& value, const ScriptValue& right, std::int32_t line) {
    requireNumbers(value, right, messages::kUnknownError, line);
    const std::int32_t r = truncateToInt(right.number());
    const std::int32_t l = truncateToInt(value.number());
    value.makeNumber(static_cast<float>(isOr ? (r | l) : (r ^ l)));
}

}  // namespace script
