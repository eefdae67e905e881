// ScriptValue: the script's one value type. A fixed record of 260 bytes (a
// 32-bit kind and 256 payload bytes) copied by value: a number, a text held
// inline (at most 255 bytes and its terminator), or a pointer to a native
// object that the value does not own. No two values share storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace script {

class ScriptObject;

enum class ValueKind : std::int32_t { Empty = 0, Number = 1, String = 2, Object = 3 };

inline constexpr std::size_t kMaxTextBytes = 255;  // a String's text, without its terminator

class ScriptValue {
public:
    // Empty. Only the bytes a number or a pointer occupies are cleared: a
    // fresh value is made on every evaluation step, and the text bytes are
    // never read unless a text was stored.
    ScriptValue() { std::memset(payload_, 0, sizeof(void*)); }

    // Copies only the bytes the kind uses (a text up to its terminator).
    [[gnu::always_inline]] ScriptValue(const ScriptValue& other) : kind_(other.kind_) { copyPayload(other); }
    [[gnu::always_inline]] ScriptValue& operator=(const ScriptValue& other) {
        if (this != &other) {
            kind_ = other.kind_;
            copyPayload(other);
        }
        return *this;
    }

    static ScriptValue ofNumber(float number) {
        ScriptValue value;
        value.makeNumber(number);
        return value;
    }
    static ScriptValue ofString(const char* text) {
        ScriptValue value;
        value.makeString(text);
        return value;
    }

    ValueKind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == ValueKind::Empty; }
    bool isNumber() const { return kind_ == ValueKind::Number; }
    bool isString() const { return kind_ == ValueKind::String; }
    bool isObject() const { return kind_ == ValueKind::Object; }

    // Contents; each is meaningful only for its kind.
    float number() const {
        float number;
        std::memcpy(&number, payload_, sizeof number);
        return number;
    }
    const char* text() const { return reinterpret_cast<const char*>(payload_); }
    ScriptObject* object() const {
        ScriptObject* object;
        std::memcpy(&object, payload_, sizeof object);
        return object;
    }

    // Unchecked stores: the value takes the kind and the content whatever it
    // held before. Member handlers fill their results with these.
    void makeEmpty() {
        kind_ = ValueKind::Empty;
        std::memset(payload_, 0, sizeof(void*));
    }
    void makeNumber(float number) {
        kind_ = ValueKind::Number;
        std::memcpy(payload_, &number, sizeof number);
    }
    // A text longer than 255 bytes keeps its first 255.
    void makeString(const char* text) { makeString(text, std::strlen(text)); }
    void makeString(const char* text, std::size_t length) {
        if (length > kMaxTextBytes) length = kMaxTextBytes;
        kind_ = ValueKind::String;
        std::memmove(payload_, text, length);
        payload_[length] = 0;
    }
    void makeObject(ScriptObject* object) {
        kind_ = ValueKind::Object;
        std::memcpy(payload_, &object, sizeof object);
    }

private:
    [[gnu::always_inline]] void copyPayload(const ScriptValue& other) {
        if (other.kind_ == ValueKind::String) {
            std::memcpy(payload_, other.payload_, std::strlen(other.text()) + 1);
        } else {
            std::memcpy(payload_, other.payload_, sizeof(void*));
        }
    }

    ValueKind kind_ = ValueKind::Empty;
    unsigned char payload_[kMaxTextBytes + 1];
};

static_assert(sizeof(ScriptValue) == 260, "a script value is 260 bytes");

// The checked stores: the value must be Empty or already of that kind,
// otherwise "Error intentando asignar un valor a una variable de tipo
// diferente en linea %d" with the line given.
void setNumber(ScriptValue& value, float number, std::int32_t line);
void setString(ScriptValue& value, const char* text, std::int32_t line);
void setObject(ScriptValue& value, ScriptObject* object, std::int32_t line);

}  // namespace script
