/*
 * Turns counts of the show's clock into whole milliseconds for scripts. Script calls arrive by
 * name in callMember, which passes them to the methods here. Two times share one origin: elapsed
 * counts from it, and sinceMark subtracts the mark that start took from elapsed.
 */
#include "app/timer.h"

#include <new>

#include "app/show_clock.h"
#include "script/conversions.h"

namespace app {

Timer* globalTimer = nullptr;

Timer::Timer() : frequency_(clockFrequency()) {
    // The first timer alive takes the global place; later ones leave it alone.
    if (globalTimer == nullptr) globalTimer = this;
}

Timer::~Timer() {
    if (globalTimer == this) globalTimer = nullptr;
}

script::ScriptObject* Timer::createInstance() { return new (std::nothrow) Timer(); }

void Timer::globalStart() {
    origin_ = clockCounter();
    // The mark is relative to the origin, so it returns to zero whenever the origin moves.
    markTime_ = 0;
}

std::int32_t Timer::elapsed() const {
    // At a frequency of 60, 90 counts give 90 * 1000 / 60 = 1500.
    const double milliseconds = static_cast<double>(clockCounter() - origin_) * 1000.0 / frequency_;
    return script::truncateToInt(milliseconds);
}

void Timer::start() { markTime_ = elapsed(); }

std::int32_t Timer::sinceMark() const { return elapsed() - markTime_; }

// ORDER: members are matched in this order.
script::ScriptValue& Timer::callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                       script::ScriptValue*) {
    // The position here is the case number in the switch below.
    static constexpr const char* kMembers[] = {"globalStart", "start", "getGlobalTime", "getTime"};
    const int index = script::findMember(member, kMembers);
    if (index < 0) script::raiseUnknownMember(member, argumentCount);
    script::requireArgumentCount(member, argumentCount, 0);
    switch (index) {
        case 0: globalStart(); result.makeNumber(0.0f); break;
        case 1: start(); result.makeNumber(0.0f); break;
        case 2: result.makeNumber(static_cast<float>(elapsed())); break;
        default: result.makeNumber(static_cast<float>(sinceMark())); break;
    }
    return result;
}

}  // namespace app
