// Interpreter: the script language. It holds the name tables (keywords,
// registered native classes, variables), turns a script into tokens and runs
// it by evaluating while it parses: there is no syntax tree, every reading
// function returns (fills) the value of what it has read.
//
// The class is split by concept over several files:
//   name_tables.h          keywords, classes, variables (the lexer's too)
//   lexer.h                tokenize
//   declarations.cpp       the two declaration forms
//   expression_fast_path.h expression, operand (primary's common cases), assign
//   expression.cpp         the operator levels and the operands
//   built_in_functions.cpp the functions and constants of primary
//   variable_expression.cpp variableReference; use, assignment and member calls of a variable
//   skipping.cpp           passing over code without running it
//   statement.cpp          statements
//   script_runner.cpp      runScript
#pragma once

#include <cstdint>
#include <string>

#include "script/name_tables.h"
#include "script/script_object.h"
#include "script/script_value.h"
#include "script/token.h"
#include "script/variable.h"

namespace script {

class Interpreter {
public:
    Interpreter() = default;  // the keyword table filled; no classes, no variables
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // From now on the lexer turns the prototype's class name into token kind
    // 51 + its index, and declarations of it call its createInstance. The
    // prototype is not owned.
    void registerClass(ScriptObject* prototype) { names_.registerClass(prototype); }
    // Index of the class whose name equals name on at most 32 bytes, or -1.
    int findClass(const char* name) const { return names_.findClass(name); }
    int classCount() const { return names_.classCount(); }

    // The global variable name (found or created) holds an Object value
    // pointing to object, which is not owned.
    void registerObject(const char* name, ScriptObject* object) { names_.registerObject(name, object); }

    Variable* findVariable(const char* name) const { return names_.findVariable(name); }
    Variable* findOrCreateVariable(const char* name) { return names_.findOrCreateVariable(name); }

    // Reads name (disk first, then the archive), turns NUL bytes into spaces
    // and runs the text. Every failure is raised to the caller.
    void runScript(const std::string& name);
    // Tokenises text and runs its statements to the end: the part of
    // runScript after the file has been read.
    void runText(const char* text);

    // The tokens of text; raises the lexer's messages. Leaves currentLine at 1.
    TokenList tokenize(const char* text);

private:
    // Statements (statement.cpp).
    void statement(ScriptValue& result);
    void ifStatement(ScriptValue& result);
    void whileStatement(ScriptValue& result);
    void block(ScriptValue& result);
    void expressionStatement(ScriptValue& result);
    float condition();  // ( expression ), which must be a number

    // Expressions (expression.cpp; expression, operand and assign are inline
    // in expression_fast_path.h). The level functions take the already
    // evaluated left operand in value and leave their result there:
    //   binaryLevels(value, n)  levels 2 (term), 3 (additive), 4 (comparison)
    //                           up to n, by precedence climbing
    //   andLevel                levels 2 to 5
    //   conditional             level 6, alternatives being its '?' part
    //   orLevel                 level 7, the '|' and '^' after a conditional
    void expression(ScriptValue& result);
    void primary(ScriptValue& result);
    void operand(ScriptValue& result);  // primary, its commonest cases inline
    void operators(ScriptValue& value);  // what follows an expression's binary levels
    [[noreturn]] static void raiseMissingSemicolon();
    void orLevel(ScriptValue& value);
    void conditional(ScriptValue& value);
    void alternatives(ScriptValue& value);
    void andLevel(ScriptValue& value);
    void binaryLevels(ScriptValue& value, int maxLevel);
    void applyBinary(std::int32_t kind, ScriptValue& value, const ScriptValue& right);
    float numberOperand();
    void expect(std::int32_t kind) {
        if (!at(kind)) raiseExpected(kind);
        advance();
    }
    [[noreturn]] static void raiseExpected(std::int32_t kind);

    // Built-in functions and constants (built_in_functions.cpp).
    static bool isBuiltIn(std::int32_t kind);
    void builtInFunction(std::int32_t kind, ScriptValue& result);
    float randomFunction();

    // Variables (variable_expression.cpp, declarations.cpp).
    void variableExpression(ScriptValue& result);
    void memberCall(ScriptValue& element, const char* member, ScriptValue& result);
    int readArguments(ScriptValue* arguments);
    [[noreturn]] void rejectFunctionCall();
    Variable* variableReference();
    Variable* readReference();  // variableReference, folded into variableExpression
    void declareTyped(const ScriptValue& initial, ScriptValue& result);
    void declareObjects(int classIndex, ScriptValue& result);
    void assign(ScriptValue& target, const ScriptValue& value);
    [[noreturn]] static void raiseAssignDifferentKind();
    [[noreturn]] static void raiseAssignToUndefined();

    // Passing over tokens without evaluating them (skipping.cpp).
    void skipStatement();
    void skipExpression();
    void skipAlternative();  // one primary and the operators of levels 2 to 5
    void skipOperatorsUpToAnd();
    void skipPrimary();
    void skipVariable();
    void skipArguments();

    // The cursor walks first() .. end() of the running list; at the end token
    // there is no current token.
    bool atEnd() const { return cursor_->kind == kNullToken; }
    bool at(std::int32_t kind) const { return cursor_->kind == kind; }
    void advance() { ++cursor_; }

    NameTables names_;
    const Token* cursor_ = nullptr;
};

}  // namespace script
