// Element: what a variable holds for each of its elements, the kind and the
// content of a value in 8 bytes. A number or an empty element is the word
// itself; a string's text lives out of line, in storage sized to the longest
// text the element has held, and an object is its pointer. Tables of numbers
// thus cost 8 bytes an element, and values in flight (ScriptValue) keep
// their text inline while elements do not.
//
// The word: a tag in the top 16 bits, the content in the low 48 (a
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
    Element(Element&& other) noexcept : word_(other.word_) { other.word_ = kEmptyWord; }
    Element& operator=(Element&& other) noexcept {
        std::swap(word_, other.word_);
        return *this;
    }
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    ValueKind kind() const { return kindOfWord(word_); }
    bool isEmpty() const { return word_ == kEmptyWord; }
    bool isNumber() const { return isNumberWord(word_); }
    bool isString() const { return (word_ >> kTagShift) == kStringTag; }
    bool isObject() const { return (word_ >> kTagShift) == kObjectTag; }

    // Contents; each is meaningful only for its kind.
    float number() const { return numberOfWord(word_); }
    const char* text() const { return textOfWord(word_); }
    ScriptObject* object() const { return reinterpret_cast<ScriptObject*>(word_ & kContentMask); }

    // Unchecked stores, as ScriptValue's: the element takes the kind and the
    // content whatever it held before.
    void makeEmpty() { replaceWord(kEmptyWord); }
    void makeNumber(float number) {
        if (isString()) freeText();
        word_ = numberWord(number);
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

    // The word itself, which the code runner reads and writes in place
    // (code.h). A number's word is its 32 bits and nothing above them, so
    // that two operands are checked for numbers with one test; a number or
    // empty word may be overwritten by a number word, as neither holds storage.
    using Word = std::uint64_t;
    Word* word() { return &word_; }
    static Word numberWord(float number) { return std::bit_cast<std::uint32_t>(number); }
    static bool isNumberWord(Word word) { return (word >> 32) == 0; }
    static bool areNumberWords(Word first, Word second) { return ((first | second) >> 32) == 0; }
    static bool acceptsNumberWord(Word word) { return (word >> kTagShift) <= kEmptyTag; }  // a number or empty
    static float numberOfWord(Word word) { return std::bit_cast<float>(static_cast<std::uint32_t>(word)); }
    static ValueKind kindOfWord(Word word) { return kKindOfTag[word >> kTagShift]; }
    static const char* textOfWord(Word word) {
        const auto* storage = reinterpret_cast<const unsigned char*>(word & kContentMask);
        return storage == nullptr ? "" : reinterpret_cast<const char*>(storage + 1);
    }
    // The word of a value of that kind whose content does not matter to
    // whoever reads it (a number's kind alone makes the number 0).
    static Word kindWord(ValueKind kind) { return kTagOfKind[static_cast<int>(kind)] << kTagShift; }
    // The word of a text held in storage laid out as an element's (its room,
    // then the text and its terminator), which the word does not own.
    static Word textWord(const unsigned char* storage);
    // The element whose word this is (an element's word is its only member).
    static Element& ofWord(Word* word) { return *reinterpret_cast<Element*>(word); }

private:
    // The tag in the top 16 bits. ORDER: kKindOfTag, kTagOfKind.
    static constexpr int kTagShift = 48;
    static constexpr std::uint64_t kContentMask = (std::uint64_t{1} << kTagShift) - 1;
    static constexpr std::uint64_t kNumberTag = 0;
    static constexpr std::uint64_t kEmptyTag = 1;
    static constexpr std::uint64_t kStringTag = 2;
    static constexpr std::uint64_t kObjectTag = 3;
    static constexpr std::uint64_t kEmptyWord = kEmptyTag << kTagShift;
    static constexpr ValueKind kKindOfTag[] = {ValueKind::Number, ValueKind::Empty, ValueKind::String,
                                               ValueKind::Object};
    static constexpr std::uint64_t kTagOfKind[] = {kEmptyTag, kNumberTag, kStringTag, kObjectTag};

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
    static std::uint64_t wordOf(std::uint64_t tag, const void* pointer);

    std::uint64_t word_ = kEmptyWord;
};

static_assert(sizeof(Element) == 8, "an element is one word");

// The checked store of setObject (script_value.h) into an element.
void setObject(Element& element, ScriptObject* object, std::int32_t line);

}  // namespace script
