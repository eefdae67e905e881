#include "script/script_object.h"

#include <cstring>

#include "base/error.h"
#include "script/conversions.h"

namespace script {

int findMember(const char* member, std::span<const char* const> names) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (std::strcmp(member, names[i]) == 0) return static_cast<int>(i);
    }
    return -1;
}

void raiseUnknownMember(const char* member, int argumentCount, std::int32_t line) {
    base::raiseError(messages::kUnknownMember, member, line, argumentCount);
}

void requireArgumentCount(const char* member, int argumentCount, int required, std::int32_t line) {
    if (argumentCount != required) base::raiseError(messages::kWrongArgumentCount, member, required, line);
}

void requireArgumentKind(const ScriptValue* arguments, int position, ValueKind kind, std::int32_t line) {
    if (arguments[position].kind() != kind) base::raiseError(messages::kBadArgument, position, line);
}

void requireArguments(const char* member, int argumentCount, const ScriptValue* arguments,
                      std::initializer_list<ValueKind> kinds, std::int32_t line) {
    requireArgumentCount(member, argumentCount, static_cast<int>(kinds.size()), line);
    int position = 0;
    for (ValueKind kind : kinds) requireArgumentKind(arguments, position++, kind, line);
}

std::int32_t integerArgument(const ScriptValue* arguments, int position) {
    return truncateToInt(arguments[position].number());
}

void raiseUnknownError(std::int32_t line) { base::raiseError(messages::kUnknownError, line); }

}  // namespace script
