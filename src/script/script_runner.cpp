// The script runner: reads a script whole, tokenises it once and runs its
// statements from the first token to the last.
#include "io/whole_file.h"
#include "script/current_line.h"
#include "script/interpreter.h"
#include "script/lexer.h"

namespace script {

void Interpreter::runScript(const std::string& name) {
    std::string text = io::readWholeFile(name);
    for (char& byte : text) {
        if (byte == '\0') byte = ' ';
    }
    runText(text.c_str());
}

// The line counter stands at 1 before and after the scan; the lexer counts
// its own lines for its messages.
TokenList Interpreter::tokenize(const char* text) {
    currentLine = 1;
    TokenList tokens = Lexer(names_).tokenize(text);
    currentLine = 1;
    return tokens;
}

void Interpreter::runText(const char* text) {
    const TokenList tokens = tokenize(text);
    cursor_ = tokens.first();
    ScriptValue result;
    while (!atEnd()) statement(result);
}

}  // namespace script
