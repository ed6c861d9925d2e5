// Parser of the filter language: tokens to an expression tree bound to field indices.
//
//   expression := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | '(' expression ')' | condition
//   condition  := operand compare operand | operand IS [NOT] NULL | boolean-field
//   operand    := field | 'text' | [-]number
#include <charconv>
#include <cmath>

#include "filter_internal.h"
#include "platform/data/format.h"
#include "platform/data/utf8.h"

namespace platform::filter_detail {

namespace {

// Deep nesting is refused rather than risking the stack.
constexpr int kMaxDepth = 200;

// An operand before its comparison kind is known. The kind depends on both sides, so condition
// reads both first and finish then converts them.
struct RawOperand {
    int field = -1;
    Variant literal;  // Text or number as written
    std::string source;
    int position = 0;
    bool isNumber = false;
};

// Integer and Float share one kind, so fields of these two types compare as numbers with each
// other.
CompareKind kindOfField(FieldType t) {
    switch (t) {
        case FieldType::Integer:
        case FieldType::Float: return CompareKind::Number;
        case FieldType::Boolean: return CompareKind::Boolean;
        case FieldType::DateTime: return CompareKind::DateTime;
        case FieldType::String: break;
    }
    return CompareKind::Text;
}

// Recursive descent over the token list, with one method per grammar level. It is meant for a
// single parse, as pos_ only moves forward, and it keeps references to the text and the fields,
// which must outlive it.
class Parser {
public:
    Parser(const std::string& text, const std::vector<FieldDef>& fields)
        : text_(text), fields_(fields), tokens_(tokenize(text)) {}

    Node parseAll() {
        // An empty or blank filter gives the default Accept node, which matches every row.
        if (peek().kind == TokenKind::End) return Node{};
        Node root = expression(0);
        // Catches leftovers such as the last parenthesis in (A = 1)), which no grammar rule
        // consumes.
        if (peek().kind != TokenKind::End) error("unexpected token after the end", peek());
        return root;
    }

private:
    const Token& peek() const { return tokens_[pos_]; }
    // Stays on the final End token instead of stepping past it, so peek is valid at any time.
    const Token& take() { return tokens_[pos_ == tokens_.size() - 1 ? pos_ : pos_++]; }

    [[noreturn]] void error(const std::string& reason, const Token& t) const {
        fail(text_, reason, t.position, t.kind == TokenKind::End ? "end of text" : t.source);
    }

    // Each grammar level adds one, so a pair of parentheses costs three and a NOT costs one: 66
    // nested pairs pass and the 67th is refused. This also bounds the recursion of evaluateNode
    // over the finished tree.
    void checkDepth(int depth, const Token& t) const {
        if (depth > kMaxDepth) error("filter nested too deeply", t);
    }

    Node expression(int depth) {
        checkDepth(depth, peek());
        Node first = term(depth + 1);
        // A lone term is returned unwrapped, so an Or node has at least two children. A chain such
        // as A OR B OR C becomes one flat node and adds no depth.
        if (peek().kind != TokenKind::Or) return first;
        Node any;
        any.kind = Node::Kind::Or;
        any.children.push_back(std::move(first));
        while (peek().kind == TokenKind::Or) {
            take();
            any.children.push_back(term(depth + 1));
        }
        return any;
    }

    // Sits below expression, which makes AND bind tighter: A OR B AND C becomes Or(A, And(B, C)).
    Node term(int depth) {
        checkDepth(depth, peek());
        Node first = factor(depth + 1);
        if (peek().kind != TokenKind::And) return first;
        Node all;
        all.kind = Node::Kind::And;
        all.children.push_back(std::move(first));
        while (peek().kind == TokenKind::And) {
            take();
            all.children.push_back(factor(depth + 1));
        }
        return all;
    }

    Node factor(int depth) {
        checkDepth(depth, peek());
        if (peek().kind == TokenKind::Not) {
            take();
            Node n;
            n.kind = Node::Kind::Not;
            // NOT covers just the next factor: NOT A = 1 AND B = 2 negates the first comparison
            // only.
            n.children.push_back(factor(depth + 1));
            return n;
        }
        if (peek().kind == TokenKind::LeftParen) {
            take();
            Node inner = expression(depth + 1);
            if (peek().kind != TokenKind::RightParen) error("expected ')'", peek());
            take();
            return inner;
        }
        return condition();
    }

    // Ignores letter case; if two fields share a name, the first one wins.
    int fieldIndex(const Token& t) const {
        for (size_t i = 0; i < fields_.size(); ++i)
            if (utf8::equalsIgnoreCase(fields_[i].name, t.value)) return static_cast<int>(i);
        error("unknown field", t);
    }

    RawOperand operand() {
        // The reference stays good after take, because the token list does not change once built.
        const Token& t = peek();
        RawOperand o;
        o.position = t.position;
        o.source = t.source;
        switch (t.kind) {
            case TokenKind::Name:
                o.field = fieldIndex(t);
                take();
                return o;
            case TokenKind::Text:
                o.literal = Variant(t.value);
                take();
                return o;
            case TokenKind::Minus: {
                take();
                if (peek().kind != TokenKind::Number) error("expected a number after '-'", peek());
                // The sign joins the source, so that a comparison as text and any message see -5
                // rather than 5.
                o.source += peek().source;
                o.literal = number(peek(), true);
                o.isNumber = true;
                take();
                return o;
            }
            case TokenKind::Number:
                o.literal = number(t, false);
                o.isNumber = true;
                take();
                return o;
            default: error("expected a field name, a quoted text or a number", t);
        }
    }

    // Whole numbers that fit 64 bits stay integers; larger ones and those with a point become
    // floating point. The sign is added before parsing because -9223372036854775808 fits while its
    // positive counterpart does not.
    Variant number(const Token& t, bool negative) const {
        const std::string s = (negative ? "-" : "") + t.value;
        if (s.find('.') == std::string::npos) {
            int64_t v = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
            if (ec == std::errc() && p == s.data() + s.size()) return Variant(v);
        }
        double d = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
        if (ec != std::errc() || !std::isfinite(d)) error("number out of range", t);
        return Variant(d);
    }

    static bool isCompare(TokenKind k) {
        return k == TokenKind::Equal || k == TokenKind::NotEqual || k == TokenKind::Less ||
               k == TokenKind::Greater || k == TokenKind::LessEqual || k == TokenKind::GreaterEqual;
    }

    static CompareOp opOf(TokenKind k) {
        switch (k) {
            case TokenKind::NotEqual: return CompareOp::NotEqual;
            case TokenKind::Less: return CompareOp::Less;
            case TokenKind::Greater: return CompareOp::Greater;
            case TokenKind::LessEqual: return CompareOp::LessEqual;
            case TokenKind::GreaterEqual: return CompareOp::GreaterEqual;
            default: return CompareOp::Equal;
        }
    }

    // Reads the left operand, then lets the next token decide between a null test, a bare Boolean
    // field and a comparison.
    Node condition() {
        RawOperand left = operand();
        Node n;
        if (peek().kind == TokenKind::Is) {
            take();
            n.kind = Node::Kind::IsNull;
            if (peek().kind == TokenKind::Not) {
                take();
                n.kind = Node::Kind::IsNotNull;
            }
            if (peek().kind != TokenKind::Null) error("expected NULL", peek());
            take();
            // The kind plays no part in a null test; Text is passed because that conversion cannot
            // reject a literal.
            n.left = finish(left, CompareKind::Text);
            return n;
        }
        if (!isCompare(peek().kind)) {
            // The token after the field is not consumed; it belongs to the caller, like the AND in
            // Active AND Age > 5.
            if (left.field >= 0 && fields_[left.field].type == FieldType::Boolean) {
                n.kind = Node::Kind::BooleanField;
                n.left.field = left.field;
                return n;
            }
            error("expected a comparison operator", peek());
        }
        n.kind = Node::Kind::Compare;
        n.op = opOf(take().kind);
        RawOperand right = operand();
        n.compareKind = kindOf(left, right);
        n.left = finish(left, n.compareKind);
        n.right = finish(right, n.compareKind);
        return n;
    }

    // A field decides how a comparison reads both sides; two literals compare as
    // numbers when both are numbers, as texts otherwise.
    CompareKind kindOf(const RawOperand& a, const RawOperand& b) const {
        if (a.field >= 0 && b.field >= 0) {
            CompareKind ka = kindOfField(fields_[a.field].type);
            CompareKind kb = kindOfField(fields_[b.field].type);
            // Fields of different kinds, such as a number and a date-time, are compared as texts.
            return ka == kb ? ka : CompareKind::Text;
        }
        if (a.field >= 0) return kindOfField(fields_[a.field].type);
        if (b.field >= 0) return kindOfField(fields_[b.field].type);
        return a.isNumber && b.isNumber ? CompareKind::Number : CompareKind::Text;
    }

    // Converts a literal to the comparison's kind once, at parse time.
    Operand finish(const RawOperand& raw, CompareKind kind) const {
        Operand o;
        o.field = raw.field;
        // A field has no value yet; compare reads it from each row.
        if (raw.field >= 0) return o;
        Token at;
        at.position = raw.position;
        at.source = raw.source;
        // A default token has the kind End, which error would report as the end of the text
        // instead of the literal.
        at.kind = TokenKind::Text;
        switch (kind) {
            case CompareKind::Text:
                // Uses the digits as written, so Code = 007 on a text field looks for 007, not 7.
                o.literal = raw.isNumber ? Variant(raw.source) : raw.literal;
                break;
            case CompareKind::Number:
                if (raw.isNumber) {
                    o.literal = raw.literal;
                } else {
                    try {
                        // Lets a quoted number serve a numeric field: Age > '30' works, while Age
                        // > 'abc' fails here and not on each row.
                        o.literal = Variant(raw.literal.asFloat());
                    } catch (const EConvertError&) {
                        error("not a number", at);
                    }
                }
                break;
            case CompareKind::Boolean:
                try {
                    o.literal = Variant(raw.literal.asBoolean());
                } catch (const EConvertError&) {
                    error("not a Boolean value", at);
                }
                break;
            case CompareKind::DateTime: {
                if (raw.isNumber) error("a date-time is written as a quoted text", at);
                const std::string s = raw.literal.asString();
                DateTime d;
                // This reading takes precedence; ISO is the fallback, so a text that both accept
                // gets its meaning from TryStrToDateTime.
                if (TryStrToDateTime(s, d)) {
                    o.literal = Variant(d);
                } else {
                    try {
                        o.literal = Variant(DateTime::fromIso(s));
                    } catch (const EConvertError&) {
                        error("not a date-time", at);
                    }
                }
                break;
            }
        }
        return o;
    }

    const std::string& text_;
    const std::vector<FieldDef>& fields_;
    std::vector<Token> tokens_;
    size_t pos_ = 0;
};

}  // namespace

}  // namespace platform::filter_detail

namespace platform {

// Text and fields are needed only during the call, as the tree holds copies and field indices.
// Rows evaluated later must therefore have their values in the order of these fields. Errors in
// the text surface as EFilterError.
std::shared_ptr<const FilterExpression> parseFilter(const std::string& text,
                                                    const std::vector<FieldDef>& fields) {
    auto expr = std::make_shared<FilterExpression>();
    expr->root = filter_detail::Parser(text, fields).parseAll();
    return expr;
}

}  // namespace platform
