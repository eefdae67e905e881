#include "script/token.h"

#include <cstring>

namespace script {

const char* const tokenNames[kTokenNameCount] = {
    "NULL", "e",     "pi",     "variable", "CONST", "\"",    "+",     "-",     "*",            "/",
    "%",    "&",     "|",      "^",        "==",    "<",     ">",     "<=",    ">=",           "!=",
    "sqrt", "sin",   "cos",    "tan",      "arctan", "log",  "log10", "exp",   "rand",         "floor",
    "abs",  "!",     "pow",    "=",        "?",     ":",     "if",    "while", "(",            ")",
    "{",    "}",     "[",      "]",        ",",     ";",     ".",     "float", "String",       "elsesentinal",
};

Token& TokenList::append(std::int32_t kind, std::int32_t line) {
    auto token = std::make_unique<Token>();
    token->kind = kind;
    token->line = line;
    Token* added = token.get();
    if (!tokens_.empty()) tokens_.back()->next = added;
    tokens_.push_back(std::move(token));
    return *added;
}

const char* TokenList::keepText(std::string text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    texts_.push_back(std::move(copy));
    return texts_.back().get();
}

}  // namespace script
