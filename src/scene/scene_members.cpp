// The script class "Scene": each declared variable gets a scene of its own,
// made from the registered prototype, and reaches it through four members.
#include <new>

#include "scene/scene.h"
#include "script/member_table.h"

namespace scene {
namespace {

using script::ScriptValue;

// ORDER: the names are compared in this order.
constexpr script::Member<Scene> kMembers[] = {
    {"load", "S", [](Scene& s, ScriptValue&, int, const ScriptValue* a, std::int32_t) { s.load(script::textArgument(a, 0)); }},
    {"setCamera", "S",
     [](Scene& s, ScriptValue&, int, const ScriptValue* a, std::int32_t) { s.setCamera(script::textArgument(a, 0)); }},
    {"draw", "N",
     [](Scene& s, ScriptValue& result, int, const ScriptValue* a, std::int32_t) {
         s.drawScene(script::integerArgument(a, 0));
         result.makeNumber(0);
     }},
    {"getEndTime", "",
     [](Scene& s, ScriptValue& result, int, const ScriptValue*, std::int32_t) { result.makeNumber(static_cast<float>(s.endTime)); }},
};

}  // namespace

// A declared scene draws on the device of the prototype it is made from.
script::ScriptObject* Scene::createInstance() { return new (std::nothrow) Scene(device_); }

ScriptValue& Scene::callMember(ScriptValue& result, const char* member, int argumentCount, ScriptValue* arguments,
                               std::int32_t line) {
    return script::callMember<Scene>(kMembers, *this, result, member, argumentCount, arguments, line);
}

}  // namespace scene
