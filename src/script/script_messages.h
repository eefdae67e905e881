// Every message the script language raises, defined once. Texts are exact,
// byte for byte; the ones with a line take the interpreter's current line.
#pragma once

namespace script::messages {

// Shared by the lexer, the variables and the declarations.
inline constexpr const char* kOutOfMemory = "Memoria insuficiente";

// Lexer.
inline constexpr const char* kBadCharacterAfterDot = "Caracter no valido despues de punto en linea %d";
inline constexpr const char* kBadCharacter = "caracter no valido en linea %d.";
inline constexpr const char* kEmptyCharacterLiteral = "Definicion de un caracter no valida ('') en line %d";
// Takes a text before the line; %3.3s pads it to three characters or cuts it there, so abcde
// prints as abc.
inline constexpr const char* kMissingCharacterQuote = "%3.3sSe esperaba el caracter ''' en line %d";

// Values, variables and declarations.
inline constexpr const char* kNegativeIndex = "Error intentando acceder a un indice negativo.";
inline constexpr const char* kExpectedVariable = "Se esperaba una variable en la linea %d";
// Covers several failures: a non-numeric index or right operand of a division, non-numbers around
// | or ^, and a member's own raiseUnknownError.
inline constexpr const char* kUnknownError = "Error desconocido en linea %d";
inline constexpr const char* kBadTablePosition = "Posicion de tabla no valida en linea %d";
inline constexpr const char* kScalarAsArray = "No se puede acceder a una variable como un array en linea %d";
inline constexpr const char* kAlreadyDefined = "Error variable ya definida en linea %d";
inline constexpr const char* kAssignDifferentKind =
    "Error intentando asignar un valor de diferente tipo a una variable en linea %d";
inline constexpr const char* kAssignToUndefined =
    "Error intentando asignar un valor a una variable no definida en linea %d";
// Raised by the checked stores setNumber, setString and setObject when a value that is not Empty
// holds another kind.
inline constexpr const char* kSetDifferentKind =
    "Error intentando asignar un valor a una variable de tipo diferente en linea %d";

// Expressions.
inline constexpr const char* kExpectedSomethingMore = "Se esperaba algo mas en linea %d";
// Raised when the tokens run out right after an expression's first operand, before a ; or , or
// operator could follow.
inline constexpr const char* kExpectedSemicolonInExpression = "Se esperaba ';' en linea %d.";
inline constexpr const char* kExpectedToken = "Se esperaba un caracter de tipo '%s' en linea %d.";
inline constexpr const char* kNonNumericOperation =
    "Error operacion no soportada con datos no numericos en linea %d";
inline constexpr const char* kUnknownTokenKind = "Tipo de cadena desconocida en linea %d, %d";
// Has no placeholder, so it is raised without a line; skipVariable passes over the argument list
// first, so an error inside it is reported instead.
inline constexpr const char* kFunctionsUnsupported = "Funciones no soportadas, de momento ;)";
inline constexpr const char* kNotAnObject = "La variable no es una clase en linea %d";
inline constexpr const char* kTooDeep = "Demasiados niveles de anidamiento en linea %d";

// Native members (the convention every class's handler follows).
inline constexpr const char* kUnknownMember =
    "Miembro '%s' no implementado o no existente en linea %d. Tiene %d argumentos";
// Filled with the member, the required count and the line; the count actually given is not shown.
inline constexpr const char* kWrongArgumentCount = "El miembro '%s' requiere %d argumentos en linea %d.";
// The position counts from 0, so a wrong second argument is reported as number 1.
inline constexpr const char* kBadArgument = "Argumento número %d no válido. en linea %d";

// Statements.
inline constexpr const char* kExpectedSemicolonAfterStatement = "Se esperava ';' en linea %d.";

}  // namespace script::messages
