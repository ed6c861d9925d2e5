/*
 * Writes the files a demo till reads, filling them from the database and from fixed demo values.
 * The codes are looked up first, each query narrowing the next from branch to store to till, with
 * a fallback where a row is absent. They then go into a one-row parameter file in the program
 * folder and into the table files under Dados/Cadastros. Progress carries on from
 * createDemoDatabase, which reports steps 1 and 2, so that function is expected to have run
 * before.
 */
#include "app/till/demo_setup.h"

#include "app/till/demo_devices.h"

#include <filesystem>
#include <stdexcept>

#include "platform/data/datapacket.h"
#include "platform/data/datetime.h"
#include "platform/data/packetfile.h"

namespace app {

const char* const kParametrosFile = "PARAMETROSQOR.CDS";

namespace {

using platform::db::Parameter;


using platform::DataPacket;
using platform::FieldDef;
using platform::FieldType;
using platform::Row;
using platform::Variant;

// createDemoDatabase reports its own steps against a literal 9, so the two totals must change
// together.
constexpr int kSteps = 9;

// First value of a demo query, or the fallback when the query gives none.
std::string first(platform::db::Connection& db, const std::string& sql,
                  const std::vector<platform::db::Parameter>& params, const std::string& fallback) {
    // Only the first row counts, so a query that can match several rows needs an ORDER BY to give
    // the same answer each time. No rows, a row without columns and an empty value all lead to the
    // fallback; a failing query still throws.
    auto rs = db.query(sql, params);
    if (rs.rows.empty() || rs.rows.front().empty() || rs.rows.front()[0].isEmpty()) return fallback;
    return rs.rows.front()[0].asString();
}

// The size matters for strings here; the other types are declared with 0.
FieldDef def(std::string name, FieldType type, int size = 0) {
    FieldDef f;
    f.name = std::move(name);
    f.type = type;
    f.size = size;
    return f;
}

void save(const std::string& path, std::vector<FieldDef> fields, std::vector<Row> rows) {
    platform::savePacketFile(path, DataPacket(std::move(fields), std::move(rows)));
}

}  // namespace

// Only builds the path. The folders must exist before a file is saved there; writeDemoTillFiles
// creates them.
std::string cachedFilePath(const std::string& programFolder, const std::string& name) {
    return (std::filesystem::path(programFolder) / "Dados" / "Cadastros" / name).string();
}

void writeDemoTillFiles(platform::db::Connection& db, const std::string& programFolder,
                        const Progress& progress) {
    // Increased before each report, so the first one here is step 3.
    int step = 2;
    progress(++step, kSteps, "Lendo a filial, a loja e o caixa de demonstração");
    // The lowest branch code in the table, whichever branch that is; the later lookups all hang on
    // it.
    const std::string cdFilial =
        first(db, "SELECT CDFILIAL FROM FILIAL ORDER BY CDFILIAL", {}, "0001");
    const auto branch = std::vector{Parameter::text("P_CDFILIAL", cdFilial)};
    const std::string nmFilial =
        first(db, "SELECT NMFILIAL FROM FILIAL WHERE CDFILIAL = :P_CDFILIAL", branch, "Filial");
    const std::string cdLoja = first(
        db, "SELECT CDLOJA FROM LOJA WHERE CDFILIAL = :P_CDFILIAL ORDER BY CDLOJA", branch, "001");
    // Both codes are bound, because the store and till queries below filter on the branch as well
    // as the store.
    const auto store = std::vector{Parameter::text("P_CDFILIAL", cdFilial), Parameter::text("P_CDLOJA", cdLoja)};
    const std::string nmLoja =
        first(db, "SELECT NMLOJA FROM LOJA WHERE CDFILIAL = :P_CDFILIAL AND CDLOJA = :P_CDLOJA",
              store, "Loja");
    // Set before the query so that the value still stands when the query throws.
    std::string cdCaixa = "001";
    try {
        cdCaixa = first(db,
                        "SELECT CDCAIXA FROM CAIXA WHERE CDFILIAL = :P_CDFILIAL "
                        "AND CDLOJA = :P_CDLOJA ORDER BY CDCAIXA",
                        store, "001");
    } catch (const std::exception&) {
        // a schema whose CAIXA has no code column: the demo till is "001"
    }
    // A branch without a PARAVEND row gives an empty customer. The consumer type below is then
    // looked up for that empty code and becomes "01" when nothing matches.
    const std::string cdCliente =
        first(db, "SELECT CDCLIENTE FROM PARAVEND WHERE CDFILIAL = :P_CDFILIAL", branch, "");
    std::string cdCCusClie =
        first(db, "SELECT CDCCUSCLIE FROM PARAVEND WHERE CDFILIAL = :P_CDFILIAL", branch, "001");
    const std::string cdTipoCons =
        first(db,
              "SELECT CDTIPOCONS FROM TIPOCONSCLI WHERE CDCLIENTE = :P_CDCLIENTE "
              "ORDER BY CDTIPOCONS",
              {Parameter::text("P_CDCLIENTE", cdCliente)}, "01");
    const std::string nrConfTela = first(
        db, "SELECT NRCONFTELA FROM ITMENUCONFTE WHERE CDFILIAL = :P_CDFILIAL ORDER BY NRCONFTELA",
        branch, "001");
    // Read directly and not through first, since two columns of the same row are needed. The LEFT
    // JOIN keeps the street when the municipality is not found, and without an address row both
    // texts stay empty.
    auto address = db.query(
        "SELECT E.DSENDEFILI, M.NMMUNICIPIO FROM ENDEFILI E LEFT JOIN MUNICIPIO M "
        "ON M.CDPAIS = E.CDPAIS AND M.SGESTADO = E.SGESTADO AND M.CDMUNICIPIO = E.CDMUNICIPIO "
        "WHERE E.CDFILIAL = :P_CDFILIAL",
        branch);
    std::string dsEndeFili, nmMunicipioFili;
    if (!address.rows.empty()) {
        dsEndeFili = address.rows.front()[0].asString();
        nmMunicipioFili = address.rows.front()[1].asString();
    }
    const platform::DateTime today = platform::DateTime::today();
    // Eight in the morning of the current day, whatever the time of the run. It goes into
    // DTABERCAIX, while the bare date goes into DataMovimento.cds, so both name the same day.
    const platform::DateTime opening =
        platform::DateTime::fromDateTime(today.year(), today.month(), today.day(), 8, 0, 0);

    progress(++step, kSteps, "Gravando PARAMETROSQOR.CDS");
    // Must precede the first save. It also creates the program folder itself when needed, and
    // folders that exist already are no error.
    std::filesystem::create_directories(std::filesystem::path(programFolder) / "Dados" /
                                        "Cadastros");
    std::vector<FieldDef> fields;
    Row row;
    // Appends a field and its value together, which keeps the definitions and the row the same
    // length and in the same order. Adding to only one of them would shift every later value under
    // the wrong field. Strings get a width of 50.
    auto add = [&](const char* name, FieldType type, Variant value) {
        fields.push_back(def(name, type, type == FieldType::String ? 50 : 0));
        row.push_back(std::move(value));
    };
    const int colours[6] = {16777215, 12615680, 8421504, 0, 16744448, 65535};
    // INCOR1 takes colours[0] and INCOR6 takes colours[5]. The temporary name lives until the call
    // ends, and def has copied it into a std::string by then.
    for (int i = 0; i < 6; ++i)
        add(("INCOR" + std::to_string(i + 1)).c_str(), FieldType::Integer, Variant(colours[i]));
    add("NRCONFTELA", FieldType::String, Variant(nrConfTela));
    add("CDLOJA", FieldType::String, Variant(cdLoja));
    add("NMLOJA", FieldType::String, Variant(nmLoja));
    add("CDCLIENTE", FieldType::String, Variant(cdCliente));
    add("CDCCUSCLIE", FieldType::String, Variant(cdCCusClie));
    add("CDTIPOCONS", FieldType::String, Variant(cdTipoCons));
    add("IDCONTROPROD", FieldType::String, Variant("N"));
    add("CDCAIXA", FieldType::String, Variant(cdCaixa));
    add("CDFILIAL", FieldType::String, Variant(cdFilial));
    add("IDESQUEMA", FieldType::String, Variant("002"));
    add("DSLOGOTELA", FieldType::String, Variant(""));
    add("UTILIZAIMPFIS", FieldType::Boolean, Variant(false));
    add("SISTEMAMOLBRASTIC", FieldType::Boolean, Variant(false));
    add("SISTEMAQORNFCE", FieldType::Boolean, Variant(false));
    add("IDTIPOGAVETA", FieldType::String, Variant("0"));
    // The same constant that createDemoDatabase passes to loadDemoOperators, so the till file and
    // the operators in the database agree on the code.
    add("ctCancItemGen", FieldType::Integer, Variant(kDemoCancelAccessCode));
    add("SISTEMAQORSAT", FieldType::Boolean, Variant(false));
    // The demo printer of the host's settings answers to this port and kind.
    add("IDTIPOIMPNF3", FieldType::String, Variant(kDemoPrinterKind));
    // Port and kind come from the constants used for the printer in the settings file; a literal
    // here could drift away from them.
    add("CDPORTIMPNF3", FieldType::String, Variant(kDemoPrinterPort));
    add("IDVERGAVETANFIS", FieldType::String, Variant("N"));
    add("IDZERAPEDDLVMEN", FieldType::String, Variant("N"));
    add("IDTRATTAXAENTR", FieldType::String, Variant("N"));
    add("IDEXTCONSCENTRAL", FieldType::String, Variant("N"));
    add("DTABERCAIX", FieldType::DateTime, Variant(opening));
    add("DSENDEFILI", FieldType::String, Variant(dsEndeFili));
    add("NMMUNICIPIOFILI", FieldType::String, Variant(nmMunicipioFili));
    add("CDINSCMUNIFILI", FieldType::String, Variant(""));
    add("IDUTILTEF", FieldType::String, Variant("N"));
    add("IDIMPRCUPTEFRED", FieldType::String, Variant("N"));
    add("IDIMPRTEF", FieldType::String, Variant("N"));
    add("NMFILIAL", FieldType::String, Variant(nmFilial));
    add("IDPERCADCONSFCXA", FieldType::String, Variant("S"));
    add("IDPEREDTCONSFCXA", FieldType::String, Variant("S"));
    // The parameter file holds exactly one row and lies in the program folder itself, not in
    // Dados/Cadastros.
    save((std::filesystem::path(programFolder) / kParametrosFile).string(), fields, {row});

    progress(++step, kSteps, "Gravando Cad_Cliente.cds e AliqImpFis.cds");
    // Written with neither fields nor rows, so that the file exists.
    save(cachedFilePath(programFolder, "AliqImpFis.cds"), {}, {});
    {
        // The rows below are filled by position, so the eight definitions and the eight values
        // must keep the same order.
        std::vector<FieldDef> f = {
            def("CDCLIENTE", FieldType::String, 21),    def("IDTPIJURCLIE", FieldType::String, 1),
            def("NRINSJURCLIE", FieldType::String, 20), def("NMRAZSOCCLIE", FieldType::String, 250),
            def("NMFANTCLIE", FieldType::String, 250),  def("CDEXCLIENTE", FieldType::String, 21),
            def("CDFILTABPREC", FieldType::String, 4),  def("CDTABEPREC", FieldType::String, 4)};
        std::vector<Row> rows;
        auto rs = db.query("SELECT CDCLIENTE, NMFANTCLIE FROM CLIENTE ORDER BY CDCLIENTE");
        // The query supplies just the code and the trade name; the name is used for both
        // NMRAZSOCCLIE and NMFANTCLIE. Every customer gets the demo branch as CDFILTABPREC.
        for (const auto& r : rs.rows)
            rows.push_back({r[0], Variant("J"), Variant(""), r[1], r[1], Variant(""),
                            Variant(cdFilial), Variant("")});
        save(cachedFilePath(programFolder, "Cad_Cliente.cds"), f, rows);
    }

    progress(++step, kSteps, "Gravando ConfTipoRece.cds e EcfCaixa.cds");
    {
        // The order is part of the code: the loop below sets columns by index, for example 5 for
        // CDTIPOTROCO, 11 for IDTIPORECE and 15 for NRCONFTELA. A column inserted in front of
        // these would move the values under other names.
        const char* columns[] = {
            "CDFILIAL",        "CDTIPORECE",    "NMTIPORECE",   "VRTAXAADMI",    "VRMINCARTAO",
            "CDTIPOTROCO",     "NRORDTROCO",    "IDEMIVALE",    "IDVALE",        "IDDEBCLIE",
            "CDFPIMPFIS",      "IDTIPORECE",    "CDTPINDICE",   "IDPERVALOR",    "CDINDICE",
            "NRCONFTELA",      "IDTPBUTTON",    "NRBUTTON",     "NRPGCONFTELA",  "NRPGCONFTAUX",
            "IDTPBUTONAUX",    "NRBUTTONAUX",   "CDIDENTBUTON", "DSBUTTON",      "NRCOLORTEXT",
            "NRCOLORBACK",     "DSMESSAGEBUT",  "DSIMAGEMBUT",  "DSIMPFISCAL",   "CDADMINCART",
            "IDMOSTRARECE",    "IDDESABTEF",    "NRFONTETEXT",  "IDSANGRIAAUTO", "IDUTCONTRREPIQ",
            "IDTPRECTROCAMER", "IDUTILVOUCHER", "CDBANCARTCR",  "IDHABVENDAMAN"};
        // Held as std::string so that std::find compares the text; with plain char pointers it
        // would compare addresses.
        const std::vector<std::string> numbers = {"VRTAXAADMI", "VRMINCARTAO", "NRCOLORTEXT",
                                                  "NRCOLORBACK", "NRFONTETEXT"};
        std::vector<FieldDef> f;
        for (const char* c : columns) {
            // Columns named in the list become Float without a size, the others strings of 300.
            const bool number = std::find(numbers.begin(), numbers.end(), c) != numbers.end();
            f.push_back(def(c, number ? FieldType::Float : FieldType::String, number ? 0 : 300));
        }
        std::vector<Row> rows;
        auto rs =
            db.query("SELECT CDTIPORECE, NMTIPORECE, IDTIPORECE, CDTIPOTROCO FROM TIPORECE"
                     " ORDER BY CDTIPORECE");
        for (const auto& r : rs.rows) {
            // Starts with a null for every column, so the row always matches the field list and
            // only the six columns set below carry a value.
            Row out(f.size(), Variant::null());
            out[0] = Variant(cdFilial);
            out[1] = r[0];
            out[2] = r[1];
            out[11] = r[2];
            out[5] = r[3];  // the form the change is given in
            out[15] = Variant(nrConfTela);
            rows.push_back(std::move(out));
        }
        save(cachedFilePath(programFolder, "ConfTipoRece.cds"), f, rows);
        // Fields but no rows: the till finds the table's structure with no fiscal printer in it.
        save(cachedFilePath(programFolder, "EcfCaixa.cds"),
             {def("NRECFCAIXA", FieldType::String, 3), def("NRSERIEECF", FieldType::String, 20)},
             {});
    }

    progress(++step, kSteps, "Gravando DataMovimento.cds e ControleAcess.cds");
    save(cachedFilePath(programFolder, "DataMovimento.cds"),
         {def("DATAMOVIMENTO", FieldType::DateTime)}, {{Variant(today)}});
    // The demo operator has no password: none is ever written in a till file.
    save(cachedFilePath(programFolder, "ControleAcess.cds"),
         {def("CDOPERADOR", FieldType::String, 12), def("NMOPERADOR", FieldType::String, 50),
          def("DSSENHACAIXA", FieldType::String, 64)},
         {{Variant("0001"), Variant("Atendente Demonstração"), Variant::null()}});
    // The counter stands at 7 here, so the total is passed directly to finish on 9 of 9.
    progress(kSteps, kSteps, "Pronto");
}

}  // namespace app
