// Filter texts of any shape must parse or fail with EFilterError, never crash;
// what parses is evaluated on a few rows of every field type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/data/filter.h"

using namespace platform;

namespace {

const std::vector<FieldDef>& fields() {
    static const std::vector<FieldDef> f = {
        {"CDCONSUMIDOR", FieldType::String, 21, "", true}, {"NMCONSUMIDOR", FieldType::String, 50, "", true},
        {"QT", FieldType::Integer, 0, "", true},           {"VR", FieldType::Float, 0, "", true},
        {"ID", FieldType::Boolean, 0, "", true},           {"DT", FieldType::DateTime, 0, "", true},
    };
    return f;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        {Variant("5"), Variant("São João"), Variant(int64_t{3}), Variant(5.5), Variant(true),
         Variant(DateTime::fromDate(2023, 12, 25))},
        {Variant(""), Variant("O'Neil"), Variant(int64_t{-1}), Variant(0.0), Variant(false),
         Variant(DateTime::fromDateTime(1980, 5, 10, 14, 5, 9))},
        {Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null(), Variant::null()},
        {Variant("x")},  // shorter than the fields: missing values read as null
    };
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto expr = parseFilter(text, fields());
        for (const Row& row : rows()) (void)evaluateFilter(*expr, row);
    } catch (const EFilterError& e) {
        if (e.position() < 1) __builtin_trap();  // positions are 1-based
    }
    return 0;
}
