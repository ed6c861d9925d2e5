#pragma once
// Pieces of statement text that differ between the engines.
//
// Money is NUMERIC on PostgreSQL and REAL on SQLite. So that both engines give
// the same value, every computed amount on SQLite is rounded to 8 decimals
// (amounts are stored with at most 4, so the exact result of a product of two
// has at most 8 and the rounding only removes binary noise: 3 x 1.15 gives
// 3.45, not 3.4499999999999997), and the cut to two decimals first removes the
// same noise before truncating.
#include <string>

namespace service::sql {

enum class Dialect { SQLite, PostgreSQL };

// A long text column read as text.
inline std::string asText(Dialect d, const std::string& expr) {
    return d == Dialect::PostgreSQL ? "CAST(" + expr + " AS VARCHAR(2000))"
                                    : "CAST(" + expr + " AS TEXT)";
}

// The amount cut (not rounded) to two decimals.
inline std::string truncate2(Dialect d, const std::string& expr) {
    return d == Dialect::PostgreSQL ? "TRUNC(" + expr + ", 2)"
                                    : "(CAST(ROUND((" + expr + ") * 100, 6) AS INTEGER) / 100.0)";
}

// A computed amount, free of binary noise.
inline std::string money(Dialect d, const std::string& expr) {
    return d == Dialect::PostgreSQL ? expr : "ROUND(" + expr + ", 8)";
}

// A date-time as the text day/month/year ("25/03/2025"); null stays null.
inline std::string dayMonthYear(Dialect d, const std::string& expr) {
    return d == Dialect::PostgreSQL ? "TO_CHAR(" + expr + ", 'DD/MM/YYYY')"
                                    : "STRFTIME('%d/%m/%Y', " + expr + ")";
}

// A null date-time column.
inline std::string nullDateTime(Dialect d) {
    return d == Dialect::PostgreSQL ? "CAST(NULL AS TIMESTAMP)" : "NULL";
}

}  // namespace service::sql
