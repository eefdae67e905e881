// The constants and functions of primary. Functions compute in double and
// round their result to a 32-bit float.
#include <cmath>
#include <numbers>

#include "base/error.h"
#include "script/conversions.h"
#include "script/expression_fast_path.h"
#include "script/interpreter.h"
#include "script/operator_levels.h"
#include "script/random_generator.h"
#include "script/script_messages.h"

namespace script {

bool Interpreter::isBuiltIn(std::int32_t kind) { return isBuiltInKind(kind); }

bool Interpreter::takesOperands(std::int32_t kind) { return script::takesOperands(kind); }

namespace {

// rand n: a negative n reseeds with -n first. 0 gives the raw output, 1 a
// fraction in [0, 1), larger n an integer from 0 to n - 1. The product r × n
// is formed in 64 bits, so large n cannot overflow it.
float randomValue(RandomGenerator& generator, float operand) {
    std::int64_t n = roundToInt(operand);
    if (n < 0) {
        n = -n;
        generator.seed(static_cast<std::uint32_t>(n));
    }
    const std::int64_t r = generator.next();
    if (n == 0) return static_cast<float>(r);
    if (n == 1) return static_cast<float>(r) / 32768.0f;
    return static_cast<float>(r * n / 32768);
}

}  // namespace

// The function token has been consumed; its operands follow.
void Interpreter::builtInFunction(std::int32_t kind, ScriptValue& result) {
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

void Interpreter::applyFunction(std::int32_t kind, ScriptValue& value) {
    if (!value.isNumber()) base::raiseError(messages::kUnknownError, line_);
    value.makeNumber(functionValue(kind, value.number()));
}

float Interpreter::functionValue(std::int32_t kind, float operand) {
    const double v = operand;
    switch (kind) {
        case kSqrt:
        case kLog:
        case kLog10:
            if (v < 0.0) return operand;
            return static_cast<float>(kind == kSqrt ? std::sqrt(v) : kind == kLog ? std::log(v) : std::log10(v));
        case kSin: return static_cast<float>(std::sin(v));
        case kCos: return static_cast<float>(std::cos(v));
        case kTan: return static_cast<float>(std::tan(v));
        case kAtan: return static_cast<float>(std::atan(v));
        case kExp: return static_cast<float>(std::exp(v));
        case kFloor: return std::floor(operand);
        case kAbs: return std::fabs(operand);
        default: return randomValue(random_, operand);
    }
}

}  // namespace script
