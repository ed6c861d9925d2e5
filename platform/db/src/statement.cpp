// Finds ":NAME" placeholders the way the server's lexer would see the text:
// never inside string literals, quoted names, comments, dollar-quoted bodies,
// nor in "::" casts.
#include <cctype>

#include "db_internal.h"
#include "platform/db/database.h"

namespace platform::db {

namespace {

bool identStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool identChar(char c) { return identStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Length of a dollar-quote tag ("$$" or "$tag$") starting at i, 0 when none.
size_t dollarTag(const std::string& s, size_t i) {
    size_t j = i + 1;
    if (j < s.size() && s[j] == '$') return 2;
    if (j >= s.size() || !identStart(s[j])) return 0;  // "$1" is a positional parameter
    while (j < s.size() && identChar(s[j]) && s[j] != '$') ++j;
    return (j < s.size() && s[j] == '$') ? j - i + 1 : 0;
}

}  // namespace

ParsedStatement parseStatement(const std::string& text) {
    ParsedStatement out;
    out.text = text;
    const std::string& s = text;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        char c = s[i];
        if (c == '\'') {
            // E'...' strings take backslash escapes; '' is a quote in every literal.
            bool backslash = i > 0 && (s[i - 1] == 'E' || s[i - 1] == 'e') &&
                             (i == 1 || !identChar(s[i - 2]));
            ++i;
            while (i < n) {
                if (backslash && s[i] == '\\') { i += 2; continue; }
                if (s[i] == '\'') {
                    if (i + 1 < n && s[i + 1] == '\'') { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '"') {
            ++i;
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            // Block comments nest on the server.
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (s[i] == '/' && i + 1 < n && s[i + 1] == '*') { ++depth; i += 2; }
                else if (s[i] == '*' && i + 1 < n && s[i + 1] == '/') { --depth; i += 2; }
                else ++i;
            }
        } else if (c == '$' && (i == 0 || !identChar(s[i - 1])) && dollarTag(s, i) > 0) {
            size_t len = dollarTag(s, i);
            std::string tag = s.substr(i, len);
            size_t end = s.find(tag, i + len);
            i = end == std::string::npos ? n : end + len;
        } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            i += 2;  // a cast: "x::text"
            while (i < n && s[i] == ':') ++i;
        } else if (c == ':' && i + 1 < n && identStart(s[i + 1]) &&
                   static_cast<unsigned char>(s[i + 1]) < 0x80) {
            size_t start = i;
            size_t j = i + 1;
            while (j < n && identChar(s[j]) && static_cast<unsigned char>(s[j]) < 0x80) ++j;
            std::string name = s.substr(i + 1, j - i - 1);
            size_t index = out.names.size();
            for (size_t k = 0; k < out.names.size(); ++k) {
                if (sameName(out.names[k], name)) { index = k; break; }
            }
            if (index == out.names.size()) out.names.push_back(name);
            out.uses.push_back({start, j - start, index});
            i = j;
        } else if (identChar(c)) {
            // Skip whole words so that "a:b" style text inside a word is not split oddly.
            while (i < n && identChar(s[i])) ++i;
        } else {
            ++i;
        }
    }
    return out;
}

std::string ParsedStatement::rewrite(const std::function<std::string(size_t)>& spell) const {
    std::string out;
    out.reserve(text.size() + uses.size() * 2);
    size_t pos = 0;
    for (const Use& u : uses) {
        out.append(text, pos, u.offset - pos);
        out += spell(u.nameIndex);
        pos = u.offset + u.length;
    }
    out.append(text, pos, std::string::npos);
    return out;
}

}  // namespace platform::db
