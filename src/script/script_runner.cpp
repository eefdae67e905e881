// The script runner: reads a script whole, tokenises it once and runs its
// statements from the first token to the last.
#include "io/whole_file.h"
#include "script/interpreter.h"
#include "script/lexer.h"

namespace script {

void Interpreter::runScript(const std::string& name, io::Archive* archive) {
    // An archive member is read where it was unpacked: a large script is held once.
    io::WholeFile file = io::readWholeFile(name, archive);
    char* text = file.text();
    for (std::size_t i = 0; i < file.size(); ++i) {
        if (text[i] == '\0') text[i] = ' ';
    }
    runText(text);
}

// The line counter stands at 1 before and after the scan; the lexer counts
// its own lines for its messages.
TokenList Interpreter::tokenize(const char* text) {
    state_.line = 1;
    TokenList tokens = Lexer(state_.names).tokenize(text);
    state_.line = 1;
    return tokens;
}

void Interpreter::registerObject(const char* name, ScriptObject* object) {
    setObject(*findOrCreateVariable(name)->current, object, state_.line);
}

void Interpreter::runText(const char* text) {
    const TokenList tokens = tokenize(text);
    compiler_.reset(tokens);
    for (const Token* start = tokens.first(); start->kind != kNullToken;) start = walk_.runStatement(start);
    compiler_.reset(TokenList());
}

}  // namespace script
