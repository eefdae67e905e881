// The one form of a native class's members: a table of rows, each the member's
// script name, the kinds of its arguments and the handler that runs it. A
// class's callMember hands its table to callMember below, which follows the
// member convention of script_object.h: the name is looked up in the table's
// order, the count and then each argument's kind are checked, the result is
// made Empty, and the handler runs and may set it. line is the script line of
// the call, for the messages that name it.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

#include "script/script_object.h"
#include "script/script_value.h"

namespace script {

template <typename Object>
struct Member {
    const char* name;
    // One letter an argument: N a Number, S a String. Null: the handler checks its own.
    const char* kinds;
    void (*handler)(Object& object, ScriptValue& result, int argumentCount, const ScriptValue* arguments,
                    std::int32_t line);
};

template <typename Object>
ScriptValue& callMember(std::span<const Member<Object>> table, Object& object, ScriptValue& result,
                        const char* member, int argumentCount, const ScriptValue* arguments, std::int32_t line) {
    for (const Member<Object>& row : table) {
        if (std::strcmp(member, row.name) != 0) continue;
        if (row.kinds != nullptr) requireArgumentKinds(member, argumentCount, arguments, row.kinds, line);
        result.makeEmpty();
        row.handler(object, result, argumentCount, arguments, line);
        return result;
    }
    raiseUnknownMember(member, argumentCount, line);
}

}  // namespace script
