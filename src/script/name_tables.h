// NameTables: the names the lexer resolves identifiers through, first match
// wins: the keyword table, the registered native classes (token kind 51 +
// their index) and the variables, one per name, found or created.
#pragma once

#include <array>
#include <cstdint>

#include "base/grow_array.h"
#include "script/allocation_budget.h"
#include "script/script_object.h"
#include "script/token.h"
#include "script/variable.h"

namespace script {

class NameTables {
public:
    NameTables();  // fills the keyword table; no classes, no variables
    ~NameTables();
    NameTables(const NameTables&) = delete;
    NameTables& operator=(const NameTables&) = delete;

    // The kind of a keyword, kNullToken when word is none.
    std::int32_t keywordKind(const char* word) const;

    // The prototype is not owned; its index is its registration order.
    void registerClass(ScriptObject* prototype);
    // Index of the class whose name equals name on at most 32 bytes, or -1.
    int findClass(const char* name) const;
    int classCount() const { return static_cast<int>(classes_.count()); }
    ScriptObject* classPrototype(int index) const { return classes_.at(index); }

    Variable* findVariable(const char* name) const;
    Variable* findOrCreateVariable(const char* name);

    // What the script has made so far (variables, table elements, token
    // texts, instances) and the limit it may not pass.
    AllocationBudget& budget() { return budget_; }

private:
    struct KeywordSlot {
        const char* word = nullptr;
        std::int32_t kind = kNullToken;
    };
    static constexpr int kKeywordSlots = 51;

    void addKeyword(const char* word, std::int32_t kind);

    std::array<KeywordSlot, kKeywordSlots> keywords_{};
    AllocationBudget budget_;
    base::GrowArray<ScriptObject*> classes_;
    Variable* variables_ = nullptr;  // newest first
};

}  // namespace script
