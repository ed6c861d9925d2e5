/*
 * Builds a one-row address packet in which only the street and house number vary.
 */
#include "support/order_packets.h"

#include <vector>

namespace test_support {

using platform::FieldDef;
using platform::FieldType;
using platform::Variant;

platform::DataPacket orderAddress(const std::string& street, const std::string& number) {
    std::vector<FieldDef> fields;
    // Names pair with the values below by position: street is sixth, number ninth. All are
    // strings, so a code such as 0001 keeps its leading zeros.
    for (const char* n : {"CDPAIS", "SGESTADO", "CDMUNICIPIO", "NRCEPCONSCOMAND", "CDBAIRRO", "DSENDECONS",
                          "DSCOMPLENDECONS", "DSREFENDECONS", "NRENDECONS"})
        fields.push_back(FieldDef{n, FieldType::String, 0, {}, true});
    return platform::DataPacket(fields, {{Variant("1058"), Variant("SP"), Variant("0001"), Variant("01001000"),
                                          Variant("0001"), Variant(street), Variant("Apto 3"),
                                          Variant("Perto da praça"), Variant(number)}});
}

}  // namespace test_support
