// The script face of the application object: the members the script calls on
// warpper, each with its argument count and kinds checked by the member
// convention, then handed to the operation behind it.
#include <cstring>
#include <new>

#include "base/error.h"
#include "render/drawing_2d.h"
#include "render/fps_display.h"
#include "render/render_messages.h"
#include "render/script_printf.h"
#include "render/warpper.h"
#include "script/script_object.h"

namespace render {

using script::ScriptValue;
using script::ValueKind;

namespace {

// ORDER: the dispatch compares the names in this order. The kinds of each
// member's arguments, one letter each: N a Number, S a String. printf checks
// its own.
constexpr const char* kMemberNames[] = {
    "initSound",     "playStream",     "createStream",      "clear",         "forceWire",          "flip",
    "presentFPS",    "drawRectangle",  "drawTRectangle",    "uploadTexture", "getTexture",         "setDiffuseTexture",
    "setViewAspect", "setViewport",    "setDefaultViewport", "lightsOn",     "keyPressed",         "printf",
    "setTextColor",  "setTextPos",     "setTextScale",      "drawBar",
};
constexpr const char* kMemberKinds[] = {
    "",     "",         "S",            "NN", "N",    "",   "", "NNNNNNNN", "NNNNNNNNNNNN", "S", "S", "N",
    "N",    "NNNN",     "",             "N",  "N",    nullptr, "NNNN", "NN", "NN", "NNNNNNNNNNSN",
};
static_assert(std::size(kMemberNames) == std::size(kMemberKinds));

enum Member {
    kInitSound, kPlayStream, kCreateStream, kClear, kForceWire, kFlip,
    kPresentFps, kDrawRectangle, kDrawTRectangle, kUploadTexture, kGetTexture, kSetDiffuseTexture,
    kSetViewAspect, kSetViewport, kSetDefaultViewport, kLightsOn, kKeyPressed, kPrintf,
    kSetTextColor, kSetTextPos, kSetTextScale, kDrawBar,
};

// The count first, then each argument's kind from the first on.
void checkArguments(const char* member, int argumentCount, const ScriptValue* arguments, const char* kinds,
                    std::int32_t line) {
    script::requireArgumentCount(member, argumentCount, static_cast<int>(std::strlen(kinds)), line);
    for (int i = 0; kinds[i] != 0; ++i)
        script::requireArgumentKind(arguments, i, kinds[i] == 'S' ? ValueKind::String : ValueKind::Number, line);
}

float number(const ScriptValue* arguments, int position) { return script::numberArgument(arguments, position); }

// printf: a format and at most one number. The text is formatted so that the
// format can never reach memory (script_printf.h), then drawn at the text cursor.
void printfMember(Warpper& show, const char* member, int argumentCount, const ScriptValue* arguments,
                  std::int32_t line) {
    if (argumentCount < 1) base::raiseError(kPrintfTooFewMessage, member, line);
    if (argumentCount > 2) base::raiseError(kPrintfTooManyMessage, member, line);
    script::requireArgumentKind(arguments, 0, ValueKind::String, line);
    if (argumentCount == 2 && !arguments[1].isNumber()) script::raiseUnknownError(line);
    const double value = argumentCount == 2 ? static_cast<double>(arguments[1].number()) : 0.0;
    char text[kPrintfBufferSize];
    formatScriptText(text, script::textArgument(arguments, 0), argumentCount == 2 ? &value : nullptr);
    if (show.font) show.font->drawText(text);
}

}  // namespace

script::ScriptObject* Warpper::createInstance() {
    Warpper* const show = globalWarpper;
    Warpper* instance = new (std::nothrow) Warpper();
    globalWarpper = show;
    return instance;
}

ScriptValue& Warpper::callMember(ScriptValue& result, const char* member, int argumentCount, ScriptValue* arguments,
                                 std::int32_t line) {
    const int index = script::findMember(member, kMemberNames);
    if (index < 0) script::raiseUnknownMember(member, argumentCount, line);
    if (index == kPrintf) {
        printfMember(*this, member, argumentCount, arguments, line);
        result.makeEmpty();
        return result;
    }
    checkArguments(member, argumentCount, arguments, kMemberKinds[index], line);
    const ScriptValue* a = arguments;
    result.makeEmpty();
    switch (index) {
    case kInitSound: initSound(); break;
    case kPlayStream: playStream(); break;
    case kCreateStream: createStream(script::textArgument(a, 0)); break;
    case kClear: clear(script::flagArgument(a, 0), script::flagArgument(a, 1)); break;
    case kForceWire: forceWire(script::flagArgument(a, 0)); break;
    case kFlip:
        flip();
        if (!ready) base::raiseError(kQuietEndMessage);
        break;
    case kPresentFps: presentFPS(*this); break;
    case kDrawRectangle:
        drawRectangle(*this, number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                      number(a, 6), number(a, 7));
        break;
    case kDrawTRectangle:
        drawTRectangle(*this, number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                       number(a, 6), number(a, 7), number(a, 8), number(a, 9), number(a, 10), number(a, 11));
        break;
    case kUploadTexture: addTexture(script::textArgument(a, 0)); break;
    case kGetTexture: result.makeNumber(static_cast<float>(findTexture(script::textArgument(a, 0)))); break;
    case kSetDiffuseTexture: setTexture(script::integerArgument(a, 0)); break;
    case kSetViewAspect: setViewAspect(number(a, 0)); break;
    case kSetViewport: setViewport(number(a, 0), number(a, 1), number(a, 2), number(a, 3)); break;
    case kSetDefaultViewport: setDefaultViewport(); break;
    case kLightsOn: lightsOn(script::flagArgument(a, 0)); break;
    case kKeyPressed: result.makeNumber(keyPressed(script::integerArgument(a, 0)) ? 1.0f : 0.0f); break;
    case kSetTextColor:
        if (font) font->setTextColor(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
        break;
    case kSetTextPos:
        if (font) font->setTextPos(number(a, 0), number(a, 1));
        break;
    case kSetTextScale:
        if (font) font->setTextScale(number(a, 0), number(a, 1));
        break;
    case kDrawBar:
        result.makeNumber(drawBar(*this, number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                  number(a, 5), number(a, 6), number(a, 7), script::integerArgument(a, 8),
                                  number(a, 9), script::textArgument(a, 10), number(a, 11)));
        break;
    default: break;
    }
    return result;
}

}  // namespace render
