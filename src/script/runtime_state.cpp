/*
 * Applies the assignment rule, fills declared variables and computes the built-in functions. Both
 * declaration paths check the current element, then fill it or the whole table; newInstance keeps
 * ownership in instances while elements hold plain pointers. raise reads line when it is called,
 * so line must be set before any of these operations run.
 */
#include "script/runtime_state.h"

#include <cmath>
#include <utility>

#include "base/error.h"
#include "script/conversions.h"
#include "script/script_messages.h"
#include "script/token.h"

namespace script {

void RuntimeState::assign(Element& target, const ScriptValue& value) {
    // Differing kinds pass only for a number going into an empty element. An Empty value into an
    // Empty element has equal kinds and reaches store.
    if (target.kind() != value.kind()) {
        if (!target.isEmpty()) raiseAssignDifferentKind();
        if (!value.isNumber()) raiseAssignToUndefined();
    }
    if (value.isNumber()) {
        target.makeNumber(value.number());
    } else {
        target.store(value, names.budget());
    }
}

void RuntimeState::initialiseTyped(Variable& variable, const ScriptValue& initial) {
    if (!variable.current->isEmpty()) raise(messages::kAlreadyDefined);
    if (variable.kind == VariableKind::Scalar) {
        variable.current->store(initial, names.budget());
    } else {
        for (std::int64_t i = 0; i < variable.size; ++i) variable.element(i).store(initial, names.budget());
    }
}

void RuntimeState::initialiseObjects(Variable& variable, int classIndex) {
    if (!variable.current->isEmpty()) raise(messages::kAlreadyDefined);
    ScriptObject* prototype = names.classPrototype(classIndex);
    if (variable.kind == VariableKind::Scalar) {
        setObject(*variable.current, newInstance(prototype), line);
    } else {
        for (std::int64_t i = 0; i < variable.size; ++i) setObject(variable.element(i), newInstance(prototype), line);
    }
}

ScriptObject* RuntimeState::newInstance(ScriptObject* prototype) {
    names.budget().charge(static_cast<std::int64_t>(prototype->instanceBytes()));
    std::unique_ptr<ScriptObject> instance(prototype->createInstance());
    if (instance == nullptr) base::raiseError(messages::kOutOfMemory);
    // The unique_ptr already owns the object, so a push_back that throws still frees it. Growth
    // moves only the owners, so pointers handed out earlier stay valid.
    instances.push_back(std::move(instance));
    return instances.back().get();
}

namespace {

// rand n: a negative n reseeds with -n first. 0 gives the raw output, 1 a
// fraction in [0, 1), larger n an integer from 0 to n - 1. The product r × n
// is formed in 64 bits, so large n cannot overflow it.
float randomValue(RandomGenerator& generator, float operand) {
    std::int64_t n = roundToInt(operand);
    if (n < 0) {
        n = -n;
        // n stays positive after reseeding and also sets the range: -5 seeds with 5, then yields 0
        // to 4.
        generator.seed(static_cast<std::uint32_t>(n));
    }
    const std::int64_t r = generator.next();
    if (n == 0) return static_cast<float>(r);
    if (n == 1) return static_cast<float>(r) / 32768.0f;
    // With n = 10, r = 16384 gives 163840 / 32768 = 5, and the largest r, 32767, gives 9.
    return static_cast<float>(r * n / 32768);
}

}  // namespace

// Functions compute in double and round their result to a 32-bit float.
float RuntimeState::functionValue(std::int32_t kind, float operand) {
    const double v = operand;
    switch (kind) {
        case kSqrt:
        case kLog:
        case kLog10:
            // Zero passes this test, so log and log10 of 0 give minus infinity.
            if (v < 0.0) return operand;
            return static_cast<float>(kind == kSqrt ? std::sqrt(v) : kind == kLog ? std::log(v) : std::log10(v));
        case kSin: return static_cast<float>(std::sin(v));
        case kCos: return static_cast<float>(std::cos(v));
        case kTan: return static_cast<float>(std::tan(v));
        case kAtan: return static_cast<float>(std::atan(v));
        case kExp: return static_cast<float>(std::exp(v));
        case kFloor: return std::floor(operand);
        case kAbs: return std::fabs(operand);
        // Any kind without a case above draws a random number, so a new function needs its own
        // case.
        default: return randomValue(random, operand);
    }
}

void RuntimeState::raise(const char* message) const { base::raiseError(message, line); }

void RuntimeState::raiseAssignDifferentKind() const { raise(messages::kAssignDifferentKind); }

void RuntimeState::raiseAssignToUndefined() const { raise(messages::kAssignToUndefined); }

}  // namespace script
