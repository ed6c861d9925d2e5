/*
 * Holds one value of a changing type and converts it on request to text, number, Boolean,
 * date-time, packet or array. The type is the index of the alternative held in v_, and each
 * conversion switches on it: unassigned and null give an empty or zero value in the scalar
 * conversions, while a pairing without a meaning ends in an EConvertError that quotes describe().
 * Packets are immutable and shared between copies; arrays can be changed in place, so a copy
 * clones them. Moves leave the source unassigned.
 */
#include "platform/data/variant.h"

#include <charconv>
#include <cmath>

#include "platform/data/datapacket.h"
#include "platform/data/format.h"
#include "platform/data/utf8.h"

namespace platform {
namespace {

using utf8::trimBlanks;

// Accepts only a whole decimal number with blanks around it. The leading plus is removed because
// from_chars does not take one.
bool parseInteger(const std::string& text, int64_t& out) {
    std::string t = trimBlanks(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    if (t.empty()) return false;
    const char* first = t.data();
    const char* last = t.data() + t.size();
    const auto [ptr, ec] = std::from_chars(first, last, out);
    // Both tests are needed: ec catches overflow and text without digits, ptr catches a tail such
    // as the "x" in "12x".
    return ec == std::errc() && ptr == last;
}

// Drops the fraction toward zero, so -2.7 gives -2. NaN, infinities and values outside the range
// throw before the cast, which would be undefined for them. v serves only the message.
int64_t realToInteger(double d, const Variant& v) {
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0)
        throw EConvertError(v.describe() + " is out of the integer range");
    return static_cast<int64_t>(std::trunc(d));
}

[[noreturn]] void cannotConvert(const Variant& v, const char* target) {
    throw EConvertError("Cannot convert " + v.describe() + " to " + target);
}

}  // namespace

Variant Variant::null() {
    Variant v;
    v.v_ = NullTag{};
    return v;
}

Variant::Variant(bool v) : v_(v) {}
Variant::Variant(int v) : v_(static_cast<int64_t>(v)) {}
Variant::Variant(int64_t v) : v_(v) {}
Variant::Variant(double v) : v_(v) {}
// A null pointer becomes empty text, not a null value. Without this overload a string literal
// would pick the bool constructor, since pointers convert to bool.
Variant::Variant(const char* v) : v_(std::string(v ? v : "")) {}
Variant::Variant(std::string v) : v_(std::move(v)) {}
Variant::Variant(DateTime v) : v_(v) {}
// The packet is held as const, so copies of the variant can share it without seeing each other's
// changes.
Variant::Variant(DataPacket v) : v_(std::make_shared<const DataPacket>(std::move(v))) {}
Variant::Variant(VariantArray v) : v_(std::make_shared<VariantArray>(std::move(v))) {}

Variant Variant::array(size_t n) { return Variant(VariantArray(n)); }

// Copying v_ first shares the array pointer; the clone then separates the two, so a write through
// one variant's operator[] does not show in the other. Nested arrays are cloned as their elements
// are copied.
Variant::Variant(const Variant& other) : v_(other.v_) {
    if (auto* a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) {
        *a = std::make_shared<VariantArray>(**a);
    }
}

Variant::Variant(Variant&& other) noexcept : v_(std::move(other.v_)) {
    // A moved-from variant would keep its old alternative with an empty pointer inside, which
    // asArray or asPacket would then dereference.
    other.v_ = std::monostate{};
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is complete before v_ is released, so other may be an element of our own array,
        // and a copy that throws leaves this value unchanged.
        Variant copy(other);
        v_ = std::move(copy.v_);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        // Move through a temporary: `other` may be an element of our own array.
        Storage tmp(std::move(other.v_));
        // This must come before v_ is assigned: that assignment may destroy the array in which
        // other lives.
        other.v_ = std::monostate{};
        v_ = std::move(tmp);
    }
    return *this;
}

// The enumerators of VarType must stand in the same order as the alternatives of the storage;
// changing one list alone would mislabel values.
VarType Variant::type() const { return static_cast<VarType>(v_.index()); }

std::string Variant::asString() const {
    switch (type()) {
        case VarType::Unassigned:
        case VarType::Null:
            return {};
        case VarType::Boolean:
            return std::get<bool>(v_) ? "True" : "False";
        case VarType::Integer:
            return std::to_string(std::get<int64_t>(v_));
        case VarType::Real:
            return FloatToStr(std::get<double>(v_));
        case VarType::Text:
            return std::get<std::string>(v_);
        case VarType::DateTime:
            return DateTimeToStr(std::get<DateTime>(v_));
        case VarType::Packet:
        case VarType::Array:
            break;
    }
    // Types that break out of the switch end here; the other conversions follow the same pattern.
    cannotConvert(*this, "text");
}

double Variant::asFloat() const {
    switch (type()) {
        case VarType::Unassigned:
        case VarType::Null:
            return 0.0;
        case VarType::Boolean:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case VarType::Integer:
            return static_cast<double>(std::get<int64_t>(v_));
        case VarType::Real:
            return std::get<double>(v_);
        case VarType::Text:
            return StrToFloat(std::get<std::string>(v_));
        case VarType::DateTime:
            return std::get<DateTime>(v_).toDays();
        case VarType::Packet:
        case VarType::Array:
            break;
    }
    cannotConvert(*this, "a number");
}

int64_t Variant::asInteger() const {
    switch (type()) {
        case VarType::Unassigned:
        case VarType::Null:
            return 0;
        case VarType::Boolean:
            return std::get<bool>(v_) ? 1 : 0;
        case VarType::Integer:
            return std::get<int64_t>(v_);
        case VarType::Real:
            return realToInteger(std::get<double>(v_), *this);
        // Text is parsed as an integer, not through a real: the text "2.5" throws, while the real
        // 2.5 gives 2.
        case VarType::Text: {
            int64_t out = 0;
            if (!parseInteger(std::get<std::string>(v_), out))
                throw EConvertError("'" + std::get<std::string>(v_) +
                                    "' is not a valid integer value");
            return out;
        }
        // The day count is cut to whole days, so the time of day is lost.
        case VarType::DateTime:
            return realToInteger(std::get<DateTime>(v_).toDays(), *this);
        case VarType::Packet:
        case VarType::Array:
            break;
    }
    cannotConvert(*this, "an integer");
}

bool Variant::asBoolean() const {
    switch (type()) {
        case VarType::Unassigned:
        case VarType::Null:
            return false;
        case VarType::Boolean:
            return std::get<bool>(v_);
        case VarType::Integer:
            return std::get<int64_t>(v_) != 0;
        case VarType::Real:
            return std::get<double>(v_) != 0.0;
        case VarType::Text: {
            const std::string t = trimBlanks(std::get<std::string>(v_));
            std::string lower;
            // Only ASCII letters are folded, which is enough to match the two words below in any
            // case.
            for (char c : t) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            if (lower == "true") return true;
            if (lower == "false") return false;
            double d = 0;
            // Text that reads as a number follows the rule for numbers: zero is false, anything
            // else true.
            if (TryStrToFloat(t, d)) return d != 0.0;
            throw EConvertError("'" + std::get<std::string>(v_) + "' is not a valid Boolean value");
        }
        case VarType::DateTime:
            return std::get<DateTime>(v_).toMSecs() != 0;
        case VarType::Packet:
        case VarType::Array:
            break;
    }
    cannotConvert(*this, "a Boolean");
}

DateTime Variant::asDateTime() const {
    switch (type()) {
        case VarType::Unassigned:
        case VarType::Null:
            return DateTime();
        case VarType::Integer:
            return DateTime::fromDays(static_cast<double>(std::get<int64_t>(v_)));
        case VarType::Real:
            return DateTime::fromDays(std::get<double>(v_));
        case VarType::Text: {
            const std::string& t = std::get<std::string>(v_);
            DateTime out;
            if (TryStrToDateTime(t, out)) return out;
            // Databases hand date-times back as ISO text.
            try {
                // Reached only when the first format did not match. The catch below replaces the
                // parser's error with one that quotes the text as it was given, blanks included.
                return DateTime::fromIso(trimBlanks(t));
            } catch (const EConvertError&) {
                throw EConvertError("'" + t + "' is not a valid date and time");
            }
        }
        case VarType::DateTime:
            return std::get<DateTime>(v_);
        case VarType::Boolean:
        case VarType::Packet:
        case VarType::Array:
            break;
    }
    cannotConvert(*this, "a date-time");
}

// Null and unassigned are refused too, unlike in the scalar conversions. The reference stays good
// only while some variant still holds the packet.
const DataPacket& Variant::asPacket() const {
    if (auto* p = std::get_if<std::shared_ptr<const DataPacket>>(&v_)) return **p;
    cannotConvert(*this, "a data packet");
}

const VariantArray& Variant::asArray() const {
    if (auto* a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **a;
    cannotConvert(*this, "an array");
}

VariantArray& Variant::asArray() {
    if (auto* a = std::get_if<std::shared_ptr<VariantArray>>(&v_)) return **a;
    cannotConvert(*this, "an array");
}

const Variant& Variant::operator[](size_t i) const {
    const VariantArray& a = asArray();
    if (i >= a.size())
        throw std::out_of_range("Array index " + std::to_string(i) + " out of bounds (0.." +
                                std::to_string(a.size()) + ")");
    return a[i];
}

Variant& Variant::operator[](size_t i) {
    VariantArray& a = asArray();
    if (i >= a.size())
        throw std::out_of_range("Array index " + std::to_string(i) + " out of bounds (0.." +
                                std::to_string(a.size()) + ")");
    return a[i];
}

// Numbers compare across integer and real; other types must match exactly, so the text "1" differs
// from 1 and null differs from unassigned. The std::get calls rely on isNumber() being true for
// Integer and Real alone.
bool Variant::operator==(const Variant& other) const {
    const VarType a = type();
    const VarType b = other.type();
    if (isNumber() && other.isNumber()) {
        if (a == VarType::Integer && b == VarType::Integer)
            return std::get<int64_t>(v_) == std::get<int64_t>(other.v_);
        if (a == VarType::Real && b == VarType::Real)
            return std::get<double>(v_) == std::get<double>(other.v_);
        // One side is an integer and the other a real here. Converting the integer to double would
        // lose digits: 9007199254740993 would equal 9007199254740992.0, which this comparison
        // keeps apart.
        const int64_t i = a == VarType::Integer ? std::get<int64_t>(v_) : std::get<int64_t>(other.v_);
        const double r = a == VarType::Real ? std::get<double>(v_) : std::get<double>(other.v_);
        // Exact: a real equals an integer only when it is that whole number.
        return r == std::trunc(r) && r >= -9223372036854775808.0 && r < 9223372036854775808.0 &&
               static_cast<int64_t>(r) == i;
    }
    if (a != b) return false;
    switch (a) {
        // Comparing v_ directly would compare the shared pointers, so packets and arrays are
        // compared by content.
        case VarType::Packet:
            return asPacket() == other.asPacket();
        case VarType::Array:
            return asArray() == other.asArray();
        default:
            return v_ == other.v_;
    }
}

// Supplies the value part of conversion errors. Packets and arrays must keep their own cases:
// through the default they would reach asString, which calls cannotConvert, which calls describe
// again without end.
std::string Variant::describe() const {
    switch (type()) {
        case VarType::Unassigned:
            return "unassigned";
        case VarType::Null:
            return "null";
        case VarType::Text:
            return "'" + std::get<std::string>(v_) + "' (text)";
        case VarType::DateTime:
            return "'" + DateTimeToStr(std::get<DateTime>(v_)) + "' (date-time)";
        case VarType::Packet: {
            const DataPacket& p = asPacket();
            return std::to_string(p.fieldCount()) + " fields, " + std::to_string(p.rowCount()) +
                   " rows (data packet)";
        }
        case VarType::Array:
            return std::to_string(asArray().size()) + " elements (array)";
        default:
            return asString() + " (" + varTypeName(type()) + ")";
    }
}

// The names appear in error messages through describe().
const char* varTypeName(VarType t) {
    switch (t) {
        case VarType::Unassigned:
            return "unassigned";
        case VarType::Null:
            return "null";
        case VarType::Boolean:
            return "Boolean";
        case VarType::Integer:
            return "integer";
        case VarType::Real:
            return "real";
        case VarType::Text:
            return "text";
        case VarType::DateTime:
            return "date-time";
        case VarType::Packet:
            return "data packet";
        case VarType::Array:
            return "array";
    }
    // Reached only for a value outside the enumeration; the switch has no default, so compilers
    // can warn about an enumerator left out.
    return "unknown";
}

}  // namespace platform
