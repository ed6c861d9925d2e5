// Finds ":NAME" placeholders the way the server's lexer would see the text:
// never inside string literals, quoted names, comments, dollar-quoted bodies,
// nor in "::" casts; and spells a parsed statement for PostgreSQL.
#include <cctype>
#include <cstring>

#include "db_internal.h"
#include "platform/db/database.h"

namespace platform::db {

namespace {

// Bytes from 0x80 up count as letters, as in PostgreSQL's lexer, so a name with UTF-8 letters is
// one word.
bool identStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool identChar(char c) { return identStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Length of a dollar-quote tag ("$$" or "$tag$") starting at i, 0 when none.
size_t dollarTag(const std::string& s, size_t i) {
    // Expects s[i] to be '$'.
    size_t j = i + 1;
    if (j < s.size() && s[j] == '$') return 2;
    if (j >= s.size() || !identStart(s[j])) return 0;  // "$1" is a positional parameter
    while (j < s.size() && identChar(s[j]) && s[j] != '$') ++j;
    // The length counts both dollar signs: "$ab$" at 0 stops with j at 3 and gives 4. A tag that
    // does not end in '$' is none.
    return (j < s.size() && s[j] == '$') ? j - i + 1 : 0;
}

// True when "IS NULL" or "IS NOT NULL" follows position pos.
bool followedByIsNull(const std::string& text, size_t pos) {
    size_t i = pos;
    auto blanks = [&] {
        // Tells whether at least one blank was skipped, which is how the words are kept apart
        // below.
        size_t from = i;
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        return i > from;
    };
    // Moves i only on a full match that ends at a word boundary, so "NULLS" is not taken for NULL
    // and a failed try for NOT leaves i in place for NULL.
    auto word = [&](const char* w) {
        size_t len = std::strlen(w);
        if (text.size() - i < len || !sameName(text.substr(i, len), w)) return false;
        size_t end = i + len;
        if (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
            return false;
        i = end;
        return true;
    };
    blanks();
    if (!word("IS") || !blanks()) return false;
    if (word("NOT") && !blanks()) return false;
    return word("NULL");
}

}  // namespace

// One pass over the text in which each branch moves i past the piece it recognised, so colons
// inside that piece are not looked at. Offsets in uses are bytes of the unchanged text. An
// unclosed literal, comment or dollar body runs to the end without an error.
ParsedStatement parseStatement(const std::string& text, Planning planning) {
    ParsedStatement out;
    out.text = text;
    out.planning = planning;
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
                    // A doubled quote stands for a quote inside the literal. Ending there would
                    // expose the rest of the literal to the placeholder search.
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
            // Only the identical tag ends the body, so a "$$" inside "$fn$ ... $fn$" is skipped
            // with it. A '$' right after a letter or digit belongs to the word and opens nothing.
            size_t len = dollarTag(s, i);
            std::string tag = s.substr(i, len);
            size_t end = s.find(tag, i + len);
            i = end == std::string::npos ? n : end + len;
        } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            i += 2;  // a cast: "x::text"
            while (i < n && s[i] == ':') ++i;
        } else if (c == ':' && i + 1 < n && identStart(s[i + 1]) &&
                   static_cast<unsigned char>(s[i + 1]) < 0x80) {
            // For "a = :ID or b = :id" names holds just "ID", and uses holds {4, 3, 0} and {15, 3,
            // 0}: offset, length with the colon, and index into names.
            size_t start = i;
            size_t j = i + 1;
            while (j < n && identChar(s[j]) && static_cast<unsigned char>(s[j]) < 0x80) ++j;
            std::string name = s.substr(i + 1, j - i - 1);
            // The current size stands for "not found". It is also the index the name gets when it
            // is added.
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

// Turns the names into numbers: names[i] becomes $(i + 1), and a name used twice sends its value
// once. Extra values may follow behind the first n, so those numbers stay fixed.
PostgresStatement postgresStatement(const ParsedStatement& stmt,
                                    const std::vector<Parameter>& params, bool typesFromServer) {
    using Type = PostgresStatement::Type;
    const size_t n = stmt.names.size();
    PostgresStatement out;
    out.values.resize(n);
    out.types.assign(n, Type::Unknown);
    for (size_t i = 0; i < n; ++i) {
        const Parameter* p = findParameter(params, stmt.names[i]);
        if (!p) continue;  // unset: null of a type the server infers
        BoundValue b = bindValue(*p);
        switch (b.kind) {
            case BoundValue::Null: break;
            // The type stays Unknown, so the server infers it from the context and a text can be
            // compared with, say, a date column.
            case BoundValue::Text: out.values[i] = std::move(b.text); break;
            case BoundValue::Integer:
                out.values[i] = std::to_string(b.integer);
                out.types[i] = Type::Int8;
                break;
            case BoundValue::Real:
                out.values[i] = numberText(b.real);
                out.types[i] = Type::Numeric;
                break;
            case BoundValue::DateTimeText:
                out.values[i] = std::move(b.text);
                out.types[i] = Type::Timestamp;
                break;
        }
        // Drops just the type; the value is still sent in the text form chosen above.
        if (typesFromServer) out.types[i] = Type::Unknown;
    }
    if (n == 0) {
        out.text = stmt.text;
        return out;
    }
    std::vector<bool> nullTest(stmt.uses.size());
    std::vector<size_t> otherUses(n, 0);
    for (size_t k = 0; k < stmt.uses.size(); ++k) {
        const ParsedStatement::Use& u = stmt.uses[k];
        // PostgreSQL cannot infer a type for a parameter from "$1 IS NULL" alone. Such uses are
        // marked here, and otherUses counts the places that can give the name a type.
        nullTest[k] = out.types[u.nameIndex] == Type::Unknown &&
                      followedByIsNull(stmt.text, u.offset + u.length);
        if (!nullTest[k]) ++otherUses[u.nameIndex];
    }
    // A name that occurs in null tests alone can be declared as text and keep its own number. If
    // it also occurs elsewhere, text could clash with the type needed there, so it gets a twin
    // instead.
    for (size_t i = 0; i < n; ++i)
        if (out.types[i] == Type::Unknown && otherUses[i] == 0) out.types[i] = Type::Text;
    std::vector<size_t> twin(n, 0);  // 1-based $ number of the twin, 0 = none
    out.text.reserve(stmt.text.size() + stmt.uses.size() * 2);
    size_t pos = 0;
    for (size_t k = 0; k < stmt.uses.size(); ++k) {
        const ParsedStatement::Use& u = stmt.uses[k];
        out.text.append(stmt.text, pos, u.offset - pos);
        pos = u.offset + u.length;
        size_t i = u.nameIndex;
        // With a text value, ":A IS NULL OR x = :A" becomes "$2 IS NULL OR x = $1": the twin $2
        // carries the same value as text, while $1 takes its type from x. Further null tests of
        // the name reuse the twin.
        if (nullTest[k] && out.types[i] == Type::Unknown) {
            if (twin[i] == 0) {
                out.values.push_back(out.values[i]);
                out.types.push_back(Type::Text);
                // Taken after push_back, so the new size is the twin's 1-based number.
                twin[i] = out.values.size();
            }
            out.text += "$" + std::to_string(twin[i]);
        } else {
            out.text += "$" + std::to_string(i + 1);
        }
    }
    // Adds the text behind the last placeholder.
    out.text.append(stmt.text, pos, std::string::npos);
    return out;
}

}  // namespace platform::db
