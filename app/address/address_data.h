#pragma once
// What the address screen reads and gives back: the city the branch delivers
// in, that city's districts with their fee and time, and the address as the
// packet the desk reads (one row).
#include <string>
#include <vector>

#include "platform/data/datapacket.h"
#include "platform/db/database.h"

namespace app {

struct City {
    std::string cdPais, sgEstado, cdMunicipio;
    std::string nmMunicipio, nmEstado, nmPais;
    bool found() const { return !cdMunicipio.empty(); }
};

struct District {
    std::string cdBairro;
    std::string nmBairro;
    double vrTxEntrega = 0;
    std::string qtHoraEntrega;  // "hhmm" as recorded, "0045"
};

// An address as the screen edits it; the text fields as typed, trimmed.
struct DeliveryAddress {
    std::string dsEndeCons, nrEndeCons, dsComplEndeCons, dsReferEndeCons, nrCepCons;
    std::string cdPais, sgEstado, cdMunicipio, cdBairro, nmBairro, nmMunicipio, nmPais;
};

// The city of the branch's address; else the city whose codes are given (the
// address being edited); not found when neither is in the tables.
City deliveryCity(platform::db::Connection& db, const std::string& cdFilial,
                  const std::string& cdPais, const std::string& sgEstado,
                  const std::string& cdMunicipio);

// The districts of the city, by name.
std::vector<District> cityDistricts(platform::db::Connection& db, const City& city);

// The address handed to the screen: the first row of the desk's order-address
// packet (DSENDECONS, NRENDECONS, ..., NRCEPCONSCOMAND); empty without a row.
DeliveryAddress addressFromPacket(const platform::DataPacket& packet);

// The packet the desk reads back: one row of DSENDECONS, NRENDECONS,
// NMBAIRRO, NMMUNICIPIO, DSCOMPLENDECONS, NRCEPCONS, CDPAIS, SGESTADO,
// CDMUNICIPIO, CDBAIRRO, DSREFERENDECONS, QTHORAENTREGA, VRTXENTREGA,
// NMPAIS and NMESTADO, with the district's fee and time.
platform::DataPacket addressPacket(const DeliveryAddress& address, const City& city,
                                   const District& district);

// "0045" -> "00:45"; empty stays empty.
std::string deliveryTimeText(const std::string& qtHoraEntrega);

}  // namespace app
