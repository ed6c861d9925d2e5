// Evaluator of the filter language. A comparison with a null (or missing)
// value is false; NOT of such a comparison is true (two-valued logic).
#include "filter_internal.h"

namespace platform::filter_detail {

namespace {

// Returns a reference into the operand, the row or the shared null, so nothing is copied per row.
// A row shorter than the field index yields null instead of an out-of-range read.
const Variant& valueOf(const Operand& o, const Row& row) {
    static const Variant missing = Variant::null();
    if (o.field < 0) return o.literal;
    if (static_cast<size_t>(o.field) >= row.size()) return missing;
    return row[static_cast<size_t>(o.field)];
}

// Every operator is built from == and <, so a compared type needs only those two.
template <typename T>
bool apply(CompareOp op, const T& a, const T& b) {
    switch (op) {
        case CompareOp::Equal: return a == b;
        case CompareOp::NotEqual: return !(a == b);
        case CompareOp::Less: return a < b;
        case CompareOp::Greater: return b < a;
        case CompareOp::LessEqual: return !(b < a);
        case CompareOp::GreaterEqual: return !(a < b);
    }
    return false;
}

bool compare(const Node& n, const Row& row) {
    const Variant& a = valueOf(n.left, row);
    const Variant& b = valueOf(n.right, row);
    // This applies to <> as well: a null field matches neither Age = 5 nor Age <> 5.
    if (a.isEmpty() || b.isEmpty()) return false;
    try {
        switch (n.compareKind) {
            case CompareKind::Text: return apply(n.op, a.asString(), b.asString());
            case CompareKind::Number:
                // Two integers are compared as integers, because large values can lose digits as
                // floating point; a mixed pair goes through asFloat.
                if (a.type() == VarType::Integer && b.type() == VarType::Integer)
                    return apply(n.op, a.asInteger(), b.asInteger());
                return apply(n.op, a.asFloat(), b.asFloat());
            case CompareKind::Boolean: return apply(n.op, a.asBoolean(), b.asBoolean());
            case CompareKind::DateTime: return apply(n.op, a.asDateTime(), b.asDateTime());
        }
    } catch (const EConvertError&) {
        // A value that cannot be read as the field's kind matches nothing.
    }
    return false;
}

}  // namespace

// Walks the tree recursively; And stops at the first false child and Or at the first true one.
bool evaluateNode(const Node& node, const Row& row) {
    switch (node.kind) {
        case Node::Kind::Accept: return true;
        case Node::Kind::And:
            for (const Node& c : node.children)
                if (!evaluateNode(c, row)) return false;
            return true;
        case Node::Kind::Or:
            for (const Node& c : node.children)
                if (evaluateNode(c, row)) return true;
            return false;
        // Needs exactly one child. It also turns a comparison that failed on an unreadable value
        // into true.
        case Node::Kind::Not: return !evaluateNode(node.children.front(), row);
        case Node::Kind::Compare: return compare(node, row);
        case Node::Kind::IsNull: return valueOf(node.left, row).isEmpty();
        case Node::Kind::IsNotNull: return !valueOf(node.left, row).isEmpty();
        case Node::Kind::BooleanField: {
            const Variant& v = valueOf(node.left, row);
            // Null and unreadable values both count as false, in line with compare.
            if (v.isEmpty()) return false;
            try {
                return v.asBoolean();
            } catch (const EConvertError&) {
                return false;
            }
        }
    }
    return false;
}

}  // namespace platform::filter_detail

namespace platform {

bool evaluateFilter(const FilterExpression& expr, const Row& row) {
    return filter_detail::evaluateNode(expr.root, row);
}

namespace {

// Copies the internal tree, node by node, into the FilterTerm form handed to callers, so they need
// not know Node.
FilterTerm termOf(const filter_detail::Node& n) {
    using filter_detail::Node;
    FilterTerm t;
    switch (n.kind) {
        case Node::Kind::Accept: t.kind = FilterTerm::Kind::Accept; break;
        case Node::Kind::And: t.kind = FilterTerm::Kind::And; break;
        case Node::Kind::Or: t.kind = FilterTerm::Kind::Or; break;
        case Node::Kind::Not: t.kind = FilterTerm::Kind::Not; break;
        case Node::Kind::Compare: t.kind = FilterTerm::Kind::Compare; break;
        case Node::Kind::IsNull: t.kind = FilterTerm::Kind::IsNull; break;
        case Node::Kind::IsNotNull: t.kind = FilterTerm::Kind::IsNotNull; break;
        case Node::Kind::BooleanField: t.kind = FilterTerm::Kind::BooleanField; break;
    }
    for (const Node& c : n.children) t.children.push_back(termOf(c));
    // The cast goes by number, so FilterTerm::Op must list its operators in the same order as
    // CompareOp; change both together.
    t.op = static_cast<FilterTerm::Op>(static_cast<int>(n.op));
    t.comparedAsText = n.compareKind == filter_detail::CompareKind::Text;
    if (n.kind == Node::Kind::Compare) {
        // A field against a literal, either way round.
        if (n.left.field >= 0 && n.right.field < 0) {
            t.field = n.left.field;
            t.literal = n.right.literal;
        } else if (n.right.field >= 0 && n.left.field < 0 && n.op == filter_detail::CompareOp::Equal) {
            // Equality reads the same with its sides swapped, whereas 5 < Age would need its
            // operator turned round. Such comparisons, and those between two fields or two
            // literals, leave the term's field and literal at their defaults.
            t.field = n.right.field;
            t.literal = n.left.literal;
        }
    } else {
        // Holds the tested field for the null and Boolean tests; for And, Or, Not and Accept it is
        // -1, as left is not set there.
        t.field = n.left.field;
    }
    return t;
}

}  // namespace

FilterTerm filterTerms(const FilterExpression& expr) { return termOf(expr.root); }

}  // namespace platform
