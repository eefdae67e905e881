// Probe: a native test class for the script tests, registered beside Timer.
// Members, matched in this order:
//   id()           Number: the instance's creation number (the prototype is 0)
//   count(...)     Number: the argument count, any arguments
//   sum(n...)      Number: the sum of its arguments, each a number
//   label(s)       String: "probe:" and the text
//   store(n)       Empty, keeps n
//   stored()       Number: what store kept
//   line()         Number: the line the call was given
//   fail()         raises the unknown-error message
#pragma once

#include "script/member_table.h"
#include "script/script_object.h"

class Probe : public script::ScriptObject {
public:
    Probe();
    ~Probe() override { --live_; }

    ScriptObject* createInstance() override;
    script::ScriptValue& callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                    script::ScriptValue* arguments, std::int32_t line) override;
    const char* className() const override { return "Probe"; }
    std::size_t instanceBytes() const override { return sizeof(Probe); }

    int id() const { return id_; }
    int calls() const { return calls_; }
    static void resetCreated() { created_ = 0; }
    static int live() { return live_; }  // probes not yet destroyed

private:
    static const script::Member<Probe> kMembers[];
    static int created_;
    static int live_;
    int id_;
    int calls_ = 0;
    float stored_ = 0.0f;
};
