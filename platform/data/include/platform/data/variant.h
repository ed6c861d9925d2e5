#pragma once
// The variant that crosses every interface of the module: unassigned, null,
// Boolean, integer, real, text (UTF-8), date-time, data packet or an array of
// variants with low bound 0.
#include <concepts>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/data/datetime.h"

namespace platform {

class DataPacket;
class Variant;
using VariantArray = std::vector<Variant>;

// A conversion that cannot be made; the message names the value.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A silent abort: command dispatchers swallow it without a message.
class EAbort : public std::runtime_error {
public:
    EAbort() : std::runtime_error("Operation aborted") {}
};

enum class VarType { Unassigned, Null, Boolean, Integer, Real, Text, DateTime, Packet, Array };

class Variant {
public:
    Variant() = default;  // unassigned
    static Variant null();
    Variant(bool v);
    Variant(int v);
    Variant(int64_t v);
    // Other integer types (size_t, long long, unsigned) read as integers; without
    // this they would be ambiguous between bool, int, int64_t and double.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, int> && !std::same_as<T, int64_t> &&
                 !std::same_as<T, char> && !std::same_as<T, signed char> &&
                 !std::same_as<T, unsigned char> && !std::same_as<T, char8_t> &&
                 !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                 !std::same_as<T, wchar_t>)
    Variant(T v) : Variant(static_cast<int64_t>(v)) {}
    Variant(double v);
    Variant(const char* v);
    Variant(std::string v);
    Variant(DateTime v);
    Variant(DataPacket v);
    Variant(VariantArray v);
    // Variant array of n unassigned elements (indices 0..n-1).
    static Variant array(size_t n);

    // Arrays are deep-copied, so a copy never shares elements with its source;
    // a moved-from variant is unassigned.
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() = default;

    VarType type() const;
    bool isUnassigned() const { return type() == VarType::Unassigned; }
    bool isNull() const { return type() == VarType::Null; }
    bool isEmpty() const { return isUnassigned() || isNull(); }  // unassigned or null
    bool isText() const { return type() == VarType::Text; }
    bool isNumber() const { return type() == VarType::Integer || type() == VarType::Real; }
    bool isBoolean() const { return type() == VarType::Boolean; }
    bool isDateTime() const { return type() == VarType::DateTime; }
    bool isPacket() const { return type() == VarType::Packet; }
    bool isArray() const { return type() == VarType::Array; }

    // Conversions. Empty values give "", 0, false; a text that cannot be read
    // as the wanted kind throws EConvertError naming the text.
    // Texts are read as numbers with either "," or "." as the decimal mark, and
    // as date-times in the regional short date / long time formats.
    std::string asString() const;  // numbers and date-times in the regional formats
    double asFloat() const;
    int64_t asInteger() const;  // reals are truncated; "12" reads, "1,5" fails
    bool asBoolean() const;     // texts "True"/"False" (any case), numbers != 0
    DateTime asDateTime() const;
    const DataPacket& asPacket() const;  // throws EConvertError when not a packet
    const VariantArray& asArray() const;  // throws EConvertError when not an array
    VariantArray& asArray();  // value semantics: copies never share elements

    // Element access of an array variant (throws when not an array or out of range).
    const Variant& operator[](size_t i) const;
    Variant& operator[](size_t i);

    // Equality of kind and value (integer 1 equals real 1.0).
    bool operator==(const Variant& other) const;

    // Short description for messages: the value and its kind, e.g. "'abc' (text)".
    std::string describe() const;

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    using Storage = std::variant<std::monostate, NullTag, bool, int64_t, double, std::string,
                                 DateTime, std::shared_ptr<const DataPacket>,
                                 std::shared_ptr<VariantArray>>;
    Storage v_;
};

const char* varTypeName(VarType t);

}  // namespace platform
