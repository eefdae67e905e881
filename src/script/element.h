// Element: what a variable holds for each of its elements, the kind and the
// content of a value in 8 bytes. A number or an empty element is the word
// itself; a string's text lives out of line, in storage sized to the longest
// text the element has held, and an object is its pointer. Tables of numbers
// thus cost 8 bytes an element, and values in flight (ScriptValue) keep
// their text inline while elements do not.
//
// The word: the kind in the top 16 bits, the content in the low 48 (a
// number's 32 bits, or a pointer, which user space keeps below 2^47 on every
// 64-bit target the player builds for).
#pragma once

#include <bit>
#include <cstdint>

#include "script/allocation_budget.h"
#include "script/script_value.h"

namespace script {

class Element {
public:
    Element() = default;
    ~Element() { freeText(); }
    Element(Element&& other) noexcept : word_(other.word_) { other.word_ = 0; }
    Element& operator=(Element&& other) noexcept {
        std::swap(word_, other.word_);
        return *this;
    }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ValueKind kind() const { return static_cast<ValueKind>(word_ >> kKindShift); }
    bool isEmpty() const { return word_ == 0; }
    bool isNumber() const { return (word_ >> kKindShift) == kNumber; }
    bool isString() const { return (word_ >> kKindShift) == kString; }
    bool isObject() const { return (word_ >> kKindShift) == kObject; }

    // Contents; each is meaningful only for its kind.
    float number() const { return std::bit_cast<float>(static_cast<std::uint32_t>(word_)); }
    const char* text() const {
        const unsigned char* storage = textStorage();
        return storage == nullptr ? "" : reinterpret_cast<const char*>(storage + 1);
    }
    ScriptObject* object() const { return reinterpret_cast<ScriptObject*>(word_ & kContentMask); }

    // Unchecked stores, as ScriptValue's: the element takes the kind and the
    // content whatever it held before.
    void makeEmpty() { replaceWord(0); }
    void makeNumber(float number) {
        if (isString()) freeText();
        word_ = kNumberWord | std::bit_cast<std::uint32_t>(number);
    }
    void makeObject(ScriptObject* object);
    // The text (at most 255 bytes) into the element's storage, which is
    // replaced, counted against budget, only when the text does not fit it.
    // An empty text needs none.
    void makeString(const char* text, std::size_t length, AllocationBudget& budget);

    // The value's kind and content; a text through budget.
    void store(const ScriptValue& value, AllocationBudget& budget);
    // The same into a value in flight.
    void copyTo(ScriptValue& value) const;

    // The bytes this element holds out of line (its text storage).
    std::int64_t outOfLineBytes() const;

private:
    static constexpr int kKindShift = 48;
    static constexpr std::uint64_t kContentMask = (std::uint64_t{1} << kKindShift) - 1;
    static constexpr std::uint64_t kNumber = static_cast<std::uint64_t>(ValueKind::Number);
    static constexpr std::uint64_t kString = static_cast<std::uint64_t>(ValueKind::String);
    static constexpr std::uint64_t kObject = static_cast<std::uint64_t>(ValueKind::Object);
    static constexpr std::uint64_t kNumberWord = kNumber << kKindShift;

    // The storage: its first byte the room for text (without the
    // terminator), then the text and its terminator.
    unsigned char* textStorage() const {
        return isString() ? reinterpret_cast<unsigned char*>(word_ & kContentMask) : nullptr;
    }
    void freeText();
    void replaceWord(std::uint64_t word) {
        freeText();
        word_ = word;
    }
    static std::uint64_t wordOf(std::uint64_t kind, const void* pointer);

    std::uint64_t word_ = 0;
};

static_assert(sizeof(Element) == 8, "an element is one word");

// The checked store of setObject (script_value.h) into an element.
void setObject(Element& element, ScriptObject* object, std::int32_t line);

}  // namespace script
