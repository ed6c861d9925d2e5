// Packet files: a JSON document with the field definitions and the rows
// (docs/packet-file-format.md). Reading checks every value against its field.
#include "platform/data/packetfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/data/utf8.h"

namespace platform {

namespace {

using json = nlohmann::json;

// Written by packetToJson and required to match exactly by parsePacketJson, so raising the version
// makes existing files unreadable unless the reader is extended too.
constexpr const char* kFormat = "desk-packet";
constexpr int kVersion = 1;

// Being noreturn lets callers end a path here without a return value, as readValue does.
[[noreturn]] void fail(const std::string& name, const std::string& what) {
    throw EPacketFileError("Packet file '" + name + "': " + what);
}

// Rows are counted from 0 in the code and from 1 in messages.
std::string where(size_t row, const FieldDef& f) {
    return "row " + std::to_string(row + 1) + ", field '" + f.name + "'";
}

// The phrases complete "found ..." in error messages. JSON has one kind of number for its users,
// so the library's three number types share one phrase.
const char* kindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "an array";
        case json::value_t::string: return "a text";
        case json::value_t::boolean: return "a Boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float: return "a number";
        default: return "an unknown value";
    }
}

// nlohmann messages start with "[json.exception.parse_error.101] "; the rest is what people need.
std::string jsonMessage(const std::exception& e) {
    std::string m = e.what();
    if (!m.empty() && m[0] == '[') {
        size_t close = m.find("] ");
        if (close != std::string::npos) m.erase(0, close + 2);
    }
    return m;
}

// Name and type are mandatory. For size, label and visible, a missing key or a null keeps the
// FieldDef default, and unknown keys are ignored.
FieldDef readField(const json& j, size_t index, const std::string& name) {
    const std::string at = "field " + std::to_string(index + 1);
    if (!j.is_object()) fail(name, at + ": expected an object, found " + kindOf(j));
    FieldDef f;
    auto it = j.find("name");
    // The order matters: get_ref throws the library's own exception if the value is not a string,
    // so is_string has to come first.
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        fail(name, at + ": the name is missing or not a text");
    f.name = it->get<std::string>();
    const std::string atName = at + " ('" + f.name + "')";
    it = j.find("type");
    if (it == j.end() || !it->is_string()) fail(name, atName + ": the type is missing or not a text");
    auto type = fieldTypeFromName(it->get<std::string>());
    if (!type) fail(name, atName + ": unknown type '" + it->get<std::string>() + "'");
    f.type = *type;
    it = j.find("size");
    if (it != j.end() && !it->is_null()) {
        // Values too big for int64_t turn negative in the conversion and fail the same test. A
        // size written as 5.0 is a float to the parser and is refused as well.
        if (!it->is_number_integer() || it->get<int64_t>() < 0 ||
            it->get<int64_t>() > std::numeric_limits<int>::max())
            fail(name, atName + ": the size must be a whole number of 0 or more");
        f.size = static_cast<int>(it->get<int64_t>());
    }
    it = j.find("label");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_string()) fail(name, atName + ": the label must be a text");
        f.displayLabel = it->get<std::string>();
    }
    it = j.find("visible");
    if (it != j.end() && !it->is_null()) {
        if (!it->is_boolean()) fail(name, atName + ": visible must be true or false");
        f.visible = it->get<bool>();
    }
    return f;
}

[[noreturn]] void wrongKind(const std::string& name, size_t row, const FieldDef& f, const char* expected,
                            const json& j) {
    fail(name, where(row, f) + ": expected " + expected + " for a " + fieldTypeName(f.type) +
                   " field, found " + kindOf(j));
}

// Null is accepted for every field type. Anything else must have the matching JSON kind; a text
// such as "5" is not converted for a number field.
Variant readValue(const json& j, const FieldDef& f, size_t row, const std::string& name) {
    if (j.is_null()) return Variant::null();
    auto wrong = [&](const char* expected) { wrongKind(name, row, f, expected, j); };
    switch (f.type) {
        case FieldType::String: {
            if (!j.is_string()) wrong("a text");
            const std::string& s = j.get_ref<const std::string&>();
            // A size of 0 means no limit. The length comes from utf8::length and not s.size(),
            // because letters such as ç take two bytes in UTF-8.
            if (f.size > 0) {
                const size_t len = utf8::length(s);
                if (len > static_cast<size_t>(f.size))
                    fail(name, where(row, f) + ": text of " + std::to_string(len) +
                                   " characters is longer than the field size " + std::to_string(f.size));
            }
            return Variant(s);
        }
        case FieldType::Integer:
            // Must come before the is_number_integer test, which is true for unsigned numbers too:
            // 9223372036854775808 would otherwise wrap to a negative value.
            if (j.is_number_unsigned() &&
                j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                fail(name, where(row, f) + ": whole number out of range");
            if (j.is_number_integer()) return Variant(j.get<int64_t>());
            // Called directly rather than through the lambda, so the compiler sees that this case
            // cannot run on into the next.
            wrongKind(name, row, f, "a whole number", j);
        case FieldType::Float: {
            // Whole numbers are fine here: 5 is read as 5.0. The reverse does not hold, as an
            // Integer field refuses 5.0.
            if (!j.is_number()) wrong("a number");
            const double d = j.get<double>();
            if (!std::isfinite(d)) fail(name, where(row, f) + ": number out of range");
            return Variant(d);
        }
        case FieldType::Boolean:
            if (!j.is_boolean()) wrong("true or false");
            return Variant(j.get<bool>());
        case FieldType::DateTime: {
            if (!j.is_string()) wrong("a date-time text");
            const std::string& s = j.get_ref<const std::string&>();
            try {
                return Variant(DateTime::fromIso(s));
            } catch (const std::exception&) {
                // Whatever fromIso throws is replaced by a message with file, row and field. The
                // quoted text is cut to 40 so that a long value does not swamp it.
                fail(name, where(row, f) + ": '" + utf8::left(s, 40) +
                               "' is not a date-time of the form YYYY-MM-DD HH:MM:SS");
            }
        }
    }
    wrongKind(name, row, f, "a value", j);
}

// Its errors name the row and field but no file, since only savePacketFile knows the path and adds
// it. An empty Variant is written as null, which readValue accepts for any type.
json writeValue(const Variant& v, const FieldDef& f, size_t row) {
    if (v.isEmpty()) return nullptr;
    try {
        switch (f.type) {
            case FieldType::String: {
                std::string s = v.asString();
                // dump() would throw on invalid UTF-8 later without saying where, so the text is
                // tested while row and field are known.
                if (!utf8::isValid(s)) throw EPacketFileError(where(row, f) + ": text is not valid UTF-8");
                // What is written must read back: the size is checked here as on reading.
                if (f.size > 0 && utf8::length(s) > static_cast<size_t>(f.size))
                    throw EPacketFileError(where(row, f) + ": text of " + std::to_string(utf8::length(s)) +
                                           " characters is longer than the field size " +
                                           std::to_string(f.size));
                return s;
            }
            case FieldType::Integer: return v.asInteger();
            case FieldType::Float: {
                const double d = v.asFloat();
                // The library writes infinity and NaN as null, which would lose the value
                // silently.
                if (!std::isfinite(d)) throw EPacketFileError(where(row, f) + ": number is not finite");
                return d;
            }
            case FieldType::Boolean: return v.asBoolean();
            case FieldType::DateTime: return v.asDateTime().toIso();
        }
    } catch (const EConvertError& e) {
        // The as... conversions can throw when the value does not suit the field; the position is
        // added here.
        throw EPacketFileError(where(row, f) + ": " + e.what());
    }
    return nullptr;
}

}  // namespace

// Checks the header, then the fields, then the rows, because each row is read against the field
// list. The first problem throws, so no partial packet is returned. The name serves only for
// messages.
DataPacket parsePacketJson(const std::string& text, const std::string& name) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        fail(name, "damaged or truncated (" + jsonMessage(e) + ")");
    }
    if (!doc.is_object()) fail(name, "expected a JSON object, found " + std::string(kindOf(doc)));
    auto it = doc.find("format");
    if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>() != kFormat)
        fail(name, std::string("not a packet file (\"format\" is not \"") + kFormat + "\")");
    it = doc.find("version");
    if (it == doc.end() || !it->is_number_integer())
        fail(name, "the version is missing or not a whole number");
    if (it->get<int64_t>() != kVersion)
        fail(name, "unsupported version " + it->dump() + " (this program reads version " +
                       std::to_string(kVersion) + ")");

    it = doc.find("fields");
    if (it == doc.end() || !it->is_array()) fail(name, "\"fields\" is missing or not an array");
    std::vector<FieldDef> fields;
    for (size_t i = 0; i < it->size(); ++i) {
        FieldDef f = readField((*it)[i], i, name);
        // Names must differ by more than case: "Code" and "code" count as the same field.
        for (const FieldDef& other : fields)
            if (utf8::equalsIgnoreCase(other.name, f.name))
                fail(name, "field '" + f.name + "' is defined twice");
        fields.push_back(std::move(f));
    }

    it = doc.find("rows");
    if (it == doc.end() || !it->is_array()) fail(name, "\"rows\" is missing or not an array");
    std::vector<Row> rows;
    rows.reserve(it->size());
    for (size_t r = 0; r < it->size(); ++r) {
        const json& jr = (*it)[r];
        if (!jr.is_array()) fail(name, "row " + std::to_string(r + 1) + ": expected an array, found " + kindOf(jr));
        // An exact match is required, and it also keeps jr[c] below within bounds, as the const
        // operator[] does not check.
        if (jr.size() != fields.size())
            fail(name, "row " + std::to_string(r + 1) + ": has " + std::to_string(jr.size()) +
                           " values for " + std::to_string(fields.size()) + " fields");
        Row row;
        row.reserve(fields.size());
        for (size_t c = 0; c < fields.size(); ++c) row.push_back(readValue(jr[c], fields[c], r, name));
        rows.push_back(std::move(row));
    }
    return DataPacket(std::move(fields), std::move(rows));
}

// The outer layout is put together by hand to control line breaks, while names and values go
// through dump(), which does the quoting and escaping.
std::string packetToJson(const DataPacket& packet) {
    // One field and one row per line, so that files read well and diff well.
    std::string out = "{\"format\":\"" + std::string(kFormat) + "\",\"version\":" + std::to_string(kVersion) +
                      ",\n\"fields\":[";
    const auto& fields = packet.fields();
    for (size_t i = 0; i < fields.size(); ++i) {
        const FieldDef& f = fields[i];
        if (!utf8::isValid(f.name) || !utf8::isValid(f.displayLabel))
            throw EPacketFileError("field " + std::to_string(i + 1) + ": name or label is not valid UTF-8");
        // ordered_json keeps the keys in this order; the plain json type would sort them by name.
        nlohmann::ordered_json jf = {{"name", f.name}, {"type", fieldTypeName(f.type)}, {"size", f.size},
                   {"label", f.displayLabel}, {"visible", f.visible}};
        // The comma goes before every entry but the first, so none is left trailing and an empty
        // list closes at once.
        out += i ? ",\n " : "\n ";
        out += jf.dump();
    }
    out += "],\n\"rows\":[";
    for (size_t r = 0; r < packet.rowCount(); ++r) {
        const Row& row = packet.row(r);
        json jr = json::array();
        // A row shorter than the field list is filled up with nulls, since the reader insists on
        // one value per field.
        for (size_t c = 0; c < fields.size(); ++c)
            jr.push_back(writeValue(c < row.size() ? row[c] : Variant::null(), fields[c], r));
        out += r ? ",\n " : "\n ";
        out += jr.dump();
    }
    out += "]}\n";
    return out;
}

DataPacket loadPacketFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(path, std::string("cannot be opened (") + std::strerror(errno) + ")");
    std::ostringstream buf;
    buf << in.rdbuf();
    // An empty file passes this test and is then reported by the parser as damaged.
    if (in.bad()) fail(path, "cannot be read");
    return parsePacketJson(buf.str(), path);
}

void savePacketFile(const std::string& path, const DataPacket& packet) {
    std::string text;
    try {
        // The whole text is built before the disk is touched, so a value that cannot be written
        // leaves the existing file as it was.
        text = packetToJson(packet);
    } catch (const EPacketFileError& e) {
        fail(path, e.what());
    }
    // Written beside the target and renamed over it, so a reader never sees half a file.
    std::string temp = path + ".tmpXXXXXX";
    // mkstemp overwrites the X's in the buffer with the name it created. The file sits in the
    // target's directory and therefore on the same file system, which the rename needs.
    int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(path, std::string("cannot be written (") + std::strerror(errno) + ")");
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take only part of the data, so the loop goes on with the rest; an interrupted
        // call is repeated.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved at once because close and unlink may change errno.
            const int err = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            fail(path, std::string("cannot be written (") + std::strerror(err) + ")");
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // mkstemp creates the file readable by its owner only. The mode of the file being replaced is
    // carried over, or 0644 is set if there is none.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);
    int err = 0;
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file. close runs even if this fails, and the first error is the one reported.
    if (::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        ::unlink(temp.c_str());
        fail(path, std::string("cannot be written (") + std::strerror(err) + ")");
    }
    // If this fails the old file is still in place, and only the temporary one is removed.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        fail(path, std::string("cannot be replaced (") + std::strerror(err) + ")");
    }
}

}  // namespace platform
