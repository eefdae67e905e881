// Interpreter: the script language, as the entry point and the tests see it.
// It owns the parts that run a script and hands each the ones it works with:
//   runtime_state.h   what they share: names, values, instances, budget, line
//   lexer.h           text to tokens, once
//   token_walk.h      the language as it reads its tokens: the reference
//   compiler.h        tokens to compiled trees (compiled_node.h), once each,
//                     and the register code of statements compiled whole
//   code_generator.h  a compiled statement's tree to register code (code.h)
//   code_runner.h     runs register code
//   tree_evaluator.h  evaluates compiled trees (what code does not do itself)
// A statement flows: the token walk asks the compiler for its compiled form;
// a statement compiled whole runs as code, an expression statement or
// condition compiled alone through the tree evaluator, anything else by the
// walk itself (docs/architecture.md).
#pragma once

#include <cstdint>
#include <string>

#include "base/error.h"
#include "script/code_runner.h"
#include "script/compiler.h"
#include "script/runtime_state.h"
#include "script/token.h"
#include "script/token_walk.h"
#include "script/tree_evaluator.h"
#include "script/variable.h"

namespace io {
class Archive;
}

namespace script {

class Interpreter {
public:
    Interpreter() = default;  // the keyword table filled; no classes, no variables
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // From now on the lexer turns the prototype's class name into token kind
    // 51 + its index, and declarations of it call its createInstance. The
    // prototype is not owned.
    void registerClass(ScriptObject* prototype) { state_.names.registerClass(prototype); }
    // Index of the class whose name equals name on at most 32 bytes, or -1.
    int findClass(const char* name) const { return state_.names.findClass(name); }
    int classCount() const { return state_.names.classCount(); }

    // The global variable name (found or created) holds an Object value
    // pointing to object, which is not owned.
    void registerObject(const char* name, ScriptObject* object);

    Variable* findVariable(const char* name) const { return state_.names.findVariable(name); }
    Variable* findOrCreateVariable(const char* name) { return state_.names.findOrCreateVariable(name); }

    // One limit for everything the script makes as it runs.
    AllocationBudget& allocationBudget() { return state_.names.budget(); }

    // Reads name (disk first, then archive; null: the disk only), turns NUL
    // bytes into spaces and runs the text. Every failure is raised to the caller.
    void runScript(const std::string& name, io::Archive* archive);
    // Tokenises text and runs its statements to the end: the part of
    // runScript after the file has been read.
    void runText(const char* text);

    // Off, every statement runs by the token walk, as the language reads
    // its tokens: the reference the compiled form is compared with.
    void setCompiling(bool compiling) { compiler_.setCompiling(compiling); }

    // The line every message of the script and of the native members names:
    // set from the tokens as statements, expressions and variables start.
    std::int32_t currentLine() const { return state_.line; }

    // The tokens of text; raises the lexer's messages. Leaves the line at 1.
    TokenList tokenize(const char* text);

private:
    // A failure raised while text runs leaves with the place it was raised
    // at (RaisedError::position); its text is unchanged.
    base::SourcePosition failurePosition(const TokenList& tokens, const char* text) const;

    RuntimeState state_;
    TreeEvaluator tree_{state_};
    CodeRunner runner_{state_, tree_};
    Compiler compiler_{state_};
    TokenWalk walk_{state_, compiler_, tree_, runner_};
};

}  // namespace script
