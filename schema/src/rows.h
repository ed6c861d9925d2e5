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
        platform::db::Parameter p;
        p.name = std::string("P_") + col.first;
        const platform::Variant& v = col.second;
        if (v.isEmpty()) p.setNull();
        else if (v.isDateTime()) p.setAsDateTime(v.asDateTime());
        else if (v.type() == platform::VarType::Integer) p.setAsInteger(v.asInteger());
        else if (v.type() == platform::VarType::Real) p.setAsFloat(v.asFloat());
        else p.setAsString(v.asString());
        params.push_back(std::move(p));
    }
    c.execute("INSERT INTO " + table + " (" + names + ") VALUES (" + values + ")", params);
}

}  // namespace schema
