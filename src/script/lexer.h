// Lexer: turns a script text into its tokens once, before anything runs.
// Identifiers are resolved through the name tables (keyword, class or
// variable), so every variable the text names exists before the first
// statement. Its messages name the line it has counted to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/error.h"
#include "script/name_tables.h"
#include "script/token.h"

namespace script {

// Line and column (from 1) of a byte offset into text.
base::SourcePosition sourcePosition(const char* text, std::size_t offset);

class Lexer {
public:
    explicit Lexer(NameTables& names) : names_(names) {}

    // The tokens of text, a NUL-terminated byte string; raises the lexer's messages.
    TokenList tokenize(const char* text);

private:
    // Each scanner returns the bytes it consumed.
    std::size_t scanToken(const char* at, Token& token);
    std::size_t scanIdentifier(const char* at, Token& token);
    std::size_t scanMemberName(const char* at, Token& token);
    std::size_t scanString(const char* at, Token& token);
    std::size_t scanCharacter(const char* at, Token& token);

    NameTables& names_;
    TokenList tokens_;
    std::int32_t line_ = 1;
};

}  // namespace script
