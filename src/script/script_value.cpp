#include "script/script_value.h"

#include "base/error.h"
#include "script/current_line.h"
#include "script/script_messages.h"

namespace script {

namespace {

void requireKind(const ScriptValue& value, ValueKind kind) {
    if (!value.isEmpty() && value.kind() != kind) base::raiseError(messages::kSetDifferentKind, currentLine);
}

}  // namespace

void setNumber(ScriptValue& value, float number) {
    requireKind(value, ValueKind::Number);
    value.makeNumber(number);
}

void setString(ScriptValue& value, const char* text) {
    requireKind(value, ValueKind::String);
    value.makeString(text);
}

void setObject(ScriptValue& value, ScriptObject* object) {
    requireKind(value, ValueKind::Object);
    value.makeObject(object);
}

}  // namespace script
