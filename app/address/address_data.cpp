/*
 * Loads what the address screen shows and converts addresses from and to one-row packets. The city
 * is settled first, because the districts are read for it. On the way out, the typed texts are
 * joined with the city and district as recorded in the tables, so codes, names, fee and time do
 * not depend on typing.
 */
#include "app/address/address_data.h"

#include "host/consiste.h"
#include "platform/data/utf8.h"
#include "schema/schema.h"

namespace app {

using platform::DataPacket;
using platform::FieldDef;
using platform::FieldType;
using platform::Variant;
using platform::db::Parameter;

namespace {

// The shared middle of both city queries: callers put SELECT in front and a JOIN or WHERE behind,
// so the trailing space matters. The left joins keep a city whose state or country row is missing.
// cityOf reads these columns by position, so their order must match.
constexpr const char* kCityColumns =
    "M.CDPAIS, M.SGESTADO, M.CDMUNICIPIO, M.NMMUNICIPIO, E.NMESTADO, P.NMPAIS "
    "FROM MUNICIPIO M "
    "LEFT JOIN ESTADO E ON E.CDPAIS = M.CDPAIS AND E.SGESTADO = M.SGESTADO "
    "LEFT JOIN PAIS P ON P.CDPAIS = M.CDPAIS ";

// Without a row the City is empty and its found() is false.
City cityOf(const platform::db::ResultSet& rs) {
    if (rs.rows.empty()) return {};
    const platform::Row& r = rs.rows.front();
    return City{r[0].asString(), r[1].asString(), r[2].asString(),
                r[3].asString(), r[4].asString(), r[5].asString()};
}

// A packet without rows, a missing field and an empty value all give empty text, so a packet that
// lacks some columns can still be read. The field is checked before its value is asked for.
std::string textOf(const DataPacket& packet, const char* field) {
    if (packet.rowCount() == 0 || packet.fieldIndex(field) < 0) return {};
    const Variant& v = packet.value(0, field);
    return v.isEmpty() ? std::string() : v.asString();
}

}  // namespace

// The branch's city wins even when the given codes name another one. The second query also serves
// a branch whose address points to a city that MUNICIPIO does not hold, since the join then gives
// no row.
City deliveryCity(platform::db::Connection& db, const std::string& cdFilial,
                  const std::string& cdPais, const std::string& sgEstado,
                  const std::string& cdMunicipio) {
    City city = cityOf(db.query(std::string("SELECT ") + kCityColumns +
                                    "JOIN ENDEFILI F ON F.CDPAIS = M.CDPAIS AND F.SGESTADO = M.SGESTADO "
                                    "AND F.CDMUNICIPIO = M.CDMUNICIPIO WHERE F.CDFILIAL = :P_CDFILIAL",
                                {Parameter::text("P_CDFILIAL", cdFilial)}));
    if (city.found()) return city;
    return cityOf(db.query(std::string("SELECT ") + kCityColumns +
                               "WHERE M.CDPAIS = :P_CDPAIS AND M.SGESTADO = :P_SGESTADO "
                               "AND M.CDMUNICIPIO = :P_CDMUNICIPIO",
                           {Parameter::text("P_CDPAIS", cdPais), Parameter::text("P_SGESTADO", sgEstado),
                            Parameter::text("P_CDMUNICIPIO", cdMunicipio)}));
}

std::vector<District> cityDistricts(platform::db::Connection& db, const City& city) {
    std::vector<District> out;
    if (!city.found()) return out;
    // The code as second sort key keeps districts of the same name in a steady order.
    const auto rs = db.query(
        "SELECT CDBAIRRO, NMBAIRRO, VRTXENTREGA, QTHORAENTREGA FROM BAIRRO "
        "WHERE CDPAIS = :P_CDPAIS AND SGESTADO = :P_SGESTADO AND CDMUNICIPIO = :P_CDMUNICIPIO "
        "ORDER BY NMBAIRRO, CDBAIRRO",
        {Parameter::text("P_CDPAIS", city.cdPais), Parameter::text("P_SGESTADO", city.sgEstado),
         Parameter::text("P_CDMUNICIPIO", city.cdMunicipio)});
    // A district without a recorded fee gets 0.0.
    for (const platform::Row& r : rs.rows)
        out.push_back(District{r[0].asString(), r[1].asString(),
                               r[2].isEmpty() ? 0.0 : r[2].asFloat(), r[3].asString()});
    return out;
}

// The incoming packet calls two fields DSREFENDECONS and NRCEPCONSCOMAND, while addressPacket
// writes them as DSREFERENDECONS and NRCEPCONS. The names must not be aligned on one side alone.
DeliveryAddress addressFromPacket(const DataPacket& p) {
    DeliveryAddress a;
    a.dsEndeCons = textOf(p, "DSENDECONS");
    a.nrEndeCons = textOf(p, "NRENDECONS");
    a.dsComplEndeCons = textOf(p, "DSCOMPLENDECONS");
    a.dsReferEndeCons = textOf(p, "DSREFENDECONS");
    a.nrCepCons = textOf(p, "NRCEPCONSCOMAND");
    a.cdPais = textOf(p, "CDPAIS");
    a.sgEstado = textOf(p, "SGESTADO");
    a.cdMunicipio = textOf(p, "CDMUNICIPIO");
    a.cdBairro = textOf(p, "CDBAIRRO");
    a.nmBairro = textOf(p, "NMBAIRRO");
    a.nmMunicipio = textOf(p, "NMMUNICIPIO");
    a.nmPais = textOf(p, "NMPAIS");
    return a;
}

// Only the five typed texts are taken from the address. Its own city and district members are not
// read here; those values come from the other two arguments.
DataPacket addressPacket(const DeliveryAddress& a, const City& city, const District& d) {
    // Each text as wide as its column.
    auto text = [](const char* name) {
        // Each name passed in needs an entry in columnLimits(), where at() looks up its width.
        return FieldDef{name, FieldType::String, schema::columnLimits().at(name).width, {}, true};
    };
    // Fields and the row's values are matched by position, fifteen of each. A field added or moved
    // here needs the same change in the row.
    std::vector<FieldDef> fields = {
        text("DSENDECONS"),  text("NRENDECONS"),      text("NMBAIRRO"),
        text("NMMUNICIPIO"), text("DSCOMPLENDECONS"), text("NRCEPCONS"),
        text("CDPAIS"),      text("SGESTADO"),        text("CDMUNICIPIO"),
        text("CDBAIRRO"),    text("DSREFERENDECONS"), text("QTHORAENTREGA"),
        FieldDef{"VRTXENTREGA", FieldType::Float, 0, {}, true},
        text("NMPAIS"),      text("NMESTADO"),
    };
    platform::Row row = {Variant(a.dsEndeCons),  Variant(a.nrEndeCons),      Variant(d.nmBairro),
                         Variant(city.nmMunicipio), Variant(a.dsComplEndeCons), Variant(a.nrCepCons),
                         Variant(city.cdPais),   Variant(city.sgEstado),     Variant(city.cdMunicipio),
                         Variant(d.cdBairro),    Variant(a.dsReferEndeCons), Variant(d.qtHoraEntrega),
                         Variant(d.vrTxEntrega), Variant(city.nmPais),       Variant(city.nmEstado)};
    return DataPacket(std::move(fields), {std::move(row)});
}

std::string deliveryTimeText(const std::string& qtHoraEntrega) {
    // Returns before the colon is added, so a missing time does not become a lone ":".
    if (qtHoraEntrega.empty()) return {};
    const std::string a = host::Ajusta(qtHoraEntrega, 4);
    // From "0045", position 0 gives "00" and position 2 gives "45".
    return platform::utf8::mid(a, 0, 2) + ":" + platform::utf8::mid(a, 2, 2);
}

}  // namespace app
