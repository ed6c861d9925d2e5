// The demo branch: what a new user sees on the embedded database, and the
// fixture data of many tests. docs/demo-data.md lists the telephones and what
// each shows; keep the two in step.
#include <algorithm>

#include "host/proxcodigo.h"
#include "menu_embedded.h"
#include "rows.h"
#include "schema/demo.h"

namespace schema {

using platform::DateTime;
using platform::Variant;
using platform::db::Connection;
using platform::db::EDatabaseError;

namespace {

// Writes a small, fixed branch with places, clients, consumers, products, payment types and
// orders, as literal rows passed to insertRow. loadDemo runs the helpers in one transaction and in
// an order that matters: each uses codes written by those before it, and orders() even reads a
// consumer back. The tables are tied together only by these codes, so a changed code has to be
// followed through the helpers. Dates are counted from one reading of the clock, and the numbering
// counters are moved to the last number written by hand.
const Variant kNull = Variant::null();

constexpr const char* F = kDemoFilial;
constexpr const char* kPais = "1058";
constexpr const char* kSaoPaulo = "3550";
constexpr const char* kCampinas = "3509";
constexpr const char* kClientePadrao = "1001";
constexpr const char* kClienteCondominio = "1002";
// The one client linked to the branch with IDPERMVENDAQOR "N"; see branch().
constexpr const char* kClienteClube = "1003";

// Rounds down to a full second, also before the epoch, where % gives a negative remainder. 2750 ms
// becomes 2000; for -1500 the remainder is first turned from -500 into 500, and the result is
// -2000.
DateTime wholeSeconds(const DateTime& d) {
    return DateTime::fromMSecs(d.toMSecs() - ((d.toMSecs() % 1000) + 1000) % 1000);
}

// Goes from country to state, city and district, so that each row follows the ones whose codes it
// carries.
void places(Connection& c) {
    insertRow(c, "PAIS", {{"CDPAIS", kPais}, {"NMPAIS", "Brasil"}});
    insertRow(c, "ESTADO", {{"CDPAIS", kPais}, {"SGESTADO", "SP"}, {"NMESTADO", "São Paulo"}});
    insertRow(c, "ESTADO", {{"CDPAIS", kPais}, {"SGESTADO", "RJ"}, {"NMESTADO", "Rio de Janeiro"}});
    insertRow(c, "MUNICIPIO", {{"CDPAIS", kPais}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", kSaoPaulo},
                               {"NMMUNICIPIO", "São Paulo"}});
    insertRow(c, "MUNICIPIO", {{"CDPAIS", kPais}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", kCampinas},
                               {"NMMUNICIPIO", "Campinas"}});
    struct District {
        const char* city;
        const char* code;
        const char* name;
        // orders() repeats these fees by hand as the taxa of its deliveries, for example 9.90 for
        // district 004, so a change here has to be made there too.
        double fee;
        const char* time;
    };
    // District codes count within a city: "001" stands once under each of the two cities. A lookup
    // therefore needs the city code as well.
    const District districts[] = {
        {kSaoPaulo, "001", "Bela Vista", 5.00, "0030"},
        {kSaoPaulo, "002", "Consolação", 6.50, "0040"},
        {kSaoPaulo, "003", "Liberdade", 7.00, "0045"},
        {kSaoPaulo, "004", "Vila Mariana", 9.90, "0100"},
        {kSaoPaulo, "005", "Pinheiros", 12.00, "0115"},
        {kCampinas, "001", "Cambuí", 25.00, "0130"},
        {kSaoPaulo, "006", "Santa Cecília", 8.00, "0050"},
        {kSaoPaulo, "007", "Jardim Paulista e Cerqueira César", 11.50, "0110"},
    };
    // The state is fixed to SP, so a district in another state would need a field of its own.
    for (const District& d : districts)
        insertRow(c, "BAIRRO", {{"CDPAIS", kPais}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", d.city},
                                {"CDBAIRRO", d.code}, {"NMBAIRRO", d.name}, {"VRTXENTREGA", d.fee},
                                {"QTHORAENTREGA", d.time}});
}

// Writes the branch, its two shops and their tills, then the clients and their links to the
// branch. Till 001 belongs to shop 01, tills 002 and 003 to shop 02. orders() books its sale and
// the credit purchase on till 002 and the later debit on till 001, so these codes must stay.
void branch(Connection& c) {
    insertRow(c, "FILIAL", {{"CDFILIAL", F}, {"NMFILIAL", "Cantina Bom Sabor - Centro"}});
    insertRow(c, "ENDEFILI", {{"CDFILIAL", F}, {"CDPAIS", kPais}, {"SGESTADO", "SP"},
                              {"CDMUNICIPIO", kSaoPaulo}, {"NRCEPFILI", "01327-000"},
                              {"DSENDEFILI", "Rua Treze de Maio, 850"}, {"NMBAIRFILI", "Bela Vista"}});
    insertRow(c, "LOJA", {{"CDFILIAL", F}, {"CDLOJA", "01"}, {"NMLOJA", "Salão Centro"},
                          {"IDALTORIGPEDDLV", "S"}});
    insertRow(c, "LOJA", {{"CDFILIAL", F}, {"CDLOJA", "02"}, {"NMLOJA", "Delivery Centro"},
                          {"IDALTORIGPEDDLV", "N"}});
    insertRow(c, "CAIXA", {{"CDFILIAL", F}, {"CDCAIXA", "001"}, {"CDLOJA", "01"},
                           {"NMCAIXA", "Caixa Salão"}, {"IDIMPAUTCUPQOR", "N"}});
    insertRow(c, "CAIXA", {{"CDFILIAL", F}, {"CDCAIXA", "002"}, {"CDLOJA", "02"},
                           {"NMCAIXA", "Caixa Delivery 1"}, {"IDIMPAUTCUPQOR", "S"}});
    insertRow(c, "CAIXA", {{"CDFILIAL", F}, {"CDCAIXA", "003"}, {"CDLOJA", "02"},
                           {"NMCAIXA", "Caixa Delivery 2"}, {"IDIMPAUTCUPQOR", "N"}});
    insertRow(c, "PARAVEND", {{"CDFILIAL", F}, {"CDCLIENTE", kClientePadrao}, {"IDORIGVENDA", "QOR"},
                              {"CDTABEPREC", "0001"}, {"IDALTPRECO", "N"}, {"CDGRPRODPDV", "01"},
                              {"IDUTSUBTCONS", "N"}, {"CDCCUSCLIE", "CC-CENTRO"},
                              {"IDUTCONFCADCONS", "S"}});
    // orders() books the prepaid movements on family CRD. REF gets no movement from this code.
    insertRow(c, "FAMSALDOFILI", {{"CDFILIAL", F}, {"CDFAMILISALD", "CRD"}, {"NMFAMILISALD", "Crédito pré-pago"}});
    insertRow(c, "FAMSALDOFILI", {{"CDFILIAL", F}, {"CDFAMILISALD", "REF"}, {"NMFAMILISALD", "Vale refeição da empresa"}});

    insertRow(c, "CLIENTE", {{"CDCLIENTE", kClientePadrao}, {"NMFANTCLIE", "Cantina Bom Sabor Consumidores"}});
    insertRow(c, "CLIENTE", {{"CDCLIENTE", kClienteCondominio}, {"NMFANTCLIE", "Condomínio Jardim das Acácias"}});
    insertRow(c, "CLIENTE", {{"CDCLIENTE", kClienteClube}, {"NMFANTCLIE", "Clube Recreativo Ipê Amarelo"}});
    // The three links differ on purpose in their flags: one client is marked IDCLIENPRIN "S", and
    // one of the other two may not have IDPERMVENDAQOR "S". Making them alike would remove cases
    // the data can show.
    insertRow(c, "CLIENFILIAL", {{"CDCLIENTE", kClientePadrao}, {"CDFILIAL", F}, {"IDCLIENPRIN", "S"}, {"IDPERMVENDAQOR", "S"}});
    insertRow(c, "CLIENFILIAL", {{"CDCLIENTE", kClienteCondominio}, {"CDFILIAL", F}, {"IDCLIENPRIN", "N"}, {"IDPERMVENDAQOR", "S"}});
    insertRow(c, "CLIENFILIAL", {{"CDCLIENTE", kClienteClube}, {"CDFILIAL", F}, {"IDCLIENPRIN", "N"}, {"IDPERMVENDAQOR", "N"}});
    // The codes "01" and "02" are the tipo values used in the list of consumers(). Only the second
    // type has IDUTSUBTCCLI "S" and a value other than zero.
    insertRow(c, "TIPOCONSCLI", {{"CDCLIENTE", kClientePadrao}, {"CDTIPOCONS", "01"}, {"NMTIPOCONS", "Pessoa física"},
                                 {"IDUTSUBTCCLI", "N"}, {"VRPESUBTCCLI", 0.0}});
    insertRow(c, "TIPOCONSCLI", {{"CDCLIENTE", kClienteCondominio}, {"CDTIPOCONS", "02"}, {"NMTIPOCONS", "Morador"},
                                 {"IDUTSUBTCCLI", "S"}, {"VRPESUBTCCLI", 15.0}});
}

// One row of CONSUMIDOR in literal form. The telephones, cpf, email, complemento and referencia
// may be nullptr and are then stored as null; the other strings go into the row without that check
// and must be set. A codigo counts within its client, so "1" occurs under three clients.
struct Consumer {
    const char* cliente;
    const char* codigo;
    const char* nome;
    const char* situacao;
    const char* tel;
    const char* tel2;
    const char* celular;
    const char* cpf;
    DateTime nascimento;
    // When true, nascimento is ignored and null is stored. The list then passes an empty
    // DateTime() as a filler.
    bool semNascimento;
    const char* email;
    const char* cidade;
    const char* bairro;
    const char* cep;
    const char* rua;
    const char* numero;
    const char* complemento;
    const char* referencia;
    const char* tipo;
};

// Keeps a null pointer away from the Variant constructor, which would otherwise receive it as a C
// string.
Variant opt(const char* s) { return s ? Variant(s) : kNull; }

// Writes one consumer. What the struct does not hold is the same for all, such as the credit and
// debit limits. Two columns are derived: CDIDCONSUMID repeats the codigo, and IDIMPCPFCUPOM is "S"
// exactly when there is a cpf.
void consumer(Connection& c, const Consumer& k) {
    insertRow(c, "CONSUMIDOR",
              {{"CDCLIENTE", k.cliente}, {"CDCONSUMIDOR", k.codigo}, {"NMCONSUMIDOR", k.nome},
               {"IDSITCONSUMI", k.situacao}, {"NRTELECONS", opt(k.tel)}, {"NRTELE2CONS", opt(k.tel2)},
               {"NRCELULARCONS", opt(k.celular)}, {"NRCPFRESPCON", opt(k.cpf)},
               {"DTNASCCONS", k.semNascimento ? kNull : Variant(k.nascimento)},
               {"DSEMAILCONS", opt(k.email)}, {"CDPAIS", kPais}, {"SGESTADO", "SP"},
               {"CDMUNICIPIO", k.cidade}, {"CDBAIRRO", k.bairro}, {"NRCEPCONS", k.cep},
               {"DSENDECONS", k.rua}, {"NRENDECONS", k.numero}, {"DSCOMPLENDECONS", opt(k.complemento)},
               {"DSREFERENDECONS", opt(k.referencia)}, {"CDTIPOCONS", k.tipo},
               {"CDCCUSCLIE", "CC-CENTRO"}, {"CDIDCONSUMID", k.codigo}, {"CDEXCONSUMID", kNull},
               {"CDVENDEDOR", "0001"}, {"IDVERSALDCON", "N"}, {"IDCONSUMIDOR", "F"},
               {"IDTPVENDACONS", "1"}, {"IDIMPCPFCUPOM", k.cpf ? "S" : "N"},
               {"IDCADCONFLIBCON", "S"}, {"VRLIMDEBCONS", 500.0}, {"VRAVIDEBCONS", 0.0},
               {"VRMAXDEBCONS", 150.0}, {"VRLIMCREDCONS", 1000.0}, {"VRMAXCREDCONS", 300.0},
               {"VRAVICREDCONS", 0.0}, {"VRSUBSBASICO", 0.0}});
}

// Writes the consumers and three extra addresses. Birthdays are placed relative to the current
// month, so that whenever the data is loaded one falls in this month, some in the next and some
// half a year away. The years are fixed, so the ages grow with the clock.
void consumers(Connection& c, const DateTime& today) {
    const int month = today.month();
    const DateTime birthdayThisMonth = DateTime::fromDate(1978, month, 15);
    // The remainder carries December over to January: 12 % 12 + 1 = 1, while May gives 5 % 12 + 1
    // = 6.
    const DateTime birthdayNextMonth = DateTime::fromDate(1985, month % 12 + 1, 3);
    // Six months ahead: August gives (8 + 5) % 12 + 1 = 2, February. The days 15, 3 and 22 exist
    // in every month, so no month gives an invalid date.
    const DateTime birthdayLater = DateTime::fromDate(1990, (month + 5) % 12 + 1, 22);
    // The rows cover different cases for a search. Consumers 1 and 2 of the default client share a
    // landline and an address, and consumer 3 has the same landline as consumer 1 of
    // kClienteCondominio, so one number can find several people, even across clients. Consumer 4
    // has another situacao than the rest and no birth date, and consumer 5 can be found by mobile
    // number only.
    const Consumer list[] = {
        {kClientePadrao, "1", "Maria Aparecida dos Santos", "1", "1132145678", nullptr, "11987654321",
         "52998224725", birthdayNextMonth, false, "maria.santos@exemplo.com.br", kSaoPaulo, "001",
         "01325-001", "Rua Rui Barbosa", "120", "Apto 42", "Portão azul, ao lado da padaria", "01"},
        {kClientePadrao, "2", "João Carlos Pereira", "1", "1132145678", nullptr, "11976543210",
         "11144477735", birthdayThisMonth, false, "joao.pereira@exemplo.com.br", kSaoPaulo, "001",
         "01325-001", "Rua Rui Barbosa", "120", "Apto 42", "Portão azul, ao lado da padaria", "01"},
        {kClientePadrao, "3", "Ana Beatriz Oliveira", "1", "1133334444", "1130305050", nullptr,
         nullptr, birthdayLater, false, "ana.oliveira@exemplo.com.br", kSaoPaulo, "002", "01305-100",
         "Rua Augusta", "1500", "Conjunto 12", "Prédio comercial, falar com a portaria", "01"},
        {kClientePadrao, "4", "Francisco de Assis Lima", "2", "1135556666", nullptr, nullptr,
         nullptr, DateTime(), true, nullptr, kSaoPaulo, "003", "01503-000", "Rua da Glória", "45",
         nullptr, nullptr, "01"},
        {kClientePadrao, "5", "Luana Ferreira Costa", "1", nullptr, nullptr, "11991234567",
         "39053344705", birthdayLater, false, "luana.costa@exemplo.com.br", kSaoPaulo, "003",
         "01508-010", "Rua Galvão Bueno", "310", "Casa 2", "Entrada pela lateral", "01"},
        {kClientePadrao, "6", "Roberto Nascimento", "1", "1134447777", nullptr, "11982223333",
         "71428793860", birthdayLater, false, "roberto.nascimento@exemplo.com.br", kSaoPaulo, "004",
         "04101-300", "Rua Domingos de Morais", "2210", "Bloco B, apto 71", "Em frente ao metrô", "01"},
        {kClienteCondominio, "1", "Patrícia Gomes Ribeiro", "1", "1133334444", nullptr, "11973334444",
         nullptr, birthdayNextMonth, false, nullptr, kSaoPaulo, "005", "05422-010",
         "Rua dos Pinheiros", "900", "Torre 1, apto 153", "Condomínio Jardim das Acácias", "02"},
        {kClienteClube, "1", "Carlos Eduardo Souza", "1", "1137779999", nullptr, nullptr, nullptr,
         DateTime(), true, nullptr, kCampinas, "001", "13025-070", "Rua Coronel Quirino", "77",
         nullptr, nullptr, "01"},
    };
    for (const Consumer& k : list) consumer(c, k);
    // The registered address stays in CONSUMIDOR; ENDECONS holds only the additional ones.
    // NRSEQENDECONS counts per consumer and so starts at "001" again for the next one.
    insertRow(c, "ENDECONS", {{"CDCLIENTE", kClientePadrao}, {"CDCONSUMIDOR", "6"}, {"NRSEQENDECONS", "001"},
                              {"NRCEPCONS", "05422-030"}, {"DSENDECONS", "Rua Teodoro Sampaio"},
                              {"NRENDECONS", "1020"}, {"DSCOMPLENDECONS", "Sala 5 (trabalho)"},
                              {"DSREFERENDECONS", "Recepção no térreo"}, {"CDPAIS", kPais},
                              {"SGESTADO", "SP"}, {"CDMUNICIPIO", kSaoPaulo}, {"CDBAIRRO", "005"}});
    // Maria's two other addresses, offered by the address-history command.
    insertRow(c, "ENDECONS", {{"CDCLIENTE", kClientePadrao}, {"CDCONSUMIDOR", "1"}, {"NRSEQENDECONS", "001"},
                              {"NRCEPCONS", "01415-000"}, {"DSENDECONS", "Rua Bela Cintra"},
                              {"NRENDECONS", "300"}, {"DSCOMPLENDECONS", "Sala 1204, edifício comercial (trabalho)"},
                              {"DSREFERENDECONS", "Recepção no 12º andar"}, {"CDPAIS", kPais},
                              {"SGESTADO", "SP"}, {"CDMUNICIPIO", kSaoPaulo}, {"CDBAIRRO", "002"}});
    insertRow(c, "ENDECONS", {{"CDCLIENTE", kClientePadrao}, {"CDCONSUMIDOR", "1"}, {"NRSEQENDECONS", "002"},
                              {"NRCEPCONS", "01505-000"}, {"DSENDECONS", "Rua dos Estudantes"},
                              {"NRENDECONS", "210"}, {"DSCOMPLENDECONS", "Casa da mãe"},
                              {"DSREFERENDECONS", "Portão verde"}, {"CDPAIS", kPais},
                              {"SGESTADO", "SP"}, {"CDMUNICIPIO", kSaoPaulo}, {"CDBAIRRO", "003"}});
}

// Writes each product with its group link, then the discount bands by quantity. The menu script
// that loadDemo runs next prices these products, and the orders refer to them by code.
void products(Connection& c) {
    struct Product {
        const char* code;
        const char* name;
        const char* group;
        const char* subgroup;
    };
    // Code 9999 is a collective product: order 3 sells it under a text of its own, passed as
    // generico.
    const Product list[] = {
        {"1001", "Pizza Margherita", "01", "01"},
        {"1002", "Pizza Calabresa", "01", "01"},
        {"1003", "Pizza Quatro Queijos", "01", "01"},
        {"1010", "Pizza Portuguesa Especial", "01", "02"},
        {"2001", "Refrigerante Lata 350ml", "02", "01"},
        {"2002", "Suco de Laranja 500ml", "02", "01"},
        {"3001", "Pudim de Leite", "03", "01"},
        {"9999", "Produto Diverso", "09", "01"},
    };
    for (const Product& p : list) {
        insertRow(c, "PRODUTO", {{"CDPRODUTO", p.code}, {"NMPRODUTO", p.name}});
        insertRow(c, "PRSUBGRPROD", {{"CDPRODUTO", p.code}, {"CDGRUPPROD", p.group}, {"CDSUBGRPROD", p.subgroup}});
    }
    struct Band {
        const char* group;
        const char* subgroup;
        const char* band;
        double from, to, percent;
    };
    // The bands of one subgroup follow each other without overlap: in 01/01 the quantities 2 and 3
    // fall in the 5 percent band and 4 starts the 10 percent one. order() does not apply them; it
    // writes each item's discount as 0.0.
    const Band bands[] = {
        {"01", "01", "001", 2, 3, 5},
        {"01", "01", "002", 4, 999, 10},
        {"01", "02", "001", 3, 999, 8},
    };
    for (const Band& b : bands)
        insertRow(c, "DESCQTDESUB", {{"CDGRUPPROD", b.group}, {"CDSUBGRPROD", b.subgroup},
                                     {"NRFAIXADESC", b.band}, {"QTINICIALFX", b.from},
                                     {"QTFINALFX", b.to}, {"QTPERCDESC", b.percent}});
}

// Writes the payment types, then the buttons of the payment screen that refer to them by code.
// payment() and the rows in orders() use the same type codes.
void payments(Connection& c) {
    struct Type {
        const char* code;
        const char* name;
        // Also decides two derived columns: "2" sets VRMINCARTAO to 10.0 and "5" sets IDVALE to
        // "S". The std::string around it below makes the comparison look at the text and not at
        // the pointers.
        const char* kind;
        const char* show;
        const char* debit;
        double fee;
        // May be nullptr, which is stored as null. The text goes in as written, including the
        // blanks around the one for type 005.
        const char* fiscal;
    };
    const Type types[] = {
        {"001", "Dinheiro", "1", "N", "N", 0, "Dinheiro"},
        {"002", "Cartão de Crédito", "2", "N", "N", 2.5, "Cartao Credito"},
        {"003", "Cartão de Débito", "3", "N", "N", 1.2, "Cartao Debito"},
        {"004", "Pix", "4", "N", "N", 0, nullptr},
        {"005", "Vale-Refeição", "5", "S", "N", 3.0, "  Vale Refeicao  "},
        {"006", "Conta do Cliente", "6", "S", "S", 0, nullptr},
    };
    for (const Type& t : types)
        insertRow(c, "TIPORECE",
                  {{"CDTIPORECE", t.code}, {"NMTIPORECE", t.name}, {"VRTAXAADMI", t.fee},
                   {"VRMINCARTAO", std::string(t.kind) == "2" ? 10.0 : 0.0}, {"CDTIPOTROCO", "001"},
                   {"IDEMIVALE", "N"}, {"IDVALE", std::string(t.kind) == "5" ? "S" : "N"},
                   {"IDDEBCLIE", t.debit}, {"IDTIPORECE", t.kind}, {"IDPERVALOR", "N"},
                   {"IDMOSTRARECE", t.show}, {"IDDESABTEF", "N"}, {"IDSANGRIAAUTO", "N"},
                   {"NRORDTROCO", "001"}, {"CDFPIMPFIS", t.code}, {"CDTPINDICE", "0"},
                   {"CDINDICE", "0000"}, {"DSIMPFISCAL", opt(t.fiscal)},
                   {"CDADMINCART", kNull}, {"CDBANCARTCR", kNull}});
    struct Button {
        const char* number;
        const char* kind;
        // For kinds "1" and "5" this is the code of a payment type from the list above; for kind
        // "2" it is a command word.
        const char* ident;
        const char* caption;
        int64_t back;
    };
    // The vale button is of kind "5": offered although its type is hidden.
    const Button buttons[] = {
        {"00001", "1", "001", "Dinheiro", 0x2E7D32},
        {"00002", "1", "002", "Crédito", 0x1565C0},
        {"00003", "1", "003", "Débito", 0x0277BD},
        {"00004", "1", "004", "Pix", 0x00897B},
        {"00005", "5", "005", "Vale-Refeição", 0xEF6C00},
        {"00006", "1", "006", "Conta Cliente", 0x6A1B9A},
        {"00007", "2", "FECHAR", "Fechar", 0x424242},
    };
    for (const Button& b : buttons)
        insertRow(c, "ITMENUCONFTE",
                  {{"CDFILIAL", F}, {"NRCONFTELA", "1"}, {"NRPGCONFTELA", "01"},
                   {"NRBUTTON", b.number}, {"IDTPBUTTON", b.kind}, {"IDTPBUTONAUX", "0"},
                   {"NRBUTTONAUX", kNull}, {"NRPGCONFTAUX", kNull}, {"CDIDENTBUTON", b.ident},
                   {"DSBUTTON", b.caption}, {"NRCOLORTEXT", int64_t{0xFFFFFF}},
                   {"NRCOLORBACK", b.back}, {"NRFONTETEXT", int64_t{12}},
                   {"DSMESSAGEBUT", std::string("Receber em ") + b.caption},
                   {"DSIMAGEMBUT", kNull}});
}

// One order line. generico and obs may be nullptr and become null; produto and status must be set.
// A status of "6" marks a cancelled line, which stays in the order but is left out of the amounts
// paid and of the closed sale.
struct Item {
    const char* produto;
    const char* generico;
    double quantidade;
    double preco;
    double adicional;
    const char* status;
    const char* obs;
};

// One order with its lines. The address fields may be nullptr only when retirada is not "N",
// because order() then writes null without looking at them; for a delivery only complemento may be
// missing. agendadaPara counts only when agendada is true.
struct Order {
    const char* numero;
    const char* loja;
    const char* cliente;
    const char* consumidor;
    DateTime abertura;
    const char* status;
    const char* retirada;  // IDRETBALLOJA
    const char* origem;
    double taxa;
    bool agendada;
    DateTime agendadaPara;
    const char* bairro;
    const char* cep;
    const char* rua;
    const char* numeroCasa;
    const char* complemento;
    std::vector<Item> itens;
};

// Writes the order header, its one COMANDAVEN row and the numbered lines, then moves the line
// counter. NRCOMANDA takes the same number as NRVENDAREST, so each order here has exactly one such
// row.
void order(Connection& c, const Order& o) {
    insertRow(c, "VENDAREST", {{"CDFILIAL", F}, {"NRVENDAREST", o.numero}, {"CDLOJA", o.loja},
                               {"DTHRABERMESA", o.abertura}, {"CDOPERADOR", "ATENDENTE01"},
                               {"CDCLIENTE", o.cliente}, {"CDCONSUMIDOR", o.consumidor},
                               {"NRPESMESAVEN", int64_t{1}}});
    // Gives "ENC_0000000004" for the scheduled order and "DLV_0000000001" for a normal one. The
    // closed sale in orders() repeats the latter as DSCOMANDAVND, so the two must stay equal.
    const std::string ds = std::string(o.agendada ? "ENC_" : "DLV_") + o.numero;
    const bool entrega = std::string(o.retirada) == "N";
    // A delivery goes to the consumer's registered address, reference included.
    Variant referencia = kNull;
    if (entrega) {
        // Needs consumers() to have run. Without a matching row, or with a null reference, the
        // order simply keeps null.
        const auto rs = c.query(
            "SELECT DSREFERENDECONS FROM CONSUMIDOR WHERE CDCLIENTE = :P_CDCLIENTE AND CDCONSUMIDOR = :P_CDCONSUMIDOR",
            {platform::db::Parameter::text("P_CDCLIENTE", o.cliente),
             platform::db::Parameter::text("P_CDCONSUMIDOR", o.consumidor)});
        if (!rs.rows.empty() && !rs.rows.front()[0].isNull()) referencia = rs.rows.front()[0];
    }
    // The delivery fee is stored in VRACRCOMANDA, apart from the lines. The address columns are
    // filled for a delivery only, so a pickup cannot show a leftover address.
    insertRow(c, "COMANDAVEN",
              {{"CDFILIAL", F}, {"NRVENDAREST", o.numero}, {"NRCOMANDA", o.numero}, {"CDLOJA", o.loja},
               {"DSCOMANDA", ds}, {"IDSTCOMANDA", o.status}, {"VRACRCOMANDA", o.taxa},
               {"VRDESCOMANDA", 0.0}, {"VRCOMISVENDE", 0.0}, {"CDPAIS", kPais}, {"SGESTADO", "SP"},
               {"CDMUNICIPIO", kSaoPaulo}, {"CDBAIRRO", entrega ? Variant(o.bairro) : kNull},
               {"NRCEPCONSCOMAND", entrega ? Variant(o.cep) : kNull},
               {"DSENDECONSCOMAN", entrega ? Variant(o.rua) : kNull},
               {"NRENDECONSCOMAN", entrega ? Variant(o.numeroCasa) : kNull},
               {"DSCOMPLENDCOCOM", entrega ? opt(o.complemento) : kNull},
               {"DSREFENDCONSCOM", referencia}, {"DSBAIRRO", kNull}, {"IDORGCMDVENDA", o.origem},
               {"IDRETBALLOJA", o.retirada}, {"IDORIGEMPEDQOR", "S"}, {"IDIMPCUPEXP", "2"},
               {"DTHRAGENDADA", o.agendada ? Variant(o.agendadaPara) : kNull},
               {"IDSINCAGENDA", o.agendada ? "N" : "S"}, {"DTENTREGA", kNull},
               {"NRCONTATOCON", kNull}, {"DSCONSUMIDOR", kNull}});
    int n = 0;
    for (const Item& i : o.itens) {
        char seq[16];
        // Three digits with leading zeros, starting at "001". The buffer has room for any int, so
        // nothing is cut off.
        std::snprintf(seq, sizeof seq, "%03d", ++n);
        insertRow(c, "ITCOMANDAVEN",
                  {{"CDFILIAL", F}, {"NRVENDAREST", o.numero}, {"NRCOMANDA", o.numero},
                   {"NRPRODCOMVEN", seq}, {"CDLOJA", o.loja}, {"CDPRODUTO", i.produto},
                   {"DSPRODUTOGEN", opt(i.generico)}, {"QTPRODCOMVEN", i.quantidade},
                   {"VRPRECCOMVEN", i.preco}, {"VRPRECCLCOMVEN", i.adicional},
                   {"VRDESCCOMVEN", 0.0}, {"VRACRCOMVEN", 0.0}, {"TXPRODCOMVEN", opt(i.obs)},
                   {"IDSTPRCOMVEN", i.status}, {"IDORIGEMVENDA", "DLV"}});
    }
    // Tells the numbering service the last line number used in this order, so that a line added
    // later continues after it. Order 5 has no lines and its counter is left alone.
    if (n > 0)
        host::TdtmQorProxCodigo::AjustaContador(c, host::TdtmQorProxCodigo::kItemComanda, F,
                                                o.numero, n);
}

// Writes one cash movement of an order. The amount is always positive; kind tells the direction,
// "E" for money received and "S" for change given back.
void payment(Connection& c, const char* venda, const char* seq, const char* kind, double value,
             const char* type, const char* cliente, const char* consumidor) {
    insertRow(c, "MOVCAIXADLV", {{"CDFILIAL", F}, {"NRVENDAREST", venda}, {"NRSEQMOVDLV", seq},
                                 {"IDTIPOMOVIVEDLV", kind}, {"VRMOVIVENDDLV", value},
                                 {"CDTIPORECE", type}, {"CDCLIENTE", cliente},
                                 {"CDCONSUMIDOR", consumidor}, {"NRCARTBANCODLV", kNull},
                                 {"CDNSUTEFDLV", kNull}, {"NRAUTORIZATEFDLV", kNull},
                                 {"CDCAIXA", kNull}});
}

// Writes five orders in different states, their payments, one closed sale and a prepaid balance,
// then sets the counters. The amounts are worked out by hand and nothing checks them, so a changed
// price, quantity or fee has to be carried through to the payments, sale and balance rows below.
void orders(Connection& c, const DateTime& now) {
    const DateTime today = now.date();
    // Gives a time of day counted back from today's midnight: at(20, 19, 40) is 19:40 twenty days
    // ago. A negative count goes forward, so at(-1, 19, 30) is tomorrow at 19:30.
    auto at = [&](int daysAgo, int h, int m) {
        return today.addDays(-daysAgo).addMSecs((h * 60LL + m) * 60000);
    };
    // These two lines are shared: order 1 uses both and order 4 the second. The sale items further
    // down repeat their prices and quantities.
    const Item calabresa{"1002", nullptr, 2, 49.90, 0, "3", nullptr};
    const Item refri{"2001", nullptr, 1, 6.50, 0, "3", nullptr};
    // The numbers run from 1 to 5 without a gap, which the counters at the end of this function
    // rely on. Order 3 is counted from the present moment and not through at(), so it is an hour
    // old whenever the data is loaded.
    const std::vector<Order> list = {
        // Delivered and closed at the till 20 days ago.
        {"0000000001", "02", kClientePadrao, "6", at(20, 19, 40), "5", "N", "DLV_QOR", 9.90, false,
         DateTime(), "004", "04101-300", "Rua Domingos de Morais", "2210", "Bloco B, apto 71",
         {calabresa, refri, {"3001", nullptr, 1, 14.00, 0, "6", "Cliente desistiu da sobremesa"}}},
        // Produced three days ago; paid by Pix; one item cancelled.
        {"0000000002", "02", kClientePadrao, "6", at(3, 20, 15), "3", "N", "DLV_IFO", 9.90, false,
         DateTime(), "004", "04101-300", "Rua Domingos de Morais", "2210", "Bloco B, apto 71",
         {{"1003", nullptr, 1, 52.00, 4.50, "3", "Borda recheada"},
          {"1001", nullptr, 1, 45.00, 0, "6", nullptr},
          {"2002", nullptr, 3, 9.90, 0, "3", nullptr}}},
        // Pending: taken an hour ago, paid in cash with change.
        {"0000000003", "02", kClientePadrao, "1", wholeSeconds(now.addMSecs(-3600 * 1000)), "1", "N",
         "DLV_QOR", 5.00, false, DateTime(), "001", "01325-001", "Rua Rui Barbosa", "120", "Apto 42",
         {{"1001", nullptr, 1, 45.00, 0, "1", "Sem cebola"},
          {"9999", "Porção de batata frita", 1, 18.50, 0, "1", nullptr}}},
        // Scheduled for tomorrow evening.
        {"0000000004", "02", kClientePadrao, "3", at(0, 9, 5), "1", "N", "DLV_QOR", 6.50, true,
         at(-1, 19, 30), "002", "01305-100", "Rua Augusta", "1500", "Conjunto 12",
         {{"1010", nullptr, 2, 58.00, 0, "1", nullptr}, refri}},
        // Counter pickup yesterday, no products yet.
        {"0000000005", "01", kClientePadrao, "2", at(1, 12, 30), "3", "S", "DLV_QOR", 0, false,
         DateTime(), nullptr, nullptr, nullptr, nullptr, nullptr, {}},
    };
    for (const Order& o : list) order(c, o);

    // Order 2 comes to 52.00 + 4.50 + 3 * 9.90 = 86.20, plus the fee of 9.90 makes 96.10; the
    // cancelled pizza is not counted. Order 3 comes to 45.00 + 18.50 + 5.00 = 68.50, so 100.00 in
    // cash leaves 31.50 as change.
    payment(c, "0000000002", "0000000001", "E", 96.10, "004", kClientePadrao, "6");
    payment(c, "0000000003", "0000000001", "E", 100.00, "001", kClientePadrao, "1");
    payment(c, "0000000003", "0000000002", "S", 31.50, "001", kClientePadrao, "1");

    // The sale that closed order 1 at the delivery till.
    const DateTime closed = at(20, 20, 35);
    insertRow(c, "VENDA", {{"CDFILIAL", F}, {"CDCAIXA", "002"}, {"NRSEQVENDA", "0000000001"},
                           {"CDLOJA", "02"}, {"CDCLIENTE", kClientePadrao}, {"CDCONSUMIDOR", "6"},
                           {"DTVENDA", closed}, {"IDSITUVENDA", "O"}, {"DTCHEGAVENDA", at(20, 20, 30)},
                           {"DTSAIDAVENDA", at(20, 19, 58)}, {"NRCOMANDAVND", "0000000001"},
                           {"DSCOMANDAVND", "DLV_0000000001"}, {"NRCEPCONSVENDA", "04101-300"},
                           {"DSENDECONSVENDA", "Rua Domingos de Morais"}, {"NRENDECONSVENDA", "2210"},
                           {"DSCOMPLENDCOVEN", "Bloco B, apto 71"}, {"DSREFENDCONSVEN", "Em frente ao metrô"},
                           {"CDPAIS", kPais}, {"SGESTADO", "SP"}, {"CDMUNICIPIO", kSaoPaulo},
                           {"CDBAIRRO", "004"}});
    // Only the two lines of order 1 that were delivered; the cancelled dessert is missing on
    // purpose.
    const struct {
        const char* seq;
        const char* produto;
        double qt, preco;
    } saleItems[] = {{"001", "1002", 2, 49.90}, {"002", "2001", 1, 6.50}};
    for (const auto& i : saleItems)
        insertRow(c, "ITEMVENDA", {{"CDFILIAL", F}, {"CDCAIXA", "002"}, {"NRSEQVENDA", "0000000001"},
                                   {"NRSEQITVEND", i.seq}, {"CDPRODUTO", i.produto},
                                   {"DSPRODUTOGEN", kNull}, {"QTPRODVEND", i.qt},
                                   {"VRUNITVEND", i.preco}, {"VRUNITVENDCL", 0.0},
                                   {"VRDESITVEND", 0.0}, {"VRACRITVEND", 0.0},
                                   {"DSOBSITEMVENDA", kNull}});

    // A credit purchase of 50.00 and a later debit of 20.00 on Maria's prepaid balance.
    const DateTime opening = at(5, 8, 0);
    insertRow(c, "MOVCAIXA", {{"CDFILIAL", F}, {"CDCAIXA", "002"}, {"DTABERCAIX", opening},
                              {"NRSEQUMOVI", "0000000001"}, {"IDTIPOMOVIVE", "E"},
                              {"DSMOVIVEND", "Compra de crédito"}, {"VRMOVIVEND", 50.0},
                              {"NRSEQVENDA", ""}, {"CDTIPORECE", "001"}, {"DTHRINCMOV", at(5, 10, 12)},
                              {"CDCLIENTE", kClientePadrao}, {"DTMOVIMCAIXA", today.addDays(-5)},
                              {"NMTIPORECEORIG", "Dinheiro"}, {"NRSEQUMOVIMSDE", "0000000001"}});
    insertRow(c, "EXTRATOCONS", {{"CDCLIENTE", kClientePadrao}, {"CDCONSUMIDOR", "1"},
                                 {"CDFAMILISALD", "CRD"}, {"DTMOVEXTCONS", at(5, 10, 12)},
                                 {"NRSEQMOVEXT", "001"}, {"CDTIPORECE", "001"}, {"IDTPMOVEXT", "C"},
                                 {"DSOPEEXTCONS", "QOR - Crédito Caixa 002"}, {"VRMOVEXTCONS", 50.0},
                                 {"VRSALDCONEXT", 50.0}, {"CDFILIAL", F}, {"CDCAIXA", "002"},
                                 {"NRSEQVENDA", ""}, {"DTABERCAIX", opening}, {"NRDEPOSICONS", kNull},
                                 {"NRSEQMOVCAIXA", "0000000001"}});
    // The running balance is kept by hand: 50.00 - 20.00 = 30.00. This debit has no MOVCAIXA row,
    // hence the nulls in the till opening and movement number.
    insertRow(c, "EXTRATOCONS", {{"CDCLIENTE", kClientePadrao}, {"CDCONSUMIDOR", "1"},
                                 {"CDFAMILISALD", "CRD"}, {"DTMOVEXTCONS", at(2, 13, 0)},
                                 {"NRSEQMOVEXT", "001"}, {"CDTIPORECE", "006"}, {"IDTPMOVEXT", "D"},
                                 {"DSOPEEXTCONS", "Consumo no salão"}, {"VRMOVEXTCONS", 20.0},
                                 {"VRSALDCONEXT", 30.0}, {"CDFILIAL", F}, {"CDCAIXA", "001"},
                                 {"NRSEQVENDA", ""}, {"DTABERCAIX", kNull}, {"NRDEPOSICONS", kNull},
                                 {"NRSEQMOVCAIXA", kNull}});

    using host::TdtmQorProxCodigo;
    // Handwritten numbers bypass the numbering service, so it is told the last one in use: order 5
    // for both order counters and movement 1 for till 002. An order added to the list needs a
    // higher value here, or a new order could get a number that is taken.
    TdtmQorProxCodigo::AjustaContador(c, TdtmQorProxCodigo::kVendaRest, F, "", 5);
    TdtmQorProxCodigo::AjustaContador(c, TdtmQorProxCodigo::kComandaVen, F, "", 5);
    TdtmQorProxCodigo::AjustaContador(c, TdtmQorProxCodigo::kMovCaixa, F, "002", 1);
}

}  // namespace

// Checks first and writes afterwards, so a refusal touches nothing. It creates no tables: the
// schema must exist already. Any exception after the transaction has begun makes its destructor
// roll the whole load back.
void loadDemo(Connection& connection) {
    // The code is written out in the query, while kDemoFilial is used for the rows and the
    // message. Both have to be changed together, or a second load would no longer be noticed here.
    auto present = connection.query("SELECT CDFILIAL FROM FILIAL WHERE CDFILIAL = '0001'");
    if (!present.rows.empty())
        throw EDatabaseError(std::string("the demo branch ") + kDemoFilial +
                             " is in the database already");
    // Read once and passed on, so birthdays and order dates agree even if midnight passes during
    // the load.
    const DateTime now = DateTime::now();
    platform::db::Transaction tx(connection);
    places(connection);
    branch(connection);
    consumers(connection, now.date());
    products(connection);
    connection.execute(detail::kDemoMenuScript);  // after the products it prices
    payments(connection);
    // Comes last because it reads a reference from the consumers and uses the codes of the shops,
    // products and payment types.
    orders(connection, now);
    tx.commit();
}

// Only hands out the text. loadDemo does not run it, so a caller who wants the cancellation
// reasons has to execute it.
const char* demoReasonsScript() { return detail::kDemoReasonsScript; }

}  // namespace schema
