// Lexer of the filter language.
#include <cctype>
#include <string_view>

#include "filter_internal.h"
#include "platform/data/utf8.h"

namespace platform {

EFilterError::EFilterError(const std::string& message, int position, std::string token)
    : std::runtime_error(message), position_(position), token_(std::move(token)) {}

// Writes a value so that tokenize reads back the same text: it's becomes 'it''s'. Use it when
// putting arbitrary values into a filter.
std::string quoteFilterText(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'') out += '\'';
        out += c;
    }
    out += '\'';
    return out;
}

}  // namespace platform

namespace platform::filter_detail {

namespace {

// Long filter texts and tokens are cut in messages so a message stays readable.
std::string shortened(std::string_view s, size_t maxChars) {
    if (utf8::length(s) <= maxChars) return std::string(s);
    return utf8::left(s, maxChars) + "...";
}

// Bytes from 0x80 up make up the multi-byte characters of UTF-8, so non-ASCII names work without
// decoding. The argument is unsigned because std::isalpha is undefined for negative values other
// than EOF.
bool isNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool isNameChar(unsigned char c) { return isNameStart(c) || std::isdigit(c); }

// Only the word is upper-cased, so the keyword must be passed in capitals.
bool equalsKeyword(std::string_view word, std::string_view keyword) {
    if (word.size() != keyword.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(word[i])) != keyword[i]) return false;
    return true;
}

}  // namespace

// Only the message is shortened; the exception carries the whole token.
void fail(const std::string& filterText, const std::string& reason, int position,
          const std::string& token) {
    std::string message = "Invalid filter \"" + shortened(filterText, 200) + "\": " + reason +
                          " at position " + std::to_string(position);
    if (!token.empty()) message += " ('" + shortened(token, 40) + "')";
    throw EFilterError(message, position, token);
}

// Each pass skips blanks and reads one token: a branch sets the kind and, for longer tokens, the
// end, then the shared tail records the source and advances. The closing End token is added even
// for an empty text, and the parser relies on it.
std::vector<Token> tokenize(const std::string& text) {
    std::vector<Token> tokens;
    size_t i = 0;
    // Character position, kept in step with the byte index.
    int charPos = 1;
    // Every move of i goes through here, otherwise reported positions drift on multi-byte text.
    // The characters must be counted before i changes.
    auto advance = [&](size_t to) {
        charPos += static_cast<int>(utf8::length(std::string_view(text).substr(i, to - i)));
        i = to;
    };
    const size_t n = text.size();
    while (true) {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
            advance(i + 1);
        Token t;
        t.position = charPos;
        if (i >= n) {
            t.kind = TokenKind::End;
            tokens.push_back(std::move(t));
            return tokens;
        }
        const size_t start = i;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t end = i + 1;
        if (c == '\'') {
            // Quoted text; a doubled quote stands for one quote.
            std::string value;
            size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                // A quote followed by another adds one quote and reading goes on; a single one
                // closes the text, so 'it''s' yields it's.
                if (text[j] == '\'') {
                    if (j + 1 < n && text[j + 1] == '\'') {
                        value += '\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += text[j++];
            }
            if (!closed) fail(text, "unterminated text", charPos, text.substr(start));
            t.kind = TokenKind::Text;
            t.value = std::move(value);
            end = j;
        } else if (c == '[') {
            // The name runs to the first closing bracket and has no escape, so it cannot contain
            // one. Blanks and keywords are allowed: [And] is a field name.
            size_t close = text.find(']', i + 1);
            if (close == std::string::npos)
                fail(text, "unterminated field name", charPos, text.substr(start));
            t.kind = TokenKind::Name;
            t.value = text.substr(i + 1, close - i - 1);
            if (t.value.empty()) fail(text, "empty field name", charPos, "[]");
            end = close + 1;
        } else if (std::isdigit(c)) {
            size_t j = i;
            while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            // The point belongs to the number only if a digit follows: 1.5 is one token, while in
            // 12. the point is left over and fails as an unexpected character. Exponents are not
            // read, so 1e5 splits into 1 and the name e5.
            if (j + 1 < n && text[j] == '.' && std::isdigit(static_cast<unsigned char>(text[j + 1]))) {
                ++j;
                while (j < n && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
            }
            t.kind = TokenKind::Number;
            t.value = text.substr(i, j - i);
            end = j;
        } else if (isNameStart(c)) {
            size_t j = i;
            while (j < n && isNameChar(static_cast<unsigned char>(text[j]))) ++j;
            std::string_view word = std::string_view(text).substr(i, j - i);
            // Keywords match in any letter case; a field with such a name has to be written in
            // brackets.
            if (equalsKeyword(word, "AND")) t.kind = TokenKind::And;
            else if (equalsKeyword(word, "OR")) t.kind = TokenKind::Or;
            else if (equalsKeyword(word, "NOT")) t.kind = TokenKind::Not;
            else if (equalsKeyword(word, "IS")) t.kind = TokenKind::Is;
            else if (equalsKeyword(word, "NULL")) t.kind = TokenKind::Null;
            else t.kind = TokenKind::Name;
            t.value = std::string(word);
            end = j;
        } else if (c == '<') {
            t.kind = TokenKind::Less;
            // The two-character forms are tried here so that <> does not split into Less and
            // Greater.
            if (i + 1 < n && text[i + 1] == '>') t.kind = TokenKind::NotEqual, end = i + 2;
            else if (i + 1 < n && text[i + 1] == '=') t.kind = TokenKind::LessEqual, end = i + 2;
        } else if (c == '>') {
            t.kind = TokenKind::Greater;
            if (i + 1 < n && text[i + 1] == '=') t.kind = TokenKind::GreaterEqual, end = i + 2;
        } else if (c == '=') {
            t.kind = TokenKind::Equal;
        } else if (c == '(') {
            t.kind = TokenKind::LeftParen;
        } else if (c == ')') {
            t.kind = TokenKind::RightParen;
        } else if (c == '-') {
            t.kind = TokenKind::Minus;
        } else {
            // Takes a whole character rather than a byte, so the message stays valid UTF-8.
            fail(text, "unexpected character", charPos, utf8::left(text.substr(i), 1));
        }
        // Keeps quotes and brackets, unlike value, so that messages show what was typed.
        t.source = text.substr(start, end - start);
        advance(end);
        tokens.push_back(std::move(t));
    }
}

}  // namespace platform::filter_detail
