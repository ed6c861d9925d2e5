// A large synthetic branch for benchmarks and load tests, in one transaction.
// The client layer prepares a statement at every call, so rows travel in few,
// large statements: SQLite makes them itself from number sequences
// (Generator); PostgreSQL receives them as array parameters (Bulk). Both give
// the same rows. The values are generated here; no outside input reaches a
// statement text.
#include <algorithm>
#include <cstdio>
#include <iterator>

#include "host/proxcodigo.h"
#include "schema/demo.h"
#include "schema/schema.h"

namespace schema {

using platform::DateTime;
using platform::db::Connection;
using platform::db::EDatabaseError;
using platform::db::Engine;

namespace {

constexpr const char* F = kSynthFilial;
constexpr const char* kCliente = "9000";
// The largest consumer number is also the largest offset into the telephone ranges: 40000000 +
// 10000000 ends at 50000000, and the next range starts at 50000001. The same limit keeps each of
// these numbers at eight digits.
constexpr int64_t kMaxConsumers = 10'000'000;  // keeps the telephone ranges apart

// Makes an SQL text literal: adds the outer quotes and doubles each quote inside, so O'Hara
// becomes 'O''Hara'. Values that pass through here must not be quoted again by the caller.
std::string q(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

// Two decimals, so 7.5 gives 7.50. The result is spliced unquoted into SQL as a number as well as
// sent in arrays, so it depends on the numeric locale writing a decimal point.
std::string money(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Zero-pads on the left: pad(42, 10) gives 0000000042. The width is a minimum, so a longer number
// comes out whole and longer than the width.
std::string pad(int64_t n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(n));
    return buf;
}

// One value of a generated row: text as it should be stored, or null.
struct Val {
    // Both constructors are implicit on purpose of use: a braced row passed to Bulk::add can mix
    // std::string, literals and Val::null().
    Val(std::string v) : text(std::move(v)) {}
    Val(const char* v) : text(v) {}
    // The empty text of a null is a filler; isNull decides. A Val made from "" without the flag is
    // stored as an empty text, not as null.
    static Val null() {
        Val v("");
        v.isNull = true;
        return v;
    }
    std::string text;
    bool isNull = false;
};

// Selects the array type that Bulk::flush casts a column's parameter to. Values of all three kinds
// travel as text until that cast.
enum class Kind { Text, Number, Time };
struct Column {
    const char* name;
    Kind kind;
};

// A column computed from the row's values or a constant: an SQL expression in
// which columnK is the row's K-th value.
struct Fixed {
    const char* name;
    // Copied into the SELECT list as it stands, so a text constant must arrive with its quotes. K
    // counts from 1: 'DLV_' || column1 reads the first value of the row and gives DLV_0000000042
    // for order 42.
    std::string expression;
};

// PostgreSQL: collects rows and writes 5000 at a time as one INSERT ... SELECT
// FROM unnest() of one array parameter per column, which the server plans
// once (thousands of literal rows cost more to plan than to store, and the
// server evaluates generating expressions more slowly than it reads arrays).
// Only the values that change from row to row travel per row; the rest is
// written once per statement.
class Bulk {
public:
    // The table and column names are kept as pointers and must outlive the object; the callers
    // here pass literals. arrays_ takes its size from the member columns_, which is declared
    // before it and so is filled already, not from the parameter that was moved away.
    Bulk(Connection& c, const char* table, std::vector<Column> columns, std::vector<Fixed> fixed = {})
        : c_(c), table_(table), columns_(std::move(columns)), fixed_(std::move(fixed)),
          arrays_(columns_.size()) {}

    // Takes one value per column, in the order of the constructor's list. The count is checked
    // before anything is appended, so a rejected row leaves the arrays at equal length; unnest()
    // would otherwise fill a shorter one with nulls and shift values between rows.
    void add(std::initializer_list<Val> values) {
        if (values.size() != columns_.size())
            throw EDatabaseError(std::string("synthetic row of ") + table_ + " has " +
                                 std::to_string(values.size()) + " values for " +
                                 std::to_string(columns_.size()) + " columns");
        size_t i = 0;
        for (const Val& v : values) {
            std::string& a = arrays_[i++];
            // rows_ still counts the finished rows here, so in the first row of a batch no column
            // gets a comma and in later rows every column gets one.
            if (rows_) a += ',';
            // In a PostgreSQL array literal an unquoted NULL is a null, while a quoted "NULL"
            // would be the four-letter text.
            if (v.isNull) {
                a += "NULL";
                continue;
            }
            // Every other element is quoted, numbers and times too. Without the quotes a comma in
            // a value, as in "Interfone não funciona, ligar", would split it into two elements;
            // inside them the double quote and the backslash need a backslash in front.
            a += '"';
            for (char ch : v.text) {
                if (ch == '"' || ch == '\\') a += '\\';
                a += ch;
            }
            a += '"';
        }
        if (++rows_ == kBatch) flush();
    }

    // Sends the rows collected so far; with none it does nothing. add() calls it at each full
    // batch, but nothing calls it at destruction, so the owner must call it after the last row or
    // up to 4999 rows are lost.
    void flush() {
        if (!rows_) return;
        std::string names, select, sources, aliases;
        // One parameter per column, whatever the number of rows, so the statement text is the same
        // for each batch of a table. For one column CDCHAVE and a fixed NRULTCODIGO it reads:
        // INSERT INTO PROXIMOCODIGO (CDCHAVE, NRULTCODIGO) SELECT column1, 2 FROM
        // unnest(:P_0::varchar[]) AS V(column1).
        std::vector<platform::db::Parameter> params(columns_.size());
        for (size_t i = 0; i < columns_.size(); ++i) {
            const char* type = columns_[i].kind == Kind::Number ? "numeric[]"
                               : columns_[i].kind == Kind::Time ? "timestamp[]"
                                                                : "varchar[]";
            names += (i ? ", " : "") + std::string(columns_[i].name);
            // Parameters count from 0 and columns from 1: the array in P_0 is column1. The aliases
            // give the unnested arrays the names that the fixed expressions refer to.
            select += (i ? ", column" : "column") + std::to_string(i + 1);
            aliases += (i ? ", column" : "column") + std::to_string(i + 1);
            sources += (i ? ", :P_" : ":P_") + std::to_string(i) + "::" + type;
            params[i].name = "P_" + std::to_string(i);
            // The braces are added here, since arrays_ holds just the comma-separated elements.
            // The array is emptied right after its text is handed to the parameter.
            params[i].setAsString("{" + arrays_[i] + "}");
            arrays_[i].clear();
        }
        // Fixed columns follow the row columns in both lists, which keeps names and expressions
        // paired. Each starts with a comma, so a Bulk needs at least one row column.
        for (const Fixed& f : fixed_) {
            names += std::string(", ") + f.name;
            select += ", " + f.expression;
        }
        c_.execute(std::string("INSERT INTO ") + table_ + " (" + names + ") SELECT " + select +
                       " FROM unnest(" + sources + ") AS V(" + aliases + ")",
                   params);
        // Besides counting the next batch from zero, this makes add() leave out the comma before
        // its first elements.
        rows_ = 0;
    }

private:
    static constexpr int kBatch = 5000;
    Connection& c_;
    const char* table_;
    std::vector<Column> columns_;
    std::vector<Fixed> fixed_;
    // One array body per column, without braces; between calls each holds exactly rows_ elements.
    std::vector<std::string> arrays_;
    int rows_ = 0;
};

// A taxpayer number with valid check digits.
std::string cpf(int64_t seed) {
    // Positions 0 to 8 hold the base number, 9 and 10 the check digits. Seed 1 gives the base
    // 100007919, the weighted sums 102 and 145, the check digits 8 and 9, and so 10000791989.
    // Generator::consumers() does the same arithmetic in SQL and must stay in step.
    int d[11];
    // The offset keeps the base between 100000000 and 999999998, so it has nine digits without
    // padding. 7919 shares no factor with 899999999, so different consumer numbers within the
    // allowed range get different bases.
    int64_t s = 100000000 + (seed * 7919) % 899999999;
    for (int i = 8; i >= 0; --i) {
        d[i] = static_cast<int>(s % 10);
        s /= 10;
    }
    // The first pass weighs nine digits from 10 down to 2; the second weighs ten, including the
    // check digit just found, from 11 down to 2. The last % 10 turns a remainder of 10 into 0.
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += d[i] * (k + 1 - i);
        d[k] = (sum * 10) % 11 % 10;
    }
    std::string out;
    for (int v : d) out += static_cast<char>('0' + v);
    return out;
}

// The accented form goes into the consumer's name, the plain lower-case form into the e-mail
// address.
struct Name {
    const char* shown;
    const char* ascii;
};
// Both engines index these tables by remainders of the consumer number, so adding, removing or
// moving an entry changes the generated rows for both alike. The sizes are taken with std::size
// and need no other edit.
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
// The fee is stored with the district and again as VRACRCOMANDA of each order delivered there. The
// time is text, as its leading zeros have to survive.
struct District {
    const char* code;
    const char* name;
    double fee;
    const char* time;
};
const District kDistricts[] = {
    {"101", "Jardim Paulista", 7.50, "0035"}, {"102", "Cerqueira César", 6.00, "0030"},
    {"103", "Paraíso", 6.50, "0030"},         {"104", "Aclimação", 8.00, "0040"},
    {"105", "Cambuci", 8.50, "0045"},         {"106", "Saúde", 10.00, "0050"},
    {"107", "Mooca", 11.00, "0100"},          {"108", "Perdizes", 12.50, "0105"},
};
// masterData stores code and name; the price appears just in the generated order items.
struct Product {
    const char* code;
    const char* name;
    double price;
};
const Product kProducts[] = {
    {"5001", "Pizza Mussarela", 42.00},   {"5002", "Pizza Frango com Requeijão", 54.90},
    {"5003", "Pizza Napolitana", 48.50},  {"5004", "Lasanha à Bolonhesa", 39.90},
    {"5005", "Esfiha de Carne", 6.90},    {"5006", "Refrigerante 2 litros", 14.00},
    {"5007", "Água Mineral 500ml", 4.00}, {"5008", "Petit Gâteau", 22.00},
};
// Splits kProducts into 0 to 4 for item 001 and 5 to 7 for item 002. A new main dish belongs
// before this index, and the index must then grow with it.
constexpr int kDrinkFirst = 5;  // products from this index on are drinks and desserts

// Rows that other data may share, such as country, districts and products, are skipped when
// present, and the present row keeps its own values. The branch's own rows have no such clause, so
// a duplicate there stops the load.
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
        // Group '05' is the one named as CDGRPRODPDV in the PARAVEND row below; change both
        // together.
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
    // 'CC-SINT' is repeated as CDCCUSCLIE in every generated consumer, by both writers.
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

// SQLite statements that make the synthetic rows from number sequences:
// every column is an expression of the sequence number. Lists are CASE
// expressions rather than joined tables, so the planner cannot put the
// sequence in an inner loop.
class Generator {
public:
    // Turns the lists into SQL literals once: texts quoted, fees and prices as bare numbers. The
    // order of each list is kept, since pick() numbers the values by position.
    explicit Generator(int64_t ordersPerConsumer) : perConsumer_(ordersPerConsumer) {
        for (const Name& n : kFirst) {
            firstShown_.push_back(q(n.shown));
            firstAscii_.push_back(q(n.ascii));
        }
        for (const Name& n : kLast) {
            lastShown_.push_back(q(n.shown));
            lastAscii_.push_back(q(n.ascii));
        }
        for (const char* r : kReferences) references_.push_back(q(r));
        for (const char* st : kStreets) streets_.push_back(q(st));
        for (const District& d : kDistricts) {
            districtCodes_.push_back(q(d.code));
            districtFees_.push_back(money(d.fee));
        }
        for (const Product& pr : kProducts) {
            productCodes_.push_back(q(pr.code));
            productPrices_.push_back(money(pr.price));
        }
    }

    // Rows of consumers :P_LO to :P_HI.
    std::string consumers() const {
        const std::string nf = std::to_string(std::size(kFirst)), nl = std::to_string(std::size(kLast));
        // SQLite divides integers without a fraction, so these indexes equal the ones in
        // writeRowsPostgres. Consumer 25: 25 % 24 = 1 is Bruno, 25 / 24 = 1 is Santos, (25 / 480 +
        // 25) % 20 = 5 is Ferreira. Adding i to the third index makes it move with each consumer
        // rather than once in 480.
        const std::string f = "i % " + nf, l1 = "(i / " + nf + ") % " + nl,
                          l2 = "(i / " + std::to_string(std::size(kFirst) * std::size(kLast)) + " + i) % " + nl;
        // The nested SELECTs build the taxpayer number in steps, because an expression cannot use
        // an alias of its own SELECT list: the inner one makes the base B, the next the first
        // check digit C1 and the sum S2, the outer one adds C1 * 2 and finishes the second digit.
        // A CASE without ELSE gives null, so three consumers in four have no second telephone.
        // Days stop at 28 to be valid in every month.
        return with() + "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, IDSITCONSUMI, "
               "NRTELECONS, NRTELE2CONS, NRCELULARCONS, NRCPFRESPCON, DTNASCCONS, DSEMAILCONS, "
               "CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NRCEPCONS, DSENDECONS, NRENDECONS, "
               "DSCOMPLENDECONS, DSREFERENDECONS, CDTIPOCONS, CDCCUSCLIE, CDIDCONSUMID, "
               "CDEXCONSUMID, CDVENDEDOR, IDVERSALDCON, IDCONSUMIDOR, IDTPVENDACONS, "
               "IDIMPCPFCUPOM, IDCADCONFLIBCON, VRLIMDEBCONS, VRAVIDEBCONS, VRMAXDEBCONS, "
               "VRLIMCREDCONS, VRMAXCREDCONS, VRAVICREDCONS, VRSUBSBASICO) "
               "SELECT " + q(kCliente) + ", " + text("i") + ", " +
               pick(firstShown_, f) + " || ' ' || " + pick(lastShown_, l1) + " || ' ' || " +
               pick(lastShown_, l2) + ", "
               "CASE WHEN i % 50 = 0 THEN '2' ELSE '1' END, "
               "'11' || " + text("20000000 + i") + ", "
               "CASE WHEN i % 4 = 0 THEN '11' || " + text("40000000 + i") + " END, "
               "'119' || " + text("50000000 + i") + ", " +
               text("B") + " || " + text("C1") + " || " + text("((S2 + C1 * 2) * 10) % 11 % 10") + ", " +
               text("1950 + i % 55") + " || '-' || " + pad("1 + i % 12", 2) + " || '-' || " +
               pad("1 + i % 28", 2) + " || ' 00:00:00', " +
               pick(firstAscii_, f) + " || '.' || " + pick(lastAscii_, l1) + " || " + text("i") +
               " || '@exemplo.com.br', '1058', 'SP', '3550', " + address("i") + ", " +
               pick(references_, "i % " + std::to_string(std::size(kReferences))) +
               ", '01', 'CC-SINT', " + text("i") + ", 'EXT' || " + text("i") + ", " +
               pad("1 + i % 40", 4) + ", 'N', 'F', '1', "
               "CASE WHEN i % 2 = 1 THEN 'S' ELSE 'N' END, 'S', 500, 0, 150, 1000, 300, 0, 0 "
               "FROM (SELECT i, B, ((" + cpfSum(10) + ") * 10) % 11 % 10 AS C1, (" + cpfSum(11) +
               ") AS S2 FROM (SELECT i, 100000000 + (i * 7919) % 899999999 AS B FROM SEQ) X) Y";
    }

    // Order heads, tabs, items and item counters of consumers :P_LO to :P_HI;
    // order n of consumer i is (i - 1) * perConsumer + k + 1.
    std::string heads() const {
        // The order number depends just on i and k, so the statements of all rounds number the
        // orders without gaps and without carrying a counter: with 3 orders each, consumer 2 has
        // orders 4, 5 and 6.
        return with() + "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDOPERADOR, "
               "CDCLIENTE, CDCONSUMIDOR, NRPESMESAVEN) SELECT " + q(F) + ", " + pad("n", 10) +
               ", '01', " + opened() + ", 'ATENDENTE01', " + q(kCliente) + ", " + text("i") + ", 1 " +
               fromOrders();
    }
    std::string tabs() const {
        // The tab has the same number as its order head. The fee is picked by the same remainder
        // of i that address() uses for the district, so the two agree. The four origins must stay
        // in the order of the origins array in writeRowsPostgres.
        return with() + "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, "
               "IDSTCOMANDA, VRACRCOMANDA, VRDESCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, "
               "NRCEPCONSCOMAND, DSENDECONSCOMAN, NRENDECONSCOMAN, DSCOMPLENDCOCOM, IDORGCMDVENDA, "
               "IDRETBALLOJA, IDORIGEMPEDQOR, IDIMPCUPEXP, IDSINCAGENDA) SELECT " + q(F) + ", " +
               pad("n", 10) + ", " + pad("n", 10) + ", '01', 'DLV_' || " + pad("n", 10) + ", "
               "CASE WHEN n % 10 = 0 THEN '3' ELSE '5' END, " +
               pick(districtFees_, "i % " + std::to_string(std::size(kDistricts))) +
               ", 0, '1058', 'SP', '3550', " + address("i") + ", " +
               pick({q("DLV_QOR"), q("DLV_IFO"), q("DLV_APP"), q("DLV_SIT")}, "n % 4") +
               ", 'N', 'S', '0', 'S' " + fromOrders();
    }
    // Called twice, for item 001 with a main dish and for item 002 with a drink or dessert. Order
    // 7: 7 % 5 = 2 gives two of product 5003 (1 + 7 % 3), and 5 + 7 % 3 = 6 gives one of product
    // 5007. In every 17th order the second item has status '6'.
    std::string items(bool main) const {
        const std::string k = main ? "n % " + std::to_string(kDrinkFirst)
                                   : std::to_string(kDrinkFirst) + " + n % " +
                                         std::to_string(std::size(kProducts) - kDrinkFirst);
        return with() + "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA, "
               "CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, "
               "IDSTPRCOMVEN, IDORIGEMVENDA) SELECT " + q(F) + ", " + pad("n", 10) + ", " + pad("n", 10) +
               (main ? ", '001'" : ", '002'") + ", '01', " + pick(productCodes_, k) + ", " +
               (main ? "1 + n % 3" : "1") + ", " + pick(productPrices_, k) + ", 0, 0, 0, " +
               (main ? "'3'" : "CASE WHEN n % 17 = 0 THEN '6' ELSE '3' END") + ", 'DLV' " + fromOrders();
    }
    std::string itemCounters() const {
        // The 2 matches the two items written per order, '001' and '002'; a third item would need
        // this value raised here and in writeRowsPostgres.
        return with() + "INSERT INTO PROXIMOCODIGO (NMCONTADOR, CDFILIAL, CDCHAVE, NRULTCODIGO) SELECT " +
               q(host::TdtmQorProxCodigo::kItemComanda) + ", " + q(F) + ", " + pad("n", 10) + ", 2 " +
               fromOrders();
    }

private:
    static std::string text(const std::string& e) { return "CAST(" + e + " AS TEXT)"; }
    // Zero-padded to `width` digits.
    static std::string pad(const std::string& e, int width) {
        // Adds a 1 followed by zeros and cuts that 1 off again: 10000 + 7 is 10007, which leaves
        // 0007. The expression is appended without brackets, so it may hold nothing that binds
        // more loosely than +, and its value must be from 0 to below 10 to the power of width.
        return "substr(" + text("1" + std::string(width, '0') + " + " + e) + ", 2)";
    }
    // There is no ELSE, so an index outside the list gives null. Callers therefore take the
    // remainder by the size of the very list they pass. The values must be finished SQL literals.
    static std::string pick(const std::vector<std::string>& values, const std::string& index) {
        std::string s = "CASE " + index;
        for (size_t k = 0; k < values.size(); ++k)
            s += " WHEN " + std::to_string(k) + " THEN " + values[k];
        return s + " END";
    }
    // Weighted digit sum of the nine digits of B (weights from firstWeight down).
    static std::string cpfSum(int firstWeight) {
        // Gives (B / 100000000) % 10 * 10 + (B / 10000000) % 10 * 9 and so on. % and * bind
        // equally and run from left to right, so each digit is cut out before it is weighed. A
        // start of 10 ends at 2, a start of 11 at 3, leaving 2 for the first check digit.
        std::string s;
        long long p = 100000000;
        for (int k = 0; k < 9; ++k, p /= 10)
            s += (k ? " + " : "") + std::string("(B / ") + std::to_string(p) + ") % 10 * " +
                 std::to_string(firstWeight - k);
        return s;
    }
    // Yields five columns in a fixed order: district, postal code, street, number, complement.
    // consumers() and tabs() list their columns to match, and both pass the consumer number, so an
    // order goes to its consumer's address. Consumer 1 gives 102, 01301-001, Avenida Paulista, 47,
    // Apto 12.
    std::string address(const std::string& i) const {
        return pick(districtCodes_, i + " % " + std::to_string(std::size(kDistricts))) + ", " +
               pad("1300 + " + i + " % 8000", 5) + " || '-' || " + pad(i + " % 1000", 3) + ", " +
               pick(streets_, i + " % " + std::to_string(std::size(kStreets))) + ", " +
               text("10 + (" + i + " * 37) % 2990") + ", CASE WHEN " + i +
               " % 3 = 0 THEN 'Casa' ELSE 'Apto ' || " + text("11 + " + i + " % 180") + " END";
    }
    static std::string opened() {
        // Days run from 1 to 730, so no order is dated today or later; minutes run from 660 to
        // 1319, that is 11:00 to 21:59. Order 1 was opened 620 days ago at 11:13.
        const std::string days = "(1 + (n * 7919) % 730)", minutes = "(660 + (n * 13) % 660)";
        return "datetime(:P_TODAY, '-' || " + days + " || ' days', '+' || " + minutes + " || ' minutes')";
    }
    std::string fromOrders() const {
        // SQLite keeps the written table order for CROSS JOIN, so SEQ stays the outer loop and
        // each consumer's orders come together. W offers i and n to the columns built above.
        return "FROM (SELECT i, (i - 1) * " + std::to_string(perConsumer_) +
               " + k + 1 AS n FROM SEQ CROSS JOIN KS) W";
    }
    // The consumer numbers :P_LO to :P_HI and the order numbers of a consumer.
    std::string with() const {
        // Each sequence yields its first row before any limit is tested. Hence :P_LO must not
        // exceed :P_HI, and the order statements must not run with 0 orders per consumer, as KS
        // would still give k = 0.
        return "WITH RECURSIVE SEQ(i) AS (SELECT CAST(:P_LO AS INTEGER) UNION ALL SELECT i + 1 FROM SEQ "
               "WHERE i < :P_HI), KS(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM KS WHERE k < " +
               std::to_string(perConsumer_ - 1) + ") ";
    }

    int64_t perConsumer_;
    std::vector<std::string> firstShown_, firstAscii_, lastShown_, lastAscii_, references_, streets_,
        districtCodes_, districtFees_, productCodes_, productPrices_;
};

int64_t count(Connection& c, const char* table) {
    auto rs = c.query(std::string("SELECT COUNT(*) FROM ") + table);
    return rs.rows.empty() ? 0 : rs.rows[0][0].asInteger();
}

// SQLite: the database makes the rows (see Generator), 50,000 consumers and
// their orders per round of statements.
void writeRowsSqlite(Connection& connection, int64_t consumers, int64_t ordersPerConsumer,
                     const Progress& progress) {
    // The texts are built once for the whole load; from round to round just the bounds in the
    // parameters change.
    const Generator gen(ordersPerConsumer);
    const std::string consumerRows = gen.consumers();
    std::vector<std::string> orderRows;
    // With no orders wanted the list stays empty, because the statements themselves would make one
    // order per consumer.
    if (ordersPerConsumer > 0)
        orderRows = {gen.heads(), gen.tabs(), gen.items(true), gen.items(false), gen.itemCounters()};
    std::vector<platform::db::Parameter> params(3);
    params[0].name = "P_LO";
    params[1].name = "P_HI";
    params[2].name = "P_TODAY";
    // Read once, so that a load running past midnight still dates all its orders from the same
    // day.
    params[2].setAsString(DateTime::now().date().toIso());
    const int64_t chunk = 50'000;
    for (int64_t lo = 1; lo <= consumers; lo += chunk) {
        // Both bounds are inclusive. 120,000 consumers run as 1 to 50,000, 50,001 to 100,000 and
        // 100,001 to 120,000.
        const int64_t hi = std::min(consumers, lo + chunk - 1);
        params[0].setAsInteger(lo);
        params[1].setAsInteger(hi);
        connection.execute(consumerRows, params);
        for (const std::string& st : orderRows) connection.execute(st, params);
        if (progress) progress("consumers", hi, consumers);
    }
}

// PostgreSQL: rows made here and sent in array batches (see Bulk).
void writeRowsPostgres(Connection& connection, int64_t consumers, int64_t ordersPerConsumer,
                       const Progress& progress) {
    const Kind T = Kind::Text, N = Kind::Number, D = Kind::Time;
    const std::string filial = q(F);
    // The order of the row columns is the order of values in cons.add() below. CDCONSUMIDOR must
    // stay first, since two fixed columns derive from column1.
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
    // column1 is the order number, from which the tab number and DSCOMANDA are made, so
    // NRVENDAREST must stay first here and in items.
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
    Bulk counters(connection, "PROXIMOCODIGO", {{"CDCHAVE", T}},
                  {{"NMCONTADOR", q(host::TdtmQorProxCodigo::kItemComanda)}, {"CDFILIAL", filial},
                   {"NRULTCODIGO", "2"}});

    const DateTime today = DateTime::now().date();
    const char* origins[] = {"DLV_QOR", "DLV_IFO", "DLV_APP", "DLV_SIT"};
    const int64_t total = consumers;
    // Reports progress about a hundred times, but no more often than every 1000 consumers:
    // 2,000,000 give a step of 20,000, while 5,000 give 1,000.
    const int64_t step = std::max<int64_t>(total / 100, 1000);
    // Runs on across consumers and so takes the same values as n in Generator::fromOrders().
    int64_t order = 0;
    const size_t nFirst = std::size(kFirst), nLast = std::size(kLast);

    for (int64_t i = 1; i <= consumers; ++i) {
        // From here on each formula has its twin in Generator. Change one and the engines no
        // longer hold the same data.
        const Name& first = kFirst[i % nFirst];
        const Name& last = kLast[(i / nFirst) % nLast];
        const Name& last2 = kLast[(i / (nFirst * nLast) + i) % nLast];
        const District& d = kDistricts[i % std::size(kDistricts)];
        const std::string code = std::to_string(i);
        const std::string street = kStreets[i % std::size(kStreets)];
        const std::string number = std::to_string(10 + (i * 37) % 2990);
        const std::string complement = i % 3 ? "Apto " + std::to_string(11 + i % 180) : "Casa";
        const std::string cep = pad(1300 + i % 8000, 5) + "-" + pad(i % 1000, 3);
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
            ++order;
            const std::string nr = pad(order, 10);
            // Starts from midnight, goes back 1 to 730 days and adds 660 to 1319 minutes, as
            // Generator::opened() does.
            const DateTime opened = today.addDays(-(1 + (order * 7919) % 730))
                                        .addMSecs((11 * 60 + (order * 13) % 660) * 60000LL);
            heads.add({nr, opened.toIso(), code});
            tabs.add({nr, order % 10 ? "5" : "3", money(d.fee), d.code, cep, street, number,
                      complement, origins[order % 4]});
            const Product& main = kProducts[order % kDrinkFirst];
            const Product& side = kProducts[kDrinkFirst + order % (std::size(kProducts) - kDrinkFirst)];
            items.add({nr, "001", main.code, std::to_string(1 + order % 3), money(main.price), "3"});
            items.add({nr, "002", side.code, "1", money(side.price), order % 17 ? "3" : "6"});
            counters.add({nr});
        }
        // The second condition reports the end even when the total is no multiple of the step.
        if (progress && (i % step == 0 || i == consumers)) progress("consumers", i, total);
    }
    // The buffers fill at different rates, items twice as fast as heads, so the rows of one order
    // may travel in separate statements. The set is complete once all five have been flushed,
    // which must happen before the caller commits.
    cons.flush();
    heads.flush();
    tabs.flush();
    items.flush();
    counters.flush();
}

}  // namespace

SynthResult synth(Connection& connection, int64_t consumers, int64_t ordersPerConsumer,
                  const Progress& progress) {
    // Both limits are checked before the connection is used, so a bad argument leaves the database
    // as it was.
    if (consumers < 1 || consumers > kMaxConsumers)
        throw EDatabaseError("the number of consumers must be between 1 and " +
                             std::to_string(kMaxConsumers));
    if (ordersPerConsumer < 0 || ordersPerConsumer > 1000)
        throw EDatabaseError("the number of orders per consumer must be between 0 and 1000");
    const Engine engine = connection.engine();
    SynthResult result;

    // FILIAL can be queried only where tables exist, hence the look at the schema first. An
    // existing synthetic branch is refused before anything is written.
    const bool hadSchema = !existingTables(connection).empty();
    if (hadSchema) {
        auto there = connection.query("SELECT CDFILIAL FROM FILIAL WHERE CDFILIAL = '" +
                                      std::string(F) + "'");
        if (!there.rows.empty())
            throw EDatabaseError(std::string("the synthetic branch ") + F +
                                 " is in the database already");
    }
    if (engine == Engine::SQLite) {
        // A negative cache size counts in KiB. Both settings come before the transaction, as
        // SQLite can refuse to change the temporary store inside one, and they stay in force on
        // this connection afterwards.
        connection.execute("PRAGMA cache_size = -131072");  // 128 MiB for the index builds
        connection.execute("PRAGMA temp_store = MEMORY");
    }

    platform::db::Transaction tx(connection);
    // SET LOCAL lasts until the transaction ends, so it has to follow its start. The commit then
    // does not wait for the log to reach the disk: a server crash just afterwards may lose the
    // load, but not leave half of it.
    if (engine == Engine::PostgreSQL) connection.execute("SET LOCAL synchronous_commit TO OFF");
    if (!hadSchema) createTables(connection, false);
    // On an empty database the indexes are cheaper built once over all rows.
    result.indexesRebuilt = count(connection, "CONSUMIDOR") == 0 && count(connection, "VENDAREST") == 0;
    // Both tables must be empty for this. With rows already present the indexes stay and are
    // maintained during the load.
    if (result.indexesRebuilt) dropIndexes(connection);
    masterData(connection);

    if (engine == Engine::PostgreSQL) writeRowsPostgres(connection, consumers, ordersPerConsumer, progress);
    else writeRowsSqlite(connection, consumers, ordersPerConsumer, progress);
    const int64_t order = consumers * ordersPerConsumer;
    using host::TdtmQorProxCodigo;
    // Both counters get the same number because each order has one VENDAREST and one COMANDAVEN
    // row, numbered alike from 1 to the total.
    TdtmQorProxCodigo::AjustaContador(connection, TdtmQorProxCodigo::kVendaRest, F, "", order);
    TdtmQorProxCodigo::AjustaContador(connection, TdtmQorProxCodigo::kComandaVen, F, "", order);

    if (progress) progress("indexes", 0, 1);
    createIndexes(connection);
    // Fresh statistics for the planner, taken after the rows and indexes are in place; inside the
    // transaction ANALYZE sees the rows just written.
    if (engine == Engine::PostgreSQL)
        connection.execute("ANALYZE CONSUMIDOR; ANALYZE VENDAREST; ANALYZE COMANDAVEN; "
                           "ANALYZE ITCOMANDAVEN; ANALYZE PROXIMOCODIGO");
    if (progress) progress("indexes", 1, 1);
    // Everything since the start of tx becomes permanent here, so the last progress report comes
    // before the data is committed.
    tx.commit();
    result.consumers = consumers;
    result.orders = order;
    // Computed, not counted: it relies on the two items that both writers give each order.
    result.items = order * 2;
    return result;
}

}  // namespace schema
