// The constants and functions of primary. Functions compute in double and
// round their result to a 32-bit float.
#include <cmath>
#include <numbers>

#include "base/error.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/token_walk.h"
#include "script/operator_levels.h"
#include "script/script_messages.h"

namespace script {

// The function token has been consumed; its operands follow.
void TokenWalk::builtInFunction(std::int32_t kind, ScriptValue& result) {
    switch (kind) {
        case kE: result.makeNumber(static_cast<float>(std::numbers::e)); return;
        case kPi: result.makeNumber(static_cast<float>(std::numbers::pi)); return;
        case kPow: {
            expect(kOpenParen);
            const double base = numberOperand();
            expect(kComma);
            const double exponent = numberOperand();
            expect(kCloseParen);
            result.makeNumber(static_cast<float>(std::pow(base, exponent)));
            return;
        }
        default:
            operand(result);
            applyFunction(kind, result);
            return;
    }
}

void TokenWalk::applyFunction(std::int32_t kind, ScriptValue& value) {
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, state_.line);
    value.makeNumber(state_.functionValue(kind, value.number()));
}

}  // namespace script
