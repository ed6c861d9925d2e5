#pragma once
// The filter language of ClientDataSet: parsed once into an expression tree,
// evaluated against a row. Errors carry the position (1-based character) and token.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/data/variant.h"

namespace platform {

class EFilterError : public std::runtime_error {
public:
    EFilterError(const std::string& message, int position, std::string token);
    int position() const { return position_; }
    const std::string& token() const { return token_; }

private:
    int position_;
    std::string token_;
};

class FilterExpression;

// Parses a filter text against field definitions (unknown field names are errors).
// An empty or blank text gives an expression that accepts every row.
std::shared_ptr<const FilterExpression> parseFilter(const std::string& text,
                                                    const std::vector<FieldDef>& fields);
bool evaluateFilter(const FilterExpression& expr, const Row& row);

// A parsed filter as a plain tree, for data sets that hand the search to a
// database. Comparisons of a field with a literal name the field (its index in
// the fields the filter was parsed for) and the literal as compared; any other
// comparison has field -1.
struct FilterTerm {
    enum class Kind { Accept, And, Or, Not, Compare, IsNull, IsNotNull, BooleanField };
    enum class Op { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
    Kind kind = Kind::Accept;
    std::vector<FilterTerm> children;  // And, Or, Not
    Op op = Op::Equal;
    bool comparedAsText = false;
    int field = -1;
    Variant literal;
};
FilterTerm filterTerms(const FilterExpression& expr);

// A value as a quoted filter text: quotes around it and every quote inside doubled,
// so that a typed or received value can never change what the filter does.
// quoteFilterText("O'Neil") == "'O''Neil'".
std::string quoteFilterText(const std::string& value);

}  // namespace platform
