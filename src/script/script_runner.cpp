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
    line_ = 1;
    TokenList tokens = Lexer(names_).tokenize(text);
    line_ = 1;
    return tokens;
}

void Interpreter::registerObject(const char* name, ScriptObject* object) {
    setObject(*findOrCreateVariable(name)->current, object, line_);
}

void Interpreter::runText(const char* text) {
    const TokenList tokens = tokenize(text);
    resetCompiled(tokens);
    for (const Token* start = tokens.first(); start->kind != kNullToken;) start = runStatement(start);
    resetCompiled(TokenList());
}

// Compiled units refer to the texts of their token list: they go with it.
void Interpreter::resetCompiled(const TokenList& tokens) {
    first_ = tokens.first();
    const std::size_t count = tokens.size() + 1;
    statementUnits_.assign(count, nullptr);
    conditionUnits_.assign(count, nullptr);
    skipEnds_.assign(count, -1);
    statementNodes_.assign(count, nullptr);
    codes_.clear();
    codes_.resize(count);
    statements_.clear();
    statementLists_.clear();
    nodes_.clear();
    linkedNodes_ = 0;
    units_.clear();
    lists_.clear();
}

}  // namespace script
