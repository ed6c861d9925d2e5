// A large synthetic branch for benchmarks and load tests. Rows go in as
// multi-row INSERTs of literal values inside one transaction: the values are
// generated here (no outside input reaches the text), quoted as SQL literals,
// and each statement carries a thousand rows, so the per-statement cost of
// the client layer is paid once per thousand rows on both engines.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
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

constexpr const char* F = kSynthFilial;
constexpr const char* kCliente = "9000";
constexpr int64_t kMaxConsumers = 10'000'000;  // keeps the telephone ranges apart
static const int kBatchRows = std::getenv("DESK_SYNTH_BATCH") ? std::atoi(std::getenv("DESK_SYNTH_BATCH")) : 1000;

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

std::string ts(const DateTime& d) { return q(d.toIso()); }

std::string pad(int64_t n, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(n));
    return buf;
}

// Collects value tuples and sends them as one INSERT per batch.
class Bulk {
public:
    Bulk(Connection& c, std::string head) : c_(c), head_(std::move(head)) {}
    void add(const std::string& tuple) {
        buf_ += rows_ ? ",(" : "(";
        buf_ += tuple;
        buf_ += ')';
        if (++rows_ == kBatchRows) flush();
    }
    void flush() {
        if (!rows_) return;
        c_.execute(head_ + buf_);
        buf_.clear();
        rows_ = 0;
    }

private:
    Connection& c_;
    std::string head_;
    std::string buf_;
    int rows_ = 0;
};

// A taxpayer number with valid check digits.
std::string cpf(int64_t seed) {
    int d[11];
    int64_t s = 100000000 + (seed * 7919) % 899999999;
    for (int i = 8; i >= 0; --i) {
        d[i] = static_cast<int>(s % 10);
        s /= 10;
    }
    for (int k = 9; k <= 10; ++k) {
        int sum = 0;
        for (int i = 0; i < k; ++i) sum += d[i] * (k + 1 - i);
        d[k] = (sum * 10) % 11 % 10;
    }
    std::string out;
    for (int v : d) out += static_cast<char>('0' + v);
    return out;
}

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
const Product kProducts[] = {
    {"5001", "Pizza Mussarela", 42.00},   {"5002", "Pizza Frango com Catupiry", 54.90},
    {"5003", "Pizza Napolitana", 48.50},  {"5004", "Lasanha à Bolonhesa", 39.90},
    {"5005", "Esfiha de Carne", 6.90},    {"5006", "Refrigerante 2 litros", 14.00},
    {"5007", "Água Mineral 500ml", 4.00}, {"5008", "Petit Gâteau", 22.00},
};
constexpr int kDrinkFirst = 5;  // products from this index on are drinks and desserts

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

SynthResult synth(Connection& connection, int64_t consumers, int64_t ordersPerConsumer,
                  const Progress& progress) {
    if (consumers < 1 || consumers > kMaxConsumers)
        throw EDatabaseError("the number of consumers must be between 1 and " +
                             std::to_string(kMaxConsumers));
    if (ordersPerConsumer < 0 || ordersPerConsumer > 1000)
        throw EDatabaseError("the number of orders per consumer must be between 0 and 1000");
    const Engine engine = connection.engine();
    SynthResult result;

    const bool hadSchema = !existingTables(connection).empty();
    if (hadSchema) {
        auto there = connection.query("SELECT CDFILIAL FROM FILIAL WHERE CDFILIAL = '" +
                                      std::string(F) + "'");
        if (!there.rows.empty())
            throw EDatabaseError(std::string("the synthetic branch ") + F +
                                 " is in the database already");
    }
    if (engine == Engine::SQLite) {
        connection.execute("PRAGMA cache_size = -131072");  // 128 MiB for the index builds
        connection.execute("PRAGMA temp_store = MEMORY");
    }

    Transaction tx(connection);
    if (engine == Engine::PostgreSQL) connection.execute("SET LOCAL synchronous_commit TO OFF");
    if (!hadSchema) createTables(connection, false);
    // On an empty database the indexes are cheaper built once over all rows.
    result.indexesRebuilt = count(connection, "CONSUMIDOR") == 0 && count(connection, "VENDAREST") == 0;
    if (result.indexesRebuilt) dropIndexes(connection);
    masterData(connection);

    Bulk cons(connection,
              "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, IDSITCONSUMI, "
              "NRTELECONS, NRTELE2CONS, NRCELULARCONS, NRCPFRESPCON, DTNASCCONS, DSEMAILCONS, "
              "CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NRCEPCONS, DSENDECONS, NRENDECONS, "
              "DSCOMPLENDECONS, DSREFERENDECONS, CDTIPOCONS, CDCCUSCLIE, CDIDCONSUMID, "
              "CDEXCONSUMID, CDVENDEDOR, IDVERSALDCON, IDCONSUMIDOR, IDTPVENDACONS, "
              "IDIMPCPFCUPOM, IDCADCONFLIBCON, VRLIMDEBCONS, VRAVIDEBCONS, VRMAXDEBCONS, "
              "VRLIMCREDCONS, VRMAXCREDCONS, VRAVICREDCONS, VRSUBSBASICO) VALUES ");
    Bulk heads(connection,
               "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDLOJA, DTHRABERMESA, CDOPERADOR, "
               "CDCLIENTE, CDCONSUMIDOR, NRPESMESAVEN) VALUES ");
    Bulk tabs(connection,
              "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, CDLOJA, DSCOMANDA, "
              "IDSTCOMANDA, VRACRCOMANDA, VRDESCOMANDA, CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, "
              "NRCEPCONSCOMAND, DSENDECONSCOMAN, NRENDECONSCOMAN, DSCOMPLENDCOCOM, "
              "IDORGCMDVENDA, IDRETBALLOJA, IDORIGEMPEDQOR, IDIMPCUPEXP, IDSINCAGENDA) VALUES ");
    Bulk items(connection,
               "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA, "
               "CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRPRECCLCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, "
               "IDSTPRCOMVEN, IDORIGEMVENDA) VALUES ");
    Bulk counters(connection,
                  "INSERT INTO PROXIMOCODIGO (NMCONTADOR, CDFILIAL, CDCHAVE, NRULTCODIGO) VALUES ");

    const DateTime today = DateTime::now().date();
    const std::string f = q(F);
    const std::string itemCounter = q(host::TdtmQorProxCodigo::kItemComanda);
    const char* origins[] = {"DLV_QOR", "DLV_IFO", "DLV_APP", "DLV_SIT"};
    const int64_t total = consumers;
    const int64_t step = std::max<int64_t>(total / 100, kBatchRows);
    int64_t order = 0;
    const size_t nFirst = std::size(kFirst), nLast = std::size(kLast);

    for (int64_t i = 1; i <= consumers; ++i) {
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
        std::string t;
        t.reserve(600);
        t += q(kCliente) + "," + q(code) + "," +
             q(std::string(first.shown) + " " + last.shown + " " + last2.shown) + ",";
        t += i % 50 == 0 ? "'2'," : "'1',";
        t += q("11" + std::to_string(20'000'000 + i)) + ",";
        t += (i % 4 == 0 ? q("11" + std::to_string(40'000'000 + i)) : std::string("NULL")) + ",";
        t += q("119" + std::to_string(50'000'000 + i)) + ",";
        t += q(cpf(i)) + "," + ts(birth) + ",";
        t += q(std::string(first.ascii) + "." + last.ascii + code + "@exemplo.com.br") + ",";
        t += "'1058','SP','3550'," + q(d.code) + "," + q(cep) + "," + q(street) + "," + q(number) +
             "," + q(complement) + "," + q(kReferences[i % std::size(kReferences)]) + ",";
        t += "'01','CC-SINT'," + q(code) + "," + q("EXT" + code) + "," + q(pad(1 + i % 40, 4)) + ",";
        t += "'N','F','1'," + std::string(i % 2 ? "'S'" : "'N'") + ",'S',";
        t += money(500) + ",0.00," + money(150) + "," + money(1000) + "," + money(300) + ",0.00,0.00";
        cons.add(t);

        for (int64_t k = 0; k < ordersPerConsumer; ++k) {
            ++order;
            const std::string nr = q(pad(order, 10));
            const DateTime opened = today.addDays(-(1 + (order * 7919) % 730))
                                        .addMSecs((11 * 60 + (order * 13) % 660) * 60000LL);
            heads.add(f + "," + nr + ",'01'," + ts(opened) + ",'ATENDENTE01'," + q(kCliente) + "," +
                      q(code) + ",1");
            tabs.add(f + "," + nr + "," + nr + ",'01'," + q("DLV_" + pad(order, 10)) + "," +
                     (order % 10 ? "'5'" : "'3'") + "," + money(d.fee) + ",0.00,'1058','SP','3550'," +
                     q(d.code) + "," + q(cep) + "," + q(street) + "," + q(number) + "," +
                     q(complement) + "," + q(origins[order % 4]) + ",'N','S','0','S'");
            const Product& main = kProducts[order % kDrinkFirst];
            const Product& side = kProducts[kDrinkFirst + order % (std::size(kProducts) - kDrinkFirst)];
            items.add(f + "," + nr + "," + nr + ",'001','01'," + q(main.code) + "," +
                      std::to_string(1 + order % 3) + "," + money(main.price) +
                      ",0.00,0.00,0.00,'3','DLV'");
            items.add(f + "," + nr + "," + nr + ",'002','01'," + q(side.code) + ",1," +
                      money(side.price) + ",0.00,0.00,0.00," + (order % 17 ? "'3'" : "'6'") + ",'DLV'");
            counters.add(itemCounter + "," + f + "," + nr + ",2");
        }
        if (progress && (i % step == 0 || i == consumers)) progress("consumers", i, total);
    }
    cons.flush();
    heads.flush();
    tabs.flush();
    items.flush();
    counters.flush();
    using host::TdtmQorProxCodigo;
    TdtmQorProxCodigo::AjustaContador(connection, TdtmQorProxCodigo::kVendaRest, F, "", order);
    TdtmQorProxCodigo::AjustaContador(connection, TdtmQorProxCodigo::kComandaVen, F, "", order);

    if (progress) progress("indexes", 0, 1);
    createIndexes(connection);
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
