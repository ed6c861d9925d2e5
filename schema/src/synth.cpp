// A large synthetic branch for benchmarks and load tests, written in batches
// inside one transaction (see Bulk). The values are generated here; no
// outside input reaches a statement text.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "host/proxcodigo.h"
#include "schema/schema.h"
#include "schema_internal.h"

namespace schema {

using platform::DateTime;
using platform::db::Connection;
using platform::db::EDatabaseError;
using platform::db::Engine;

namespace {

// Goes between quotes as it stands in masterData and in the check in synth, so it must not contain
// a quote; the bulk rows use it through q().
constexpr const char* F = kSynthFilial;
constexpr const char* kCliente = "9000";
// At the limit the main telephones end at 30,000,000 and the second ones, which start at
// 40,000,001, end at 50,000,000, so the ranges never meet and the number after the prefix keeps
// eight digits.
constexpr int64_t kMaxConsumers = 10'000'000;  // keeps the telephone ranges apart

// Doubles single quotes, so D'Avila becomes 'D''Avila'. Serves the SQLite rows and, on both
// engines, the constant expressions and master data.
std::string q(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

std::string money(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// The width is a minimum: pad(42, 10) gives 0000000042, while a longer number is kept whole rather
// than cut.
std::string pad(int64_t n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(n));
    return buf;
}

// One value of a generated row: text as it should be stored, or null.
struct Val {
    // Both constructors are implicit on purpose of use: a braced row passed to Bulk::add can mix
    // strings, literals and Val::null().
    Val(std::string v) : text(std::move(v)) {}
    Val(const char* v) : text(v) {}
    static Val null() {
        Val v("");
        v.isNull = true;
        return v;
    }
    std::string text;
    // Kept apart from the text because an empty string is a value of its own and must not be
    // stored as null.
    bool isNull = false;
};

// Decides how Bulk writes a value. SQLite gets Number bare and the other two quoted; PostgreSQL
// gets all as array text and the kind picks the type the array is cast to.
enum class Kind { Text, Number, Time };
// The position in the list is the link to the data: the K-th column takes the K-th value given to
// Bulk::add and is called columnK, counted from 1, in Fixed expressions.
struct Column {
    const char* name;
    Kind kind;
};

// A column computed from the row's values or a constant: an SQL expression
// that both engines read alike; columnK is the row's K-th value.
struct Fixed {
    const char* name;
    // Pasted into the statement unchanged, so a text constant carries its own SQL quotes ("'SP'")
    // while a number does not ("500"). "'EXT' || column1" yields EXT7 for the row whose first
    // value is 7.
    std::string expression;
};

// Collects rows and writes them in batches; only the values that change from
// row to row travel per row, the rest is written once per statement.
// SQLite: INSERT ... SELECT FROM a VALUES list of 300 rows (compiling a
// statement costs per value, so fewer values per row pay). PostgreSQL: one
// INSERT ... SELECT FROM unnest() of one array parameter per column and 5000
// rows, which the server plans once instead of planning thousands of literals.
class Bulk {
public:
    Bulk(Connection& c, const char* table, std::vector<Column> columns, std::vector<Fixed> fixed = {})
        : c_(c), table_(table), columns_(std::move(columns)), fixed_(std::move(fixed)),
          pg_(c.engine() == Engine::PostgreSQL), batch_(pg_ ? 5000 : 300),
          arrays_(columns_.size()) {}

    // A row of the wrong length is refused before anything is appended, so the collected rows stay
    // aligned with the columns. A full batch is written at once; a partial one waits for flush().
    void add(std::initializer_list<Val> values) {
        if (values.size() != columns_.size())
            throw EDatabaseError(std::string("synthetic row of ") + table_ + " has " +
                                 std::to_string(values.size()) + " values for " +
                                 std::to_string(columns_.size()) + " columns");
        size_t i = 0;
        if (pg_) {
            for (const Val& v : values) {
                std::string& a = arrays_[i++];
                // rows_ grows only after the whole row is in, so it tells for all columns alike
                // whether an earlier element needs a comma after it.
                if (rows_) a += ',';
                if (v.isNull) {
                    // Unquoted NULL is a null element in a PostgreSQL array literal; in quotes it
                    // would be the four-letter text.
                    a += "NULL";
                    continue;
                }
                // Quoting the other values keeps commas, braces, spaces and empty strings intact
                // inside the array literal. Quotes and backslashes in the text then need a
                // backslash before them.
                a += '"';
                for (char ch : v.text) {
                    if (ch == '"' || ch == '\\') a += '\\';
                    a += ch;
                }
                a += '"';
            }
        } else {
            buf_ += rows_ ? ",(" : "(";
            for (const Val& v : values) {
                if (i) buf_ += ',';
                // A Number value is appended without quotes or checks, so its text must already be
                // a valid SQL number, such as money() or std::to_string() gives.
                if (v.isNull) buf_ += "NULL";
                else if (columns_[i].kind == Kind::Number) buf_ += v.text;
                else buf_ += q(v.text);
                ++i;
            }
            buf_ += ')';
        }
        // Nothing writes the last, partly filled batch by itself: there is no destructor for it,
        // so the caller must call flush() after its last row.
        if (++rows_ == batch_) flush();
    }

    // Writes the collected rows as one statement and starts an empty batch; with no rows it does
    // nothing. The changing columns come first, as column1, column2 and so on, and the fixed ones
    // follow in the same order in both the name list and the SELECT list.
    void flush() {
        if (!rows_) return;
        std::string names, select;
        for (size_t i = 0; i < columns_.size(); ++i) {
            names += (i ? ", " : "") + std::string(columns_[i].name);
            select += (i ? ", column" : "column") + std::to_string(i + 1);
        }
        for (const Fixed& f : fixed_) {
            names += std::string(", ") + f.name;
            select += ", " + f.expression;
        }
        std::string head = std::string("INSERT INTO ") + table_ + " (" + names + ") SELECT " + select;
        if (pg_) {
            // All arrays have the same length, because add() appends one element to each per row;
            // unnest() would fill a shorter one with nulls and shift nothing back into place.
            std::string sources, aliases;
            std::vector<platform::db::Parameter> params(columns_.size());
            for (size_t i = 0; i < columns_.size(); ++i) {
                const char* type = columns_[i].kind == Kind::Number ? "numeric[]"
                                   : columns_[i].kind == Kind::Time ? "timestamp[]"
                                                                    : "varchar[]";
                params[i].name = "P_" + std::to_string(i);
                // The whole column travels as one string such as {"1","2",NULL}; the cast written
                // after the parameter turns it into a typed array.
                params[i].setAsString("{" + arrays_[i] + "}");
                sources += (i ? ", :P_" : ":P_") + std::to_string(i) + "::" + type;
                // Names the unnest() columns column1, column2 and so on, the names SQLite gives
                // the columns of a VALUES list by itself. That is what lets one SELECT list and
                // the Fixed expressions serve both engines. The parameters count from 0, so P_0
                // feeds column1.
                aliases += (i ? ", column" : "column") + std::to_string(i + 1);
                arrays_[i].clear();
            }
            c_.execute(head + " FROM unnest(" + sources + ") AS V(" + aliases + ")", params);
        } else {
            c_.execute(head + " FROM (VALUES " + buf_ + ")");
            buf_.clear();
        }
        // Reached only when the statement succeeded. A failure leaves by exception, and in synth
        // that rolls back the whole load.
        rows_ = 0;
    }

private:
    // The order of these members matters, since they are initialised in it: batch_ is chosen from
    // pg_, and arrays_ is sized from columns_ after the constructor's argument has been moved
    // there.
    Connection& c_;
    // Only the pointer is kept, so the name must outlive the object; callers pass literals.
    const char* table_;
    std::vector<Column> columns_;
    std::vector<Fixed> fixed_;
    bool pg_;
    int batch_;
    std::vector<std::string> arrays_;
    std::string buf_;
    int rows_ = 0;
};

// A taxpayer number with valid check digits.
std::string cpf(int64_t seed) {
    int d[11];
    // Gives nine digits without a leading zero, from 100000000 to 999999998. 7919 shares no factor
    // with 899999999, so seeds up to kMaxConsumers all give different numbers.
    int64_t s = 100000000 + (seed * 7919) % 899999999;
    for (int i = 8; i >= 0; --i) {
        d[i] = static_cast<int>(s % 10);
        s /= 10;
    }
    // The second check digit also counts the first one, so they must be made in this order. Seed 1
    // gives 100007919: the weighted sum 102 gives 1020 % 11 = 8, then 145 gives 1450 % 11 = 9,
    // hence 10000791989. The final % 10 turns a remainder of 10 into 0.
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += d[i] * (k + 1 - i);
        d[k] = (sum * 10) % 11 % 10;
    }
    std::string out;
    for (int v : d) out += static_cast<char>('0' + v);
    return out;
}

// The accented form goes into the consumer's name, the plain one into the e-mail address; both
// must spell the same name.
struct Name {
    const char* shown;
    const char* ascii;
};
const Name kFirst[] = {
    {"Ana", "ana"}, {"Bruno", "bruno"}, {"Camila", "camila"}, {"Daniel", "daniel"},
    {"Eduarda", "eduarda"}, {"Fábio", "fabio"}, {"Gabriela", "gabriela"}, {"Heitor", "heitor"},
    {"Isabela", "isabela"}, {"José", "jose"}, {"Larissa", "larissa"}, {"Marcos", "marcos"},
    {"Natália", "natalia"}, {"Otávio", "otavio"}, {"Priscila", "priscila"}, {"Rafael", "rafael"},
    {"Sabrina", "sabrina"}, {"Tiago", "tiago"}, {"Valéria", "valeria"}, {"Wagner", "wagner"},
    {"Yasmin", "yasmin"}, {"Cláudio", "claudio"}, {"Letícia", "leticia"}, {"Márcio", "marcio"},
};
const Name kLast[] = {
    {"Silva", "silva"}, {"Santos", "santos"}, {"Oliveira", "oliveira"}, {"Souza", "souza"},
    {"Rodrigues", "rodrigues"}, {"Ferreira", "ferreira"}, {"Alves", "alves"}, {"Pereira", "pereira"},
    {"Lima", "lima"}, {"Gomes", "gomes"}, {"Ribeiro", "ribeiro"}, {"Carvalho", "carvalho"},
    {"Araújo", "araujo"}, {"Melo", "melo"}, {"Barbosa", "barbosa"}, {"Conceição", "conceicao"},
    {"Cardoso", "cardoso"}, {"Teixeira", "teixeira"}, {"Moreira", "moreira"}, {"Nogueira", "nogueira"},
};
const char* kStreets[] = {
    "Rua das Palmeiras", "Avenida Paulista", "Rua Vergueiro", "Rua Frei Caneca", "Alameda Santos",
    "Rua Haddock Lobo", "Rua Cardeal Arcoverde", "Avenida Brigadeiro Luís Antônio",
    "Rua Tutóia", "Rua Apeninos", "Rua Tamandaré", "Rua Conselheiro Furtado",
};
const char* kReferences[] = {
    "Portão verde", "Ao lado da farmácia", "Em frente à praça", "Interfone não funciona, ligar",
    "Prédio com portaria 24 horas", "Casa dos fundos",
};
struct District {
    const char* code;
    const char* name;
    // Used twice: as the district's own fee in BAIRRO and as the surcharge of the orders delivered
    // there.
    double fee;
    const char* time;
};
const District kDistricts[] = {
    {"101", "Jardim Paulista", 7.50, "0035"}, {"102", "Cerqueira César", 6.00, "0030"},
    {"103", "Paraíso", 6.50, "0030"},         {"104", "Aclimação", 8.00, "0040"},
    {"105", "Cambuci", 8.50, "0045"},         {"106", "Saúde", 10.00, "0050"},
    {"107", "Mooca", 11.00, "0100"},          {"108", "Perdizes", 12.50, "0105"},
};
struct Product {
    const char* code;
    const char* name;
    double price;
};
// The order matters: entries before kDrinkFirst are drawn as an order's first item, the rest as
// its second.
const Product kProducts[] = {
    {"5001", "Pizza Mussarela", 42.00},   {"5002", "Pizza Frango com Catupiry", 54.90},
    {"5003", "Pizza Napolitana", 48.50},  {"5004", "Lasanha à Bolonhesa", 39.90},
    {"5005", "Esfiha de Carne", 6.90},    {"5006", "Refrigerante 2 litros", 14.00},
    {"5007", "Água Mineral 500ml", 4.00}, {"5008", "Petit Gâteau", 22.00},
};
// Must stay above 0 and below the number of products, because both parts are used as divisors when
// items are picked.
constexpr int kDrinkFirst = 5;  // products from this index on are drinks and desserts

// Rows that other branches may share are skipped when present and keep their stored values. Those
// of the synthetic branch itself have no such clause, so a duplicate there is an error that ends
// the load.
void masterData(Connection& c) {
    const std::string ignore = " ON CONFLICT DO NOTHING";
    c.execute("INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil')" + ignore);
    c.execute("INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', 'SP', 'São Paulo')" + ignore);
    c.execute("INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) "
              "VALUES ('1058', 'SP', '3550', 'São Paulo')" + ignore);
    for (const District& d : kDistricts)
        c.execute("INSERT INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO, "
                  "VRTXENTREGA, QTHORAENTREGA) VALUES ('1058', 'SP', '3550', " + q(d.code) + ", " +
                  q(d.name) + ", " + money(d.fee) + ", " + q(d.time) + ")" + ignore);
    for (const Product& p : kProducts) {
        c.execute("INSERT INTO PRODUTO (CDPRODUTO, NMPRODUTO) VALUES (" + q(p.code) + ", " +
                  q(p.name) + ")" + ignore);
        c.execute("INSERT INTO PRSUBGRPROD (CDPRODUTO, CDGRUPPROD, CDSUBGRPROD) VALUES (" +
                  q(p.code) + ", '05', '01')" + ignore);
    }
    c.execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('" + std::string(F) +
              "', 'Filial Sintética de Carga')");
    c.execute("INSERT INTO ENDEFILI (CDFILIAL, CDPAIS, SGESTADO, CDMUNICIPIO, NRCEPFILI, DSENDEFILI, "
              "NMBAIRFILI) VALUES ('" + std::string(F) +
              "', '1058', 'SP', '3550', '01415-000', 'Rua Bela Cintra, 1200', 'Cerqueira César')");
    c.execute("INSERT INTO LOJA (CDFILIAL, CDLOJA, NMLOJA, IDALTORIGPEDDLV) VALUES ('" +
              std::string(F) + "', '01', 'Delivery Sintético', 'S')");
    c.execute("INSERT INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA, NMCAIXA, IDIMPAUTCUPQOR) VALUES ('" +
              std::string(F) + "', '001', '01', 'Caixa Sintético', 'N')");
    c.execute("INSERT INTO PARAVEND (CDFILIAL, CDCLIENTE, IDORIGVENDA, CDTABEPREC, IDALTPRECO, "
              "CDGRPRODPDV, IDUTSUBTCONS, CDCCUSCLIE, IDUTCONFCADCONS) VALUES ('" +
              std::string(F) + "', '" + kCliente + "', 'QOR', '0001', 'N', '05', 'N', 'CC-SINT', 'S')");
    c.execute("INSERT INTO CLIENTE (CDCLIENTE, NMFANTCLIE) VALUES ('" + std::string(kCliente) +
              "', 'Consumidores Sintéticos')" + ignore);
    c.execute("INSERT INTO CLIENFILIAL (CDCLIENTE, CDFILIAL, IDCLIENPRIN, IDPERMVENDAQOR) VALUES ('" +
              std::string(kCliente) + "', '" + F + "', 'S', 'S')");
    c.execute("INSERT INTO TIPOCONSCLI (CDCLIENTE, CDTIPOCONS, NMTIPOCONS, IDUTSUBTCCLI, "
              "VRPESUBTCCLI) VALUES ('" + std::string(kCliente) + "', '01', 'Pessoa física', 'N', 0)" +
              ignore);
}

int64_t count(Connection& c, const char* table) {
    auto rs = c.query(std::string("SELECT COUNT(*) FROM ") + table);
    return rs.rows.empty() ? 0 : rs.rows[0][0].asInteger();
}

}  // namespace

// Checks the arguments and the branch, then does all writing in one transaction: tables if there
// are none, master data, generated rows, counters, indexes. The values follow from the running
// numbers alone, except that order dates count back from today. An exception, including one from
// progress, undoes it all.
SynthResult synth(Connection& connection, int64_t consumers, int64_t ordersPerConsumer,
                  const Progress& progress) {
    if (consumers < 1 || consumers > kMaxConsumers)
        throw EDatabaseError("the number of consumers must be between 1 and " +
                             std::to_string(kMaxConsumers));
    if (ordersPerConsumer < 0 || ordersPerConsumer > 1000)
        throw EDatabaseError("the number of orders per consumer must be between 0 and 1000");
    const Engine engine = connection.engine();
    SynthResult result;

    // FILIAL can only be queried when tables exist, so this comes first. If there are any tables,
    // the schema is taken as present and none are created.
    const bool hadSchema = !existingTables(connection).empty();
    if (hadSchema) {
        auto there = connection.query("SELECT CDFILIAL FROM FILIAL WHERE CDFILIAL = '" +
                                      std::string(F) + "'");
        if (!there.rows.empty())
            throw EDatabaseError(std::string("the synthetic branch ") + F +
                                 " is in the database already");
    }
    // Set before the transaction starts, as SQLite can refuse to change temp_store inside one. A
    // negative cache_size counts KiB. Both settings stay on the connection after this function
    // returns.
    if (engine == Engine::SQLite) {
        connection.execute("PRAGMA cache_size = -131072");  // 128 MiB for the index builds
        connection.execute("PRAGMA temp_store = MEMORY");
    }

    Transaction tx(connection);
    // SET LOCAL lasts until the transaction ends, so it has to follow its start. The commit then
    // does not wait for the log to reach the disk; a server crash right after could lose the load
    // but not leave half of it.
    if (engine == Engine::PostgreSQL) connection.execute("SET LOCAL synchronous_commit TO OFF");
    if (!hadSchema) createTables(connection, false);
    // On an empty database the indexes are cheaper built once over all rows.
    result.indexesRebuilt = count(connection, "CONSUMIDOR") == 0 && count(connection, "VENDAREST") == 0;
    // When either table already has rows the indexes stay and are kept up row by row.
    // createIndexes runs at the end in both cases.
    if (result.indexesRebuilt) dropIndexes(connection);
    masterData(connection);

    const Kind T = Kind::Text, N = Kind::Number, D = Kind::Time;
    const std::string filial = q(F);
    // The values in cons.add() further down must follow this column order; add() checks their
    // number, not their meaning. Here column1 is the consumer's code.
    Bulk cons(connection, "CONSUMIDOR",
              {{"CDCONSUMIDOR", T}, {"NMCONSUMIDOR", T}, {"IDSITCONSUMI", T}, {"NRTELECONS", T},
               {"NRTELE2CONS", T}, {"NRCELULARCONS", T}, {"NRCPFRESPCON", T}, {"DTNASCCONS", D},
               {"DSEMAILCONS", T}, {"CDBAIRRO", T}, {"NRCEPCONS", T}, {"DSENDECONS", T},
               {"NRENDECONS", T}, {"DSCOMPLENDECONS", T}, {"DSREFERENDECONS", T},
               {"CDVENDEDOR", T}, {"IDIMPCPFCUPOM", T}},
              {{"CDCLIENTE", q(kCliente)}, {"CDPAIS", "'1058'"}, {"SGESTADO", "'SP'"},
               {"CDMUNICIPIO", "'3550'"}, {"CDTIPOCONS", "'01'"}, {"CDCCUSCLIE", "'CC-SINT'"},
               {"CDIDCONSUMID", "column1"}, {"CDEXCONSUMID", "'EXT' || column1"},
               {"IDVERSALDCON", "'N'"}, {"IDCONSUMIDOR", "'F'"}, {"IDTPVENDACONS", "'1'"},
               {"IDCADCONFLIBCON", "'S'"}, {"VRLIMDEBCONS", "500"}, {"VRAVIDEBCONS", "0"},
               {"VRMAXDEBCONS", "150"}, {"VRLIMCREDCONS", "1000"}, {"VRMAXCREDCONS", "300"},
               {"VRAVICREDCONS", "0"}, {"VRSUBSBASICO", "0"}});
    Bulk heads(connection, "VENDAREST",
               {{"NRVENDAREST", T}, {"DTHRABERMESA", D}, {"CDCONSUMIDOR", T}},
               {{"CDFILIAL", filial}, {"CDLOJA", "'01'"}, {"CDOPERADOR", "'ATENDENTE01'"},
                {"CDCLIENTE", q(kCliente)}, {"NRPESMESAVEN", "1"}});
    // NRCOMANDA repeats column1, the order number, so an order has the same number in VENDAREST,
    // COMANDAVEN and ITCOMANDAVEN.
    Bulk tabs(connection, "COMANDAVEN",
              {{"NRVENDAREST", T}, {"IDSTCOMANDA", T}, {"VRACRCOMANDA", N}, {"CDBAIRRO", T},
               {"NRCEPCONSCOMAND", T}, {"DSENDECONSCOMAN", T}, {"NRENDECONSCOMAN", T},
               {"DSCOMPLENDCOCOM", T}, {"IDORGCMDVENDA", T}},
              {{"CDFILIAL", filial}, {"NRCOMANDA", "column1"}, {"CDLOJA", "'01'"},
               {"DSCOMANDA", "'DLV_' || column1"}, {"VRDESCOMANDA", "0"}, {"CDPAIS", "'1058'"},
               {"SGESTADO", "'SP'"}, {"CDMUNICIPIO", "'3550'"}, {"IDRETBALLOJA", "'N'"},
               {"IDORIGEMPEDQOR", "'S'"}, {"IDIMPCUPEXP", "'0'"}, {"IDSINCAGENDA", "'S'"}});
    Bulk items(connection, "ITCOMANDAVEN",
               {{"NRVENDAREST", T}, {"NRPRODCOMVEN", T}, {"CDPRODUTO", T}, {"QTPRODCOMVEN", N},
                {"VRPRECCOMVEN", N}, {"IDSTPRCOMVEN", T}},
               {{"CDFILIAL", filial}, {"NRCOMANDA", "column1"}, {"CDLOJA", "'01'"},
                {"VRPRECCLCOMVEN", "0"}, {"VRDESCCOMVEN", "0"}, {"VRACRCOMVEN", "0"},
                {"IDORIGEMVENDA", "'DLV'"}});
    // One counter row per order. The last code is 2 because the loop writes exactly two items, 001
    // and 002; another number of items must change this and result.items too.
    Bulk counters(connection, "PROXIMOCODIGO", {{"CDCHAVE", T}},
                  {{"NMCONTADOR", q(host::TdtmQorProxCodigo::kItemComanda)}, {"CDFILIAL", filial},
                   {"NRULTCODIGO", "2"}});

    // Read once, so that a load running past midnight still dates all orders from the same day.
    const DateTime today = DateTime::now().date();
    const char* origins[] = {"DLV_QOR", "DLV_IFO", "DLV_APP", "DLV_SIT"};
    const int64_t total = consumers;
    // Reports about a hundred times on large loads, but no more often than every 1000 consumers:
    // 1,000,000 consumers give a step of 10,000, and 5,000 give 1000.
    const int64_t step = std::max<int64_t>(total / 100, 1000);
    int64_t order = 0;
    const size_t nFirst = std::size(kFirst), nLast = std::size(kLast);

    for (int64_t i = 1; i <= consumers; ++i) {
        const Name& first = kFirst[i % nFirst];
        const Name& last = kLast[(i / nFirst) % nLast];
        // First and second names repeat after 24 * 20 = 480 consumers. Adding the number of
        // finished rounds shifts the third name, so full names repeat only after 9600. Consumer 25
        // is Bruno Santos Ferreira (indexes 1, 1 and 5).
        const Name& last2 = kLast[(i / (nFirst * nLast) + i) % nLast];
        const District& d = kDistricts[i % std::size(kDistricts)];
        const std::string code = std::to_string(i);
        const std::string street = kStreets[i % std::size(kStreets)];
        const std::string number = std::to_string(10 + (i * 37) % 2990);
        const std::string complement = i % 3 ? "Apto " + std::to_string(11 + i % 180) : "Casa";
        const std::string cep = pad(1300 + i % 8000, 5) + "-" + pad(i % 1000, 3);
        // Days stop at 28, so the date exists in any month. Consumer 1 is born on 1951-02-02.
        const DateTime birth = DateTime::fromDate(1950 + static_cast<int>(i % 55),
                                                  static_cast<int>(1 + i % 12),
                                                  static_cast<int>(1 + i % 28));
        cons.add({code, std::string(first.shown) + " " + last.shown + " " + last2.shown,
                  i % 50 == 0 ? "2" : "1", "11" + std::to_string(20'000'000 + i),
                  i % 4 == 0 ? Val("11" + std::to_string(40'000'000 + i)) : Val::null(),
                  "119" + std::to_string(50'000'000 + i), cpf(i), birth.toIso(),
                  std::string(first.ascii) + "." + last.ascii + code + "@exemplo.com.br", d.code,
                  cep, street, number, complement, kReferences[i % std::size(kReferences)],
                  pad(1 + i % 40, 4), i % 2 ? "S" : "N"});

        for (int64_t k = 0; k < ordersPerConsumer; ++k) {
            // Runs on across consumers instead of restarting, which keeps the order numbers unique
            // and leaves the total here after the loop.
            ++order;
            const std::string nr = pad(order, 10);
            // Between 1 and 730 days ago, never today, and from 11:00 to 21:59. Order 1 lies 7919
            // % 730 + 1 = 620 days back, at 11:13.
            const DateTime opened = today.addDays(-(1 + (order * 7919) % 730))
                                        .addMSecs((11 * 60 + (order * 13) % 660) * 60000LL);
            heads.add({nr, opened.toIso(), code});
            // The address is the consumer's own, copied into the order, and the surcharge is the
            // fee of that consumer's district.
            tabs.add({nr, order % 10 ? "5" : "3", money(d.fee), d.code, cep, street, number,
                      complement, origins[order % 4]});
            const Product& main = kProducts[order % kDrinkFirst];
            // Skips the first kDrinkFirst products. Order 7 gets product 7 % 5 = 2, Pizza
            // Napolitana, twice, and product 5 + 7 % 3 = 6, Água Mineral, once.
            const Product& side = kProducts[kDrinkFirst + order % (std::size(kProducts) - kDrinkFirst)];
            items.add({nr, "001", main.code, std::to_string(1 + order % 3), money(main.price), "3"});
            items.add({nr, "002", side.code, "1", money(side.price), order % 17 ? "3" : "6"});
            counters.add({nr});
        }
        if (progress && (i % step == 0 || i == consumers)) progress("consumers", i, total);
    }
    // Writes the rows left below a full batch; without these calls they would be lost silently.
    // With no orders the last four do nothing.
    cons.flush();
    heads.flush();
    tabs.flush();
    items.flush();
    counters.flush();
    using host::TdtmQorProxCodigo;
    // Both counters get the last order number, since VENDAREST and COMANDAVEN share their
    // numbering; it is 0 when no orders were asked for.
    TdtmQorProxCodigo::AjustaContador(connection, TdtmQorProxCodigo::kVendaRest, F, "", order);
    TdtmQorProxCodigo::AjustaContador(connection, TdtmQorProxCodigo::kComandaVen, F, "", order);

    if (progress) progress("indexes", 0, 1);
    // Still inside the transaction, so the rows never become visible to others without their
    // indexes.
    createIndexes(connection);
    // PostgreSQL allows ANALYZE inside a transaction, where it sees the rows just written, so the
    // planner's statistics are committed along with them.
    if (engine == Engine::PostgreSQL)
        connection.execute("ANALYZE CONSUMIDOR; ANALYZE VENDAREST; ANALYZE COMANDAVEN; "
                           "ANALYZE ITCOMANDAVEN; ANALYZE PROXIMOCODIGO");
    if (progress) progress("indexes", 1, 1);
    tx.commit();
    result.consumers = consumers;
    result.orders = order;
    result.items = order * 2;
    return result;
}

}  // namespace schema
