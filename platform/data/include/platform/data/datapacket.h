#pragma once
// An immutable record set: field definitions and rows. Cheap to copy.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/data/variant.h"

namespace platform {

enum class FieldType { String, Integer, Float, Boolean, DateTime };
const char* fieldTypeName(FieldType t);  // "string", "integer", "float", "boolean", "datetime"
std::optional<FieldType> fieldTypeFromName(const std::string& name);

struct FieldDef {
    std::string name;
    FieldType type = FieldType::String;
    int size = 0;  // characters, for strings; 0 = unbounded
    std::string displayLabel;  // empty: the name
    bool visible = true;
    bool operator==(const FieldDef&) const = default;
};

using Row = std::vector<Variant>;  // one value per field; null where missing

class DataPacket {
public:
    DataPacket();  // no fields, no rows
    DataPacket(std::vector<FieldDef> fields, std::vector<Row> rows);

    const std::vector<FieldDef>& fields() const;
    size_t fieldCount() const;
    int fieldIndex(const std::string& name) const;  // case-insensitive; -1 when absent
    const FieldDef& field(size_t i) const;

    size_t rowCount() const;
    const Row& row(size_t i) const;
    const std::vector<Row>& rows() const;
    // Value by row and field name; throws std::out_of_range / EConvertError-free lookup errors.
    const Variant& value(size_t row, const std::string& field) const;

    bool operator==(const DataPacket& other) const;

private:
    struct Impl;
    std::shared_ptr<const Impl> d_;
};

}  // namespace platform
