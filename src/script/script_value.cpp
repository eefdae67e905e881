/*
 * Stores that keep a filled value's kind fixed: each checks before it writes, so a refused store
 * leaves the old content.
 */
#include "script/script_value.h"

#include "base/error.h"
#include "script/script_messages.h"

namespace script {

namespace {

// An Empty value accepts a first store of whichever kind; a Number then refuses setString but
// takes another setNumber.
void requireKind(const ScriptValue& value, ValueKind kind, std::int32_t line) {
    if (!value.isEmpty() && value.kind() != kind) base::raiseError(messages::kSetDifferentKind, line);
}

}  // namespace

void setNumber(ScriptValue& value, float number, std::int32_t line) {
    requireKind(value, ValueKind::Number, line);
    value.makeNumber(number);
}

void setString(ScriptValue& value, const char* text, std::int32_t line) {
    requireKind(value, ValueKind::String, line);
    value.makeString(text);
}

void setObject(ScriptValue& value, ScriptObject* object, std::int32_t line) {
    requireKind(value, ValueKind::Object, line);
    value.makeObject(object);
}

}  // namespace script
