// ScriptObject: the abstract base of the native classes the script reaches
// through Object values (Scene, Timer, Warpper), and the helpers every member
// handler uses to follow the one member convention:
//   1. find the member by exact, case-sensitive name, in the class's own order;
//   2. none matches: raiseUnknownMember;
//   3. a fixed argument count that differs: requireArgumentCount raises;
//   4. arguments checked in order, the first of the wrong kind raises
//      "Argumento número %d no válido. en linea %d" (position from 0);
//   5. numbers go to native code as floats, or truncated toward zero where an
//      integer is taken; strings as their text;
//   6. the member runs and fills the result completely.
#pragma once

#include <cstddef>
#include <cstdint>

#include "script/script_messages.h"
#include "script/script_value.h"

namespace script {

inline constexpr int kMaxArguments = 32;  // argument slots of a member call

class ScriptObject {
public:
    // A new default-constructed object of the same class, or null when it
    // cannot be allocated. Declarations call it on the registered prototype.
    virtual ScriptObject* createInstance() = 0;

    // Runs the named member with arguments[0 .. argumentCount - 1] (the other
    // slots of the 32 are Empty). The result arrives without meaningful
    // content; the member sets its kind and content and returns it. line is
    // the script line the call stands on, for the messages that name it.
    virtual ScriptValue& callMember(ScriptValue& result, const char* member, int argumentCount,
                                    ScriptValue* arguments, std::int32_t line) = 0;

    // The class's script name, a constant text.
    virtual const char* className() const = 0;

    // The bytes an instance made by createInstance holds before it is used,
    // counted against the script's allocation budget by declarations.
    virtual std::size_t instanceBytes() const = 0;

    virtual ~ScriptObject() = default;
};

// "Miembro '%s' no implementado o no existente en linea %d. Tiene %d argumentos".
[[noreturn]] void raiseUnknownMember(const char* member, int argumentCount, std::int32_t line);

// "El miembro '%s' requiere %d argumentos en linea %d." unless the counts match.
void requireArgumentCount(const char* member, int argumentCount, int required, std::int32_t line);

// "Argumento número %d no válido. en linea %d" unless arguments[position] has that kind.
void requireArgumentKind(const ScriptValue* arguments, int position, ValueKind kind, std::int32_t line);

// Steps 3 and 4 together: the count must be the number of letters of kinds
// (N a Number, S a String), then each argument must have its kind, in order.
void requireArgumentKinds(const char* member, int argumentCount, const ScriptValue* arguments, const char* kinds,
                          std::int32_t line);

// Contents of arguments whose kinds were checked.
inline float numberArgument(const ScriptValue* arguments, int position) { return arguments[position].number(); }
std::int32_t integerArgument(const ScriptValue* arguments, int position);  // truncated toward zero
inline const char* textArgument(const ScriptValue* arguments, int position) { return arguments[position].text(); }
inline bool flagArgument(const ScriptValue* arguments, int position) { return arguments[position].number() > 0.5f; }

// "Error desconocido en linea %d": a value a member cannot use after its checks.
[[noreturn]] void raiseUnknownError(std::int32_t line);

}  // namespace script
