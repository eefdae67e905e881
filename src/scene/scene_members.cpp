// The script class "Scene": each declared variable gets a scene of its own,
// made from the registered prototype, and reaches it through four members.
#include <new>

#include "scene/scene.h"

namespace scene {
namespace {

// In the order they are looked up.
constexpr const char* kMembers[] = {"load", "setCamera", "draw", "getEndTime"};
enum Member { kLoad, kSetCamera, kDraw, kGetEndTime };

}  // namespace

// A declared scene draws on the device of the prototype it is made from.
script::ScriptObject* Scene::createInstance() { return new (std::nothrow) Scene(warpper_); }

script::ScriptValue& Scene::callMember(script::ScriptValue& result, const char* member, int argumentCount,
                                       script::ScriptValue* arguments, std::int32_t line) {
    using script::ValueKind;
    switch (script::findMember(member, kMembers)) {
        case kLoad:
            script::requireArguments(member, argumentCount, arguments, {ValueKind::String}, line);
            load(script::textArgument(arguments, 0));
            result.makeEmpty();
            break;
        case kSetCamera:
            script::requireArguments(member, argumentCount, arguments, {ValueKind::String}, line);
            setCamera(script::textArgument(arguments, 0));
            result.makeEmpty();
            break;
        case kDraw:
            script::requireArguments(member, argumentCount, arguments, {ValueKind::Number}, line);
            drawScene(script::integerArgument(arguments, 0));
            result.makeNumber(0);
            break;
        case kGetEndTime:
            script::requireArguments(member, argumentCount, arguments, {}, line);
            result.makeNumber(static_cast<float>(endTime));
            break;
        default: script::raiseUnknownMember(member, argumentCount, line);
    }
    return result;
}

}  // namespace scene
