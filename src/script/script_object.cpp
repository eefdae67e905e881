/*
 * Checks a native member's arguments before its code uses them, and raises the script's message
 * when one does not fit. The count is compared first, because the kind check indexes the array by
 * position without testing bounds. Conversion comes last, once the kind is known.
 */
#include "script/script_object.h"

#include <cstring>

#include "base/error.h"
#include "script/conversions.h"

namespace script {

void raiseUnknownMember(const char* member, int argumentCount, std::int32_t line) {
    base::raiseError(messages::kUnknownMember, member, line, argumentCount);
}

void requireArgumentCount(const char* member, int argumentCount, int required, std::int32_t line) {
    if (argumentCount != required) base::raiseError(messages::kWrongArgumentCount, member, required, line);
}

void requireArgumentKind(const ScriptValue* arguments, int position, ValueKind kind, std::int32_t line) {
    if (arguments[position].kind() != kind) base::raiseError(messages::kBadArgument, position, line);
}

// SN asks for exactly two arguments, a String at 0 and a Number at 1; letters other than S count
// as Number.
void requireArgumentKinds(const char* member, int argumentCount, const ScriptValue* arguments, const char* kinds,
                          std::int32_t line) {
    requireArgumentCount(member, argumentCount, static_cast<int>(std::strlen(kinds)), line);
    for (int i = 0; kinds[i] != 0; ++i)
        requireArgumentKind(arguments, i, kinds[i] == 'S' ? ValueKind::String : ValueKind::Number, line);
}

std::int32_t integerArgument(const ScriptValue* arguments, int position) {
    return truncateToInt(arguments[position].number());
}

void raiseUnknownError(std::int32_t line) { base::raiseError(messages::kUnknownError, line); }

}  // namespace script
