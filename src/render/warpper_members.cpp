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
#include "script/member_table.h"
#include "script/script_object.h"

namespace render {

using script::ScriptValue;
using script::ValueKind;

namespace {

using Row = script::Member<Warpper>;
using script::flagArgument;
using script::integerArgument;
using script::textArgument;

// Argument positions count from zero and follow the letters of the row's pattern, where N stands
// for a number and S for a text.
float number(const ScriptValue* arguments, int position) { return script::numberArgument(arguments, position); }

// The shapes draw on the device with the script's wireframe and lighting.
ShapeTarget shapesOf(Warpper& show) {
    // The parts live only as long as the device, so the target is put together anew for each draw
    // and must not be kept past it.
    DeviceParts& parts = show.parts();
    return {parts.device(), parts.states(), parts.lights()};
}

// printf: a format and at most one number. The text is formatted so that the
// format can never reach memory (script_printf.h), then drawn at the text cursor.
void printfMember(Warpper& show, ScriptValue&, int argumentCount, const ScriptValue* arguments, std::int32_t line) {
    const char* const member = "printf";
    // Both count checks come before any argument is read: with no arguments there is no element 0
    // for the kind check to look at.
    if (argumentCount < 1) base::raiseError(kPrintfTooFewMessage, member, line);
    if (argumentCount > 2) base::raiseError(kPrintfTooManyMessage, member, line);
    script::requireArgumentKind(arguments, 0, ValueKind::String, line);
    // The count is tested first, so element 1 is not touched when the script gave only a format.
    if (argumentCount == 2 && !arguments[1].isNumber()) script::raiseUnknownError(line);
    const double value = argumentCount == 2 ? static_cast<double>(arguments[1].number()) : 0.0;
    char text[kPrintfBufferSize];
    // The pointer tells the formatter whether a number was given at all: printf("%d", 0) passes
    // the address of 0.0, while printf("%d") passes null.
    formatScriptText(text, textArgument(arguments, 0), argumentCount == 2 ? &value : nullptr);
    // Without a font the text is dropped silently, but wrong arguments have already raised above.
    if (FontTexture* font = show.loop().font()) font->drawText(text);
}

// ORDER: the names are compared in this order. printf checks its own arguments.
constexpr Row kMembers[] = {
    {"initSound", "", [](Warpper& w, ScriptValue&, int, const ScriptValue*, std::int32_t) { w.initSound(); }},
    {"playStream", "", [](Warpper& w, ScriptValue&, int, const ScriptValue*, std::int32_t) { w.playStream(); }},
    {"createStream", "S", [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) { w.createStream(textArgument(a, 0)); }},
    {"clear", "NN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) { w.loop().clear(flagArgument(a, 0), flagArgument(a, 1)); }},
    {"forceWire", "N", [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) { w.parts().states().forceWire(flagArgument(a, 0)); }},
    {"flip", "",
     [](Warpper& w, ScriptValue&, int, const ScriptValue*, std::int32_t) {
         w.loop().flip();
         // Readiness is asked after the flip, so a loop that stopped during it ends the script
         // here, before the next member reaches for the device.
         if (!w.loop().ready()) base::raiseError(kQuietEndMessage);
     }},
    {"presentFPS", "", [](Warpper& w, ScriptValue&, int, const ScriptValue*, std::int32_t) {
         // The counter belongs to the object and carries over from one call to the next. The time
         // is 0 when no show timer is set, and the font is handed on even when it is null.
         presentFPS(w.loop().device(), w.loop().viewports(), w.loop().font(), w.frameRate(), w.showTime());
     }},
    {"drawRectangle", "NNNNNNNN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         drawRectangle(shapesOf(w), number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                       number(a, 6), number(a, 7));
     }},
    {"drawTRectangle", "NNNNNNNNNNNN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         drawTRectangle(shapesOf(w), number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5),
                        number(a, 6), number(a, 7), number(a, 8), number(a, 9), number(a, 10), number(a, 11));
     }},
    {"uploadTexture", "S", [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         // Nothing is returned to the script here; it asks getTexture for the number that
         // setDiffuseTexture takes.
         w.parts().resources().addTexture(textArgument(a, 0));
     }},
    {"getTexture", "S",
     [](Warpper& w, ScriptValue& result, int, const ScriptValue* a, std::int32_t) {
         // The number leaves as a float, which holds whole numbers exactly up to 16777216, and
         // setDiffuseTexture reads it back as an integer.
         result.makeNumber(static_cast<float>(w.parts().resources().findTexture(textArgument(a, 0))));
     }},
    {"setDiffuseTexture", "N",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) { w.parts().states().setTexture(integerArgument(a, 0)); }},
    {"setViewAspect", "N", [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) { w.loop().setViewAspect(number(a, 0)); }},
    {"setViewport", "NNNN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         w.loop().setViewport(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
     }},
    {"setDefaultViewport", "", [](Warpper& w, ScriptValue&, int, const ScriptValue*, std::int32_t) { w.loop().setDefaultViewport(); }},
    {"lightsOn", "N", [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) { w.parts().lights().lightsOn(flagArgument(a, 0)); }},
    {"keyPressed", "N",
     [](Warpper& w, ScriptValue& result, int, const ScriptValue* a, std::int32_t) {
         result.makeNumber(w.loop().keyPressed(integerArgument(a, 0)) ? 1.0f : 0.0f);
     }},
    {"printf", nullptr, printfMember},
    {"setTextColor", "NNNN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         // Without a font the colour is dropped, not remembered for a font made later. The same
         // holds for the position and scale below.
         if (FontTexture* font = w.loop().font()) font->setTextColor(number(a, 0), number(a, 1), number(a, 2), number(a, 3));
     }},
    {"setTextPos", "NN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         if (FontTexture* font = w.loop().font()) font->setTextPos(number(a, 0), number(a, 1));
     }},
    {"setTextScale", "NN",
     [](Warpper& w, ScriptValue&, int, const ScriptValue* a, std::int32_t) {
         if (FontTexture* font = w.loop().font()) font->setTextScale(number(a, 0), number(a, 1));
     }},
    {"drawBar", "NNNNNNNNNNSN",
     [](Warpper& w, ScriptValue& result, int, const ScriptValue* a, std::int32_t) {
         // The pattern has ten N before its S, so the text is argument 10 and the last number is
         // argument 11. The letters and these positions must be changed together.
         result.makeNumber(drawBar(shapesOf(w), number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4),
                                   number(a, 5), number(a, 6), number(a, 7), integerArgument(a, 8), number(a, 9),
                                   textArgument(a, 10), number(a, 11)));
     }},
};

}  // namespace

script::ScriptObject* Warpper::createInstance() {
    // When there is no memory for the object the result is null instead of an exception. The new
    // object starts from default settings, not from those of this one.
    Warpper* made = new (std::nothrow) Warpper();
    if (made != nullptr) {
        // Only the pointers are shared, so the clock and the timer must outlive both objects. The
        // frame output and the archive are not passed on.
        made->setShowClock(loop_.showClock());
        made->setShowTimer(showTimer_);
    }
    return made;
}

ScriptValue& Warpper::callMember(ScriptValue& result, const char* member, int argumentCount, ScriptValue* arguments,
                                 std::int32_t line) {
    // A new member needs only a row in kMembers. Among the present rows getTexture, keyPressed and
    // drawBar write to the result; the other handlers leave it as they found it.
    return script::callMember<Warpper>(kMembers, *this, result, member, argumentCount, arguments, line);
}

}  // namespace render
