#include "script/timer.h"

#include <new>

#include "base/show_clock.h"
#include "script/conversions.h"

namespace script {

Timer* globalTimer = nullptr;

Timer::Timer() : frequency_(base::clockFrequency()) {
    if (globalTimer == nullptr) globalTimer = this;
}

Timer::~Timer() {
    if (globalTimer == this) globalTimer = nullptr;
}

ScriptObject* Timer::createInstance() { return new (std::nothrow) Timer(); }

void Timer::globalStart() {
    origin_ = base::clockCounter();
    markTime_ = 0;
}

std::int32_t Timer::elapsed() const {
    const double milliseconds = static_cast<double>(base::clockCounter() - origin_) * 1000.0 / frequency_;
    return truncateToInt(milliseconds);
}

void Timer::start() { markTime_ = elapsed(); }

std::int32_t Timer::sinceMark() const { return elapsed() - markTime_; }

// ORDER: members are matched in this order.
ScriptValue& Timer::callMember(ScriptValue& result, const char* member, int argumentCount,
                                       ScriptValue*, std::int32_t line) {
    static constexpr const char* kMembers[] = {"globalStart", "start", "getGlobalTime", "getTime"};
    const int index = findMember(member, kMembers);
    if (index < 0) raiseUnknownMember(member, argumentCount, line);
    requireArgumentCount(member, argumentCount, 0, line);
    switch (index) {
        case 0: globalStart(); result.makeNumber(0.0f); break;
        case 1: start(); result.makeNumber(0.0f); break;
        case 2: result.makeNumber(static_cast<float>(elapsed())); break;
        default: result.makeNumber(static_cast<float>(sinceMark())); break;
    }
    return result;
}

}  // namespace script
