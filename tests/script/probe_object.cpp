/*
 * Implements a script object whose members echo what the interpreter handed over, so tests can
 * observe argument counts, kinds, text and line numbers. A call enters through callMember, which
 * counts it and passes it to the shared member table; the matching row's function writes its
 * answer into result. Two static tallies run beside this, one giving out ids and one counting
 * living instances.
 */
#include "probe_object.h"

#include <string>

int Probe::created_ = 0;
int Probe::live_ = 0;

// The id is the counter's value before the increment, so the first three probes after
// resetCreated() get 0, 1 and 2. That reset leaves live_ alone.
Probe::Probe() : id_(created_++) { ++live_; }

script::ScriptObject* Probe::createInstance() { return new Probe(); }

using script::ScriptValue;

// ORDER: the names are compared in this order. A row without kinds checks its own.
const script::Member<Probe> Probe::kMembers[] = {
    {"id", "", [](Probe& p, ScriptValue& result, int, const ScriptValue*, std::int32_t) { result.makeNumber(static_cast<float>(p.id_)); }},
    {"count", nullptr,
     [](Probe&, ScriptValue& result, int argumentCount, const ScriptValue*, std::int32_t) {
         result.makeNumber(static_cast<float>(argumentCount));
     }},
    {"sum", nullptr,
     [](Probe&, ScriptValue& result, int argumentCount, const ScriptValue* arguments, std::int32_t line) {
         float sum = 0.0f;
         for (int i = 0; i < argumentCount; ++i) {
             // Checked just before it is read, so a wrong kind raises with the call's line.
             // Without arguments the loop is skipped and the sum is 0.
             script::requireArgumentKind(arguments, i, script::ValueKind::Number, line);
             sum += script::numberArgument(arguments, i);
         }
         result.makeNumber(sum);
     }},
    {"label", "S",
     [](Probe&, ScriptValue& result, int, const ScriptValue* arguments, std::int32_t) {
         result.makeString(("probe:" + std::string(script::textArgument(arguments, 0))).c_str());
     }},
    {"store", "N",
     [](Probe& p, ScriptValue&, int, const ScriptValue* arguments, std::int32_t) { p.stored_ = script::numberArgument(arguments, 0); }},
    {"stored", "", [](Probe& p, ScriptValue& result, int, const ScriptValue*, std::int32_t) { result.makeNumber(p.stored_); }},
    {"line", nullptr,
     [](Probe&, ScriptValue& result, int, const ScriptValue*, std::int32_t line) {
         result.makeNumber(static_cast<float>(line));
     }},
    {"fail", nullptr, [](Probe&, ScriptValue&, int, const ScriptValue*, std::int32_t line) { script::raiseUnknownError(line); }},
};

ScriptValue& Probe::callMember(ScriptValue& result, const char* member, int argumentCount, ScriptValue* arguments,
                               std::int32_t line) {
    // Counted before the lookup, so a call that raises counts too.
    ++calls_;
    return script::callMember<Probe>(kMembers, *this, result, member, argumentCount, arguments, line);
}
