#include "probe_object.h"

#include <string>

int Probe::created_ = 0;

Probe::Probe() : id_(created_++) {}

script::ScriptObject* Probe::createInstance() { return new Probe(); }

script::ScriptValue& Probe::callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                       script::ScriptValue* arguments, std::int32_t line) {
    using script::ValueKind;
    static constexpr const char* kMembers[] = {"id", "count", "sum", "label", "store", "stored", "line", "fail"};
    ++calls_;
    switch (script::findMember(member, kMembers)) {
        case 0:
            script::requireArgumentCount(member, argumentCount, 0, line);
            result.makeNumber(static_cast<float>(id_));
            break;
        case 1: result.makeNumber(static_cast<float>(argumentCount)); break;
        case 2: {
            float sum = 0.0f;
            for (int i = 0; i < argumentCount; ++i) {
                script::requireArgumentKind(arguments, i, ValueKind::Number, line);
                sum += script::numberArgument(arguments, i);
            }
            result.makeNumber(sum);
            break;
        }
        case 3:
            script::requireArguments(member, argumentCount, arguments, {ValueKind::String}, line);
            result.makeString(("probe:" + std::string(script::textArgument(arguments, 0))).c_str());
            break;
        case 4:
            script::requireArguments(member, argumentCount, arguments, {ValueKind::Number}, line);
            stored_ = script::numberArgument(arguments, 0);
            result.makeEmpty();
            break;
        case 5:
            script::requireArgumentCount(member, argumentCount, 0, line);
            result.makeNumber(stored_);
            break;
        case 6: result.makeNumber(static_cast<float>(line)); break;
        case 7: script::raiseUnknownError(line);
        default: script::raiseUnknownMember(member, argumentCount, line);
    }
    return result;
}
