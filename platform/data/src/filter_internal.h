#pragma once
// Internals of the filter language shared by its lexer, parser and evaluator.
#include <string>
#include <vector>

#include "platform/data/filter.h"
#include "platform/data/variant.h"

namespace platform::filter_detail {

enum class TokenKind {
    End,
    Name,     // field name, bare or in brackets
    Text,     // quoted text
    Number,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual,
    LeftParen,
    RightParen,
    Minus,
    And,
    Or,
    Not,
    Is,
    Null,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string source;  // as written, for messages
    std::string value;   // text contents (quotes undone) or the field name
    int position = 0;    // 1-based character position of its first character
};

// Splits a filter text into tokens, ending with an End token.
// Throws EFilterError for an unterminated text or an unexpected character.
std::vector<Token> tokenize(const std::string& text);

// Throws EFilterError with the standard message.
[[noreturn]] void fail(const std::string& filterText, const std::string& reason, int position,
                       const std::string& token);

enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
// How both sides of a comparison are read.
enum class CompareKind { Text, Number, Boolean, DateTime };

struct Operand {
    int field = -1;  // field index, or -1 for a literal
    Variant literal;  // already converted to the comparison kind
};

struct Node {
    enum class Kind { Accept, And, Or, Not, Compare, IsNull, IsNotNull, BooleanField };
    Kind kind = Kind::Accept;
    std::vector<Node> children;  // And, Or (two or more), Not (one)
    CompareOp op = CompareOp::Equal;
    CompareKind compareKind = CompareKind::Text;
    Operand left, right;  // right unused for IsNull, IsNotNull, BooleanField
};

bool evaluateNode(const Node& node, const Row& row);

}  // namespace platform::filter_detail

namespace platform {

class FilterExpression {
public:
    filter_detail::Node root;
};

}  // namespace platform
