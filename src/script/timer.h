// Timer: the show's one clock, in whole milliseconds since its origin, over
// the show clock of base/show_clock.h (the wall clock, or the frame clock of
// --fps). The entry point makes one, starts it at once, binds it to the
// script name timer and hands it to the frame-rate display.
#pragma once

#include <cstdint>

#include "script/script_object.h"

namespace base {
class ShowClock;
}  // namespace base

namespace script {

class Timer : public ScriptObject {
public:
    // Reads the clock, which outlives the timer; globalStart sets the origin.
    explicit Timer(const base::ShowClock& clock);

    // A new timer over the same clock.
    ScriptObject* createInstance() override;
    ScriptValue& callMember(ScriptValue& result, const char* member, int argumentCount,
                                    ScriptValue* arguments, std::int32_t line) override;
    const char* className() const override { return "Timer"; }
    std::size_t instanceBytes() const override { return sizeof(Timer); }

    void globalStart();           // origin = now; mark = 0
    std::int32_t elapsed() const;  // (counter - origin) × 1000 / frequency, truncated
    void start();                  // mark = elapsed
    std::int32_t sinceMark() const;  // elapsed - mark

private:
    const base::ShowClock* clock_;
    std::int32_t markTime_ = 0;
    std::int64_t origin_ = 0;
    double frequency_ = 1.0;
};

}  // namespace script
