/*
 * Builds a new five-row packet on each call, so a test can change its copy freely. Rows are told
 * apart by position in the filter tests, so reordering them or altering a value changes the
 * expected results there.
 */
#pragma once
// A small consumer list shared by the filter and locate tests.
#include "platform/data/datapacket.h"

inline platform::DataPacket consumerPacket() {
    using platform::DateTime;
    using platform::FieldType;
    using platform::Variant;
    // Null and empty text are kept distinct: row 3 has an empty NRTELECONS but a null NRTELE2CONS,
    // and only the first matches a comparison with ''.
    const Variant null = Variant::null();
    return platform::DataPacket(
        {{"CDCONSUMIDOR", FieldType::String, 21, "", true},
         {"CDCLIENTE", FieldType::String, 21, "", true},
         {"NMCONSUMIDOR", FieldType::String, 50, "", true},
         {"NRTELECONS", FieldType::String, 15, "", true},
         {"NRTELE2CONS", FieldType::String, 15, "", true},
         {"NRCELULARCONS", FieldType::String, 15, "", true},
         {"VRTXENTREGA", FieldType::Float, 0, "", true},
         {"DTNASCCONS", FieldType::DateTime, 0, "", true},
         {"IDATIVO", FieldType::Boolean, 0, "", true}},
        {
            {"1", "1", "João da Silva", "1133334444", null, null, 5.0, DateTime::fromDate(1980, 5, 10), true},
            {"2", "10", "Maria O'Neil", "1155556666", "1133334444", null, 7.5, null, true},
            {"3", "20", "maria", "", null, "11999998888", null,
             DateTime::fromDateTime(1995, 12, 25, 14, 30, 0), false},
            {"5", "1", "Zé", "1177778888", null, null, 0.0, null, true},
            {"5", "2", "Zeca", "1177778888", null, null, 10.0, null, null},
        });
}
