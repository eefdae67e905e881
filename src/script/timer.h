// Timer: the show's one clock, in whole milliseconds since its origin, over
// the clock source of base/show_clock.h (the wall clock, or the frame clock of
// --fps). The entry point makes one, starts it at once and binds it to the
// script name timer; the frame-rate display reads it through globalTimer.
#pragma once

#include <cstdint>

#include "script/script_object.h"

namespace script {

class Timer : public ScriptObject {
public:
    // Reads the clock's frequency, so the clock source (wall or frame clock)
    // must be chosen before; globalStart sets the origin.
    Timer();

    ScriptObject* createInstance() override;
    ScriptValue& callMember(ScriptValue& result, const char* member, int argumentCount,
                                    ScriptValue* arguments, std::int32_t line) override;
    const char* className() const override { return "Timer"; }
    std::size_t instanceBytes() const override { return sizeof(Timer); }
    ~Timer() override;

    void globalStart();           // origin = now; mark = 0
    std::int32_t elapsed() const;  // (counter - origin) × 1000 / frequency, truncated
    void start();                  // mark = elapsed
    std::int32_t sinceMark() const;  // elapsed - mark

private:
    std::int32_t markTime_ = 0;
    std::int64_t origin_ = 0;
    double frequency_ = 1.0;
};

// The one Timer: the first one constructed while none is alive (the entry
// point's), cleared by its destructor.
extern Timer* globalTimer;

}  // namespace script
