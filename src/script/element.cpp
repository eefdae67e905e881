#include "script/element.h"

#include <cstring>
#include <new>

#include "base/error.h"
#include "script/script_messages.h"

namespace script {

namespace {

// The bytes of a text storage with room for room bytes of text.
std::int64_t storageBytes(std::size_t room) { return static_cast<std::int64_t>(room) + 2; }

}  // namespace

std::uint64_t Element::wordOf(std::uint64_t tag, const void* pointer) {
    const auto address = reinterpret_cast<std::uintptr_t>(pointer);
    // A pointer beyond 48 bits cannot be held; no platform the player runs
    // on hands one out, and should one, the show ends as if memory had run out.
    if ((address & ~kContentMask) != 0) base::raiseError(messages::kOutOfMemory);
    return (tag << kTagShift) | address;
}

Element::Word Element::textWord(const unsigned char* storage) { return wordOf(kStringTag, storage); }

void Element::freeText() {
    if (unsigned char* storage = textStorage()) delete[] storage;
    word_ = kEmptyWord;
}

void Element::makeObject(ScriptObject* object) { replaceWord(wordOf(kObjectTag, object)); }

void Element::makeString(const char* text, std::size_t length, AllocationBudget& budget) {
    if (length > kMaxTextBytes) length = kMaxTextBytes;
    unsigned char* storage = textStorage();
    if (length > 0 && (storage == nullptr || storage[0] < length)) {
        budget.charge(storageBytes(length));
        auto* grown = new (std::nothrow) unsigned char[static_cast<std::size_t>(storageBytes(length))];
        if (grown == nullptr) base::raiseError(messages::kOutOfMemory);
        grown[0] = static_cast<unsigned char>(length);
        budget.release(outOfLineBytes());
        freeText();
        storage = grown;
    }
    if (storage == nullptr) {
        replaceWord(kStringTag << kTagShift);  // the empty text, without storage
        return;
    }
    std::memmove(storage + 1, text, length);
    storage[1 + length] = 0;
    word_ = wordOf(kStringTag, storage);
}

void Element::store(const ScriptValue& value, AllocationBudget& budget) {
    switch (value.kind()) {
        case ValueKind::Empty: break;
        case ValueKind::Number: budget.release(outOfLineBytes()); makeNumber(value.number()); return;
        case ValueKind::String: makeString(value.text(), std::strlen(value.text()), budget); return;
        case ValueKind::Object: budget.release(outOfLineBytes()); makeObject(value.object()); return;
    }
    budget.release(outOfLineBytes());
    makeEmpty();
}

void Element::copyTo(ScriptValue& value) const {
    switch (kind()) {
        case ValueKind::Empty: value.makeEmpty(); return;
        case ValueKind::Number: value.makeNumber(number()); return;
        case ValueKind::String: value.makeString(text()); return;
        case ValueKind::Object: value.makeObject(object()); return;
    }
}

std::int64_t Element::outOfLineBytes() const {
    const unsigned char* storage = textStorage();
    return storage == nullptr ? 0 : storageBytes(storage[0]);
}

void setObject(Element& element, ScriptObject* object, std::int32_t line) {
    if (!element.isEmpty() && !element.isObject()) base::raiseError(messages::kSetDifferentKind, line);
    element.makeObject(object);
}

}  // namespace script
