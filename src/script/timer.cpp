/*
 * Turns the counter of a show clock into whole milliseconds for scripts. Both time readings go
 * through elapsed, which counts from the origin; sinceMark then subtracts the mark that start
 * took. A script's call reaches these methods through callMember, which looks its name up in the
 * member table.
 */
#include "script/timer.h"

#include <new>

#include "base/show_clock.h"
#include "script/conversions.h"
#include "script/member_table.h"

namespace script {

Timer::Timer(const base::ShowClock& clock) : clock_(&clock), frequency_(clock.frequency()) {}

// The new timer begins with origin and mark at 0, not with this one's; null when memory runs out.
ScriptObject* Timer::createInstance() { return new (std::nothrow) Timer(*clock_); }

void Timer::globalStart() {
    origin_ = clock_->counter();
    // The mark counts from the origin, so one kept from before could make sinceMark negative.
    markTime_ = 0;
}

std::int32_t Timer::elapsed() const {
    // At a frequency of 1000000, 2500 ticks are 2.5 milliseconds, returned as 2.
    const double milliseconds = static_cast<double>(clock_->counter() - origin_) * 1000.0 / frequency_;
    return truncateToInt(milliseconds);
}

void Timer::start() { markTime_ = elapsed(); }

std::int32_t Timer::sinceMark() const { return elapsed() - markTime_; }

namespace {

// ORDER: the names are compared in this order.
constexpr Member<Timer> kMembers[] = {
    {"globalStart", "",
     [](Timer& t, ScriptValue& result, int, const ScriptValue*, std::int32_t) {
         t.globalStart();
         result.makeNumber(0.0f);
     }},
    {"start", "",
     [](Timer& t, ScriptValue& result, int, const ScriptValue*, std::int32_t) {
         t.start();
         result.makeNumber(0.0f);
     }},
    {"getGlobalTime", "",
     [](Timer& t, ScriptValue& result, int, const ScriptValue*, std::int32_t) { result.makeNumber(static_cast<float>(t.elapsed())); }},
    {"getTime", "",
     [](Timer& t, ScriptValue& result, int, const ScriptValue*, std::int32_t) { result.makeNumber(static_cast<float>(t.sinceMark())); }},
};

}  // namespace

ScriptValue& Timer::callMember(ScriptValue& result, const char* member, int argumentCount, ScriptValue* arguments,
                               std::int32_t line) {
    return script::callMember<Timer>(kMembers, *this, result, member, argumentCount, arguments, line);
}

}  // namespace script
