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
    try {
        for (const Token* start = tokens.first(); start->kind != kNullToken;) start = walk_.runStatement(start);
    } catch (const base::RaisedError& error) {
        compiler_.reset(TokenList());
        if (error.isNull() || error.position() || base::isQuietEnd(error.text())) throw;
        throw error.at(failurePosition(tokens, text));
    }
    compiler_.reset(TokenList());
}

// Where a failure was raised: the token the walk stood at when that is on
// the line the messages name, else the first token of that line (compiled
// code does not move the cursor), else the line's start.
base::SourcePosition Interpreter::failurePosition(const TokenList& tokens, const char* text) const {
    const Token* first = tokens.first();
    const Token* end = tokens.end();
    const Token* cursor = walk_.cursor();
    const Token* at = cursor != nullptr && cursor >= first && cursor <= end ? cursor : nullptr;
    if (at == nullptr || at->line != state_.line) {
        at = nullptr;
        for (const Token* token = first; token != end && at == nullptr; ++token)
            if (token->line == state_.line) at = token;
    }
    if (at != nullptr) return sourcePosition(text, tokens.offsetOf(static_cast<std::size_t>(at - first)));
    return {state_.line, 1};
}

}  // namespace script
