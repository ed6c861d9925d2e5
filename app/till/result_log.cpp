/*
 * Turns a Variant into one line of JSON-like text, with formatResult calling itself for nested
 * arrays and quoted escaping the texts.
 */
#include "app/till/result_log.h"

#include <cstdio>

namespace app {
namespace {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    // Read as unsigned: with a signed char, UTF-8 bytes from 0x80 up would be negative and fall
    // into the control-character branch below.
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

}  // namespace

std::string formatResult(const platform::Variant& v) {
    using platform::VarType;
    switch (v.type()) {
        case VarType::Unassigned:
        case VarType::Null:
            return "null";
        case VarType::Boolean:
            return v.asBoolean() ? "true" : "false";
        case VarType::Integer:
            return std::to_string(v.asInteger());
        case VarType::Array: {
            std::string out = "[";
            const auto& items = v.asArray();
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) out += ",";
                out += formatResult(items[i]);
            }
            return out + "]";
        }
        case VarType::Packet:
            // A packet's rows are left out; a fixed marker keeps its place in the array.
            return quoted("<packet>");
        default:
            // Every remaining type is logged as its quoted string form.
            return quoted(v.asString());
    }
}

}  // namespace app
