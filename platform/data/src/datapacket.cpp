/*
 * Holds a table of field definitions and rows as a value that is checked once, when it is built,
 * and only read afterwards. The constructor refuses unnamed or duplicate fields and overlong rows
 * and fills up short ones, so the readers can rely on rows as wide as the field list. Lookups by
 * name go through fieldIndex, which ignores ASCII case. The content sits behind a shared pointer
 * to const data, which lets empty packets share one block and makes comparing a packet with itself
 * cheap.
 */
#include "platform/data/datapacket.h"

#include <stdexcept>


namespace platform {

struct DataPacket::Impl {
    std::vector<FieldDef> fields;
    std::vector<Row> rows;
};

namespace {
// Folds only A to Z, by adding 32 ('A' is 65, 'a' is 97); other bytes, such as those of UTF-8
// letters with accents, must be equal.
bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

const char* fieldTypeName(FieldType t) {
    switch (t) {
        case FieldType::String:
            return "string";
        case FieldType::Integer:
            return "integer";
        case FieldType::Float:
            return "float";
        case FieldType::Boolean:
            return "boolean";
        case FieldType::DateTime:
            return "datetime";
    }
    return "unknown";
}

std::optional<FieldType> fieldTypeFromName(const std::string& name) {
    // Tries the names fieldTypeName gives, so both directions stay in step; a new type must be
    // added to this list as well.
    for (FieldType t : {FieldType::String, FieldType::Integer, FieldType::Float, FieldType::Boolean,
                        FieldType::DateTime}) {
        if (sameName(name, fieldTypeName(t))) return t;
    }
    return std::nullopt;
}

DataPacket::DataPacket() {
    // Every empty packet shares one implementation.
    static const auto empty = std::make_shared<const Impl>();
    d_ = empty;
}

DataPacket::DataPacket(std::vector<FieldDef> fields, std::vector<Row> rows) {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name.empty())
            throw std::invalid_argument("Field " + std::to_string(i + 1) + " has no name");
        for (size_t j = 0; j < i; ++j) {
            if (sameName(fields[i].name, fields[j].name))
                throw std::invalid_argument("Duplicate field name '" + fields[i].name + "'");
        }
    }
    // Messages count rows from 1, while row(i) counts from 0.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].size() > fields.size())
            throw std::invalid_argument("Row " + std::to_string(r + 1) + " has " +
                                        std::to_string(rows[r].size()) + " values for " +
                                        std::to_string(fields.size()) + " fields");
        // Missing trailing values are null.
        rows[r].resize(fields.size(), Variant::null());
    }
    // Filled while still mutable, then stored as const.
    auto impl = std::make_shared<Impl>();
    impl->fields = std::move(fields);
    impl->rows = std::move(rows);
    d_ = std::move(impl);
}

const std::vector<FieldDef>& DataPacket::fields() const { return d_->fields; }
size_t DataPacket::fieldCount() const { return d_->fields.size(); }

int DataPacket::fieldIndex(const std::string& name) const {
    for (size_t i = 0; i < d_->fields.size(); ++i) {
        if (sameName(d_->fields[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

const FieldDef& DataPacket::field(size_t i) const {
    if (i >= d_->fields.size())
        throw std::out_of_range("Field index " + std::to_string(i) + " out of range (" +
                                std::to_string(d_->fields.size()) + " fields)");
    return d_->fields[i];
}

size_t DataPacket::rowCount() const { return d_->rows.size(); }

const Row& DataPacket::row(size_t i) const {
    if (i >= d_->rows.size())
        throw std::out_of_range("Row index " + std::to_string(i) + " out of range (" +
                                std::to_string(d_->rows.size()) + " rows)");
    return d_->rows[i];
}

const std::vector<Row>& DataPacket::rows() const { return d_->rows; }

const Variant& DataPacket::value(size_t r, const std::string& fieldName) const {
    const int f = fieldIndex(fieldName);
    if (f < 0) throw std::out_of_range("Field '" + fieldName + "' not found");
    // The cast needs the check above, as -1 would become a huge index; row checks r itself.
    return row(r)[static_cast<size_t>(f)];
}

bool DataPacket::operator==(const DataPacket& other) const {
    // The same block means equal content, so the comparison of all cells is skipped.
    if (d_ == other.d_) return true;
    return d_->fields == other.d_->fields && d_->rows == other.d_->rows;
}

}  // namespace platform
