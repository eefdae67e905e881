// The name tables: keywords, registered classes, variables.
#include <cstring>
#include <new>

#include "base/error.h"
#include "script/name_tables.h"
#include "script/script_messages.h"

namespace script {

// The 20 words fill the first 20 of the 51 slots and the rest keep a null word. "int" and "float"
// share one kind, so the two spellings give the same token.
NameTables::NameTables() {
    // ORDER: the slots are searched first to last.
    static constexpr KeywordSlot kKeywords[] = {
        {"sqrt", kSqrt},   {"sin", kSin},   {"cos", kCos},     {"tan", kTan},     {"atan", kAtan},
        {"log", kLog},     {"log10", kLog10}, {"exp", kExp},   {"pow", kPow},     {"abs", kAbs},
        {"e", kE},         {"pi", kPi},     {"floor", kFloor}, {"rand", kRand},   {"if", kIf},
        {"else", kElse},   {"while", kWhile}, {"float", kFloatType}, {"int", kFloatType},
        {"String", kStringType},
    };
    for (const KeywordSlot& keyword : kKeywords) addKeyword(keyword.word, keyword.kind);
}

// Frees the variables but not the class prototypes, which are not owned. Tokens keep plain
// pointers to these variables, so the tables must outlive them.
NameTables::~NameTables() {
    while (variables_ != nullptr) {
        // The link is read before the delete, since it lives inside the variable being freed.
        Variable* next = variables_->next;
        delete variables_;
        variables_ = next;
    }
}

// Takes the first empty slot.
void NameTables::addKeyword(const char* word, std::int32_t kind) {
    for (KeywordSlot& slot : keywords_) {
        if (slot.word == nullptr) {
            slot = {word, kind};
            return;
        }
    }
}

std::int32_t NameTables::keywordKind(const char* word) const {
    for (const KeywordSlot& slot : keywords_) {
        // Unfilled slots hold a null word, which strcmp must not be given.
        if (slot.word != nullptr && std::strcmp(slot.word, word) == 0) return slot.kind;
    }
    return kNullToken;
}

// Register classes before tokenizing: until then the lexer turns the name into a variable.
void NameTables::registerClass(ScriptObject* prototype) { classes_[classes_.count()] = prototype; }

int NameTables::findClass(const char* name) const {
    for (std::int64_t i = 0; i < classes_.count(); ++i) {
        // The lexer cuts identifiers at 32 bytes, so a longer class name still matches on its
        // first 32.
        if (std::strncmp(classes_.at(i)->className(), name, kMaxNameBytes) == 0) return static_cast<int>(i);
    }
    return -1;
}

Variable* NameTables::findVariable(const char* name) const {
    for (Variable* variable = variables_; variable != nullptr; variable = variable->next) {
        if (std::strncmp(variable->name, name, kMaxNameBytes) == 0) return variable;
    }
    return nullptr;
}

Variable* NameTables::findOrCreateVariable(const char* name) {
    if (Variable* found = findVariable(name)) return found;
    // Only a new name is charged, and before its memory is requested.
    budget_.charge(std::int64_t{sizeof(Variable)} + Variable::kNewBytes);
    auto* variable = new (std::nothrow) Variable(name, budget_);
    if (variable == nullptr) base::raiseError(messages::kOutOfMemory);
    // Linking at the head moves no existing variable, so pointers already stored in tokens stay
    // valid.
    variable->next = variables_;
    variables_ = variable;
    return variable;
}

}  // namespace script
