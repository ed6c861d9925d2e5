#pragma once
// Row inserts for the data loads: column names with values, bound by kind.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/database.h"

namespace schema {

using Col = std::pair<const char*, platform::Variant>;

// INSERT INTO table (cols...) VALUES (:P_col...), each value bound by its kind
// (text, number, date-time; empty values as null).
inline void insertRow(platform::db::Connection& c, const std::string& table,
                      std::initializer_list<Col> cols) {
    std::string names, values;
    std::vector<platform::db::Parameter> params;
    params.reserve(cols.size());
    for (const Col& col : cols) {
        names += (names.empty() ? "" : ", ") + std::string(col.first);
        values += (values.empty() ? ":P_" : ", :P_") + std::string(col.first);
        using platform::db::Parameter;
        std::string name = std::string("P_") + col.first;
        const platform::Variant& v = col.second;
        if (v.isEmpty()) params.push_back(Parameter::null(std::move(name)));
        else if (v.isDateTime()) params.push_back(Parameter::dateTime(std::move(name), v.asDateTime()));
        else if (v.type() == platform::VarType::Integer) params.push_back(Parameter::integer(std::move(name), v.asInteger()));
        else if (v.type() == platform::VarType::Real) params.push_back(Parameter::number(std::move(name), v.asFloat()));
        else params.push_back(Parameter::text(std::move(name), v.asString()));
    }
    c.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")", params);
}

}  // namespace schema
