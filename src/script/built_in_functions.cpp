// The constants and functions of primary. Functions compute in double and
// round their result to a 32-bit float.
#include <cmath>
#include <numbers>

#include "base/error.h"
#include "script/conversions.h"
#include "script/current_line.h"
#include "script/interpreter.h"
#include "script/random_generator.h"
#include "script/script_messages.h"

namespace script {

bool Interpreter::isBuiltIn(std::int32_t kind) {
    return kind == kE || kind == kPi || (kind >= kSqrt && kind <= kAbs) || kind == kPow;
}

// The function token has been consumed; its operand follows.
void Interpreter::builtInFunction(std::int32_t kind, ScriptValue& result) {
    switch (kind) {
        case kE: result.makeNumber(static_cast<float>(std::numbers::e)); return;
        case kPi: result.makeNumber(static_cast<float>(std::numbers::pi)); return;
        case kSqrt:
        case kLog:
        case kLog10: {
            // Negative operands come back unchanged.
            primary(result);
            if (!result.isNumber()) base::raiseError(messages::kUnknownError, currentLine);
            const double v = result.number();
            if (v < 0.0) return;
            const double value = kind == kSqrt ? std::sqrt(v) : kind == kLog ? std::log(v) : std::log10(v);
            result.makeNumber(static_cast<float>(value));
            return;
        }
        case kSin: result.makeNumber(static_cast<float>(std::sin(double{numberOperand()}))); return;
        case kCos: result.makeNumber(static_cast<float>(std::cos(double{numberOperand()}))); return;
        case kTan: result.makeNumber(static_cast<float>(std::tan(double{numberOperand()}))); return;
        case kAtan: result.makeNumber(static_cast<float>(std::atan(double{numberOperand()}))); return;
        case kExp: result.makeNumber(static_cast<float>(std::exp(double{numberOperand()}))); return;
        case kFloor: result.makeNumber(std::floor(numberOperand())); return;
        case kAbs: result.makeNumber(std::fabs(numberOperand())); return;
        case kRand: result.makeNumber(randomFunction()); return;
        case kPow: {
            expect(kOpenParen);
            const double base = numberOperand();
            expect(kComma);
            const double exponent = numberOperand();
            expect(kCloseParen);
            result.makeNumber(static_cast<float>(std::pow(base, exponent)));
            return;
        }
        default: return;
    }
}

// rand n: a negative n reseeds with -n first. 0 gives the raw output, 1 a
// fraction in [0, 1), larger n an integer from 0 to n - 1. The product r × n
// is formed in 64 bits, so large n cannot overflow it.
float Interpreter::randomFunction() {
    std::int64_t n = roundToInt(numberOperand());
    if (n < 0) {
        n = -n;
        seedRandom(static_cast<std::uint32_t>(n));
    }
    const std::int64_t r = nextRandom();
    if (n == 0) return static_cast<float>(r);
    if (n == 1) return static_cast<float>(r) / 32768.0f;
    return static_cast<float>(r * n / 32768);
}

}  // namespace script
