#include "script/token.h"

#include <algorithm>
#include <cstring>

namespace script {

// Covers kinds 0 to 49; class kinds start at 51, past its end.
const char* const tokenNames[kTokenNameCount] = {
    "NULL", "e",     "pi",     "variable", "CONST", "\"",    "+",     "-",     "*",            "/",
    "%",    "&",     "|",      "^",        "==",    "<",     ">",     "<=",    ">=",           "!=",
    "sqrt", "sin",   "cos",    "tan",      "arctan", "log",  "log10", "exp",   "rand",         "floor",
    "abs",  "!",     "pow",    "=",        "?",     ":",     "if",    "while", "(",            ")",
    "{",    "}",     "[",      "]",        ",",     ";",     ".",     "float", "String",       "elsesentinal",
};

Token& TokenList::append(std::int32_t kind, std::int32_t line, std::size_t offset) {
    offsets_.push_back(offset);
    Token& token = tokens_.emplace_back();
    token.kind = kind;
    token.line = line;
    return token;
}

void TokenList::finish() {
    const std::int32_t lastLine = tokens_.empty() ? 1 : tokens_.back().line;
    append(kNullToken, lastLine, offsets_.empty() ? 0 : offsets_.back());
    for (std::size_t i = 0; i + 2 < tokens_.size(); ++i) tokens_[i].next = &tokens_[i + 1];
}

const char* TokenList::keepText(std::string text) {
    auto copy = std::make_unique<char[]>(text.size() + 1);
    std::memcpy(copy.get(), text.c_str(), text.size() + 1);
    // Growth of texts_ moves the pointers, not the characters, so texts handed out earlier stay
    // valid.
    texts_.push_back(std::move(copy));
    return texts_.back().get();
}

std::size_t TokenList::offsetOf(std::size_t index) const {
    if (offsets_.empty()) return 0;
    return offsets_[std::min(index, offsets_.size() - 1)];
}

}  // namespace script
