// Hostile values through the exported functions: each is refused with the
// same clear text on both engines and nothing is stored; quotes are just
// characters.
#include <cmath>
#include <functional>
#include <limits>

#include "escrita_fixture.h"
#include "service/exports.h"

namespace service_write_test {
namespace {

// Passes unusable numbers and texts to the exported functions and checks both the reply and the
// tables. SetUp stores order X with one tab and one payment of 30, so a call that slips through
// has something to change. estado() turns the five tables into one text, and comparing it before
// and after a call shows whether a row was added, lost or altered. The other cases cover quotes,
// payments for an unknown order and a consumer filter that is not valid UTF-8.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// The explicit length keeps the bytes after the NUL. Read as a C string this would shrink to "X",
// the number of the order that SetUp stores, so a cut value would hit a real order.
const std::string kNul("X\0 9", 4);
// In UTF-8 the byte E3 opens a three-byte character and must be followed by continuation bytes;
// the plain "o" after it makes the text invalid.
const std::string kLatin1 = "Jo\xE3o";  // "João" in Latin-1: not UTF-8

class DoorTest : public WriteTest {
  protected:
    void SetUp() override {
        WriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The head, its tab and the payment below share the number X, which the cases use as their
        // valid order.
        pedido("X", "0000000011", "DLV_11");
        linhaPagamento("X", "0000000001", "E", 30);
        exec("INSERT INTO PARAVEND (CDFILIAL, CDCLIENTE) VALUES ('0001', 'PADRAO')");
        exec("INSERT INTO FAMSALDOFILI (CDFILIAL, CDFAMILISALD) VALUES ('0001', '001')");
    }

    // Every row of every table the functions write, as one text.
    std::string estado() {
        std::string s;
        // The counters are left out: a till reserves its numbers in blocks, so a
        // refused order may leave a gap, which numbering allows.
        for (const char* t : {"VENDAREST", "COMANDAVEN", "MOVCAIXADLV", "MOVCAIXA", "EXTRATOCONS"}) {
            for (const Row& r : db().query(std::string("SELECT * FROM ") + t).rows) {
                s += t;
                for (const Variant& v : r) s += "|" + v.describe();
                s += "\n";
            }
        }
        return s;
    }

    // Client, fee and payments vary; the other arguments stay fixed, so a refusal can be traced to
    // the value under test.
    static Variant gravaPedido(const std::string& cliente, double taxa,
                               const Variant& pagamentos = Variant()) {
        return setGravaPedido("S", "0001", "01", cliente, "K1", "OPER", Variant(),
                              Variant(endereco()), pagamentos, "001", "DLV_QOR", "N", taxa, "S",
                              "D", "");
    }
    // Builds a single payment line of type E, which is why the refusals speak of "linha 1".
    static Variant recebimento(double valor, const std::string& pedido = "X",
                               const std::string& cartao = "") {
        return setRecebimento(Variant(linhasDlv({{"E", valor}}, cartao)), "0001", pedido, "C1",
                              "K1");
    }
    static Variant compra(double valor) {
        return setGravaCompCred(Variant(movimentos({Mov(valor)})), "0001", "007", "C1", "K1", "001",
                                "DEP5", "N", "N", DateTime::fromDateTime(2025, 3, 14, 8, 0, 0),
                                DateTime::fromDate(2025, 3, 14));
    }
};

// The call is kept as a function so that it runs between the two snapshots of the tables and not
// while the case list is being built.
struct Hostile {
    const char* what;
    std::function<Variant()> call;
    std::string refusal;  // the whole failure text; empty: the result is false
};

TEST_P(DoorTest, HostileValuesAreRefusedAlikeAndStoreNothing) {
    const std::string fee = "Valor recusado: VRACRCOMANDA ";
    const std::string discount = "Valor recusado: VRDESCOMANDA ";
    const std::string payment = "Valor recusado: VRMOVIVENDDLV (linha 1) ";
    const std::string stored = ". Nada foi gravado.";
    // The width cases go one character past the limit: 22 for 21, 11 for 10 and 51 for 50.
    // Infinity gets the same text as NaN, while 1e14 is a finite number and is refused for its
    // size. The credit purchase answers with a plain false, so its refusal is empty. The last case
    // is a read, and its text ends without "Nada foi gravado".
    const std::vector<Hostile> cases = {
        {"fee NaN", [] { return gravaPedido("C1", kNaN); }, fee + "não é um número" + stored},
        {"fee infinite", [] { return gravaPedido("C1", kInf); }, fee + "não é um número" + stored},
        {"fee negative", [] { return gravaPedido("C1", -4); },
         fee + "não pode ser negativo" + stored},
        {"fee beyond the money columns", [] { return gravaPedido("C1", 1e14); },
         fee + "passa do maior valor que o banco de dados guarda" + stored},
        {"payment of a new order negative",
         [] {
             return gravaPedido("C1", 4, Variant(linhasDlv({{"E", -1}})));
         },
         payment + "não pode ser negativo" + stored},
        {"client wider than its column", [] { return gravaPedido(std::string(22, 'C'), 4); },
         "Valor recusado: CDCLIENTE tem 22 caracteres; cabem 21" + stored},
        {"client with a NUL", [] { return gravaPedido(kNul, 4); },
         "Valor recusado: CDCLIENTE tem um caractere nulo" + stored},
        {"fee change -inf",
         [] { return setComandaVen("0001", "01", "X", "0000000011", "N", -kInf); },
         fee + "não é um número" + stored},
        {"discount negative", [] { return setDescQtdeSub("0001", "X", "0000000011", -0.01); },
         discount + "não pode ser negativo" + stored},
        {"discount NaN", [] { return setDescQtdeSub("0001", "X", "0000000011", kNaN); },
         discount + "não é um número" + stored},
        {"payment NaN", [] { return recebimento(kNaN); }, payment + "não é um número" + stored},
        {"payment negative", [] { return recebimento(-30); },
         payment + "não pode ser negativo" + stored},
        {"payment huge", [] { return recebimento(1e300); },
         payment + "passa do maior valor que o banco de dados guarda" + stored},
        {"payment for an order cut at a NUL", [] { return recebimento(10, kNul); },
         "Valor recusado: NRVENDAREST tem um caractere nulo" + stored},
        {"card wider than its column", [] { return recebimento(10, "X", "12345678901"); },
         "Valor recusado: NRCARTBANCODLV tem 11 caracteres; cabem 10" + stored},
        {"advance payment negative",
         [] {
             return setRecebimentoEnc(
                 Variant(
                     pacote({texto("IDTIPOMOVIVE"), numero("VRMOVIVEND"), texto("CDTIPORECE"),
                             texto("NRCARTBANCO"), texto("CDNSUHOSTTEF"), texto("NRAUTORIZATEF")},
                            {{Variant("1"), Variant(-5.0), Variant("001"), Variant(""), Variant(""),
                              Variant("")}})),
                 "0001", "X", "C1", "K1", "007");
         },
         "Valor recusado: VRMOVIVEND (linha 1) não pode ser negativo" + stored},
        {"payment lines of a changed order infinite",
         [] {
             return setAlteraPedido("0001", "", "001", "C1", "K1", Variant(), Variant(endereco()),
                                    Variant(linhasDlv({{"E", kInf}})), 0, "X", "");
         },
         payment + "não é um número" + stored},
        {"description in Latin-1",
         [] { return setAlteraNumPed("0001", "01", "X", "0000000011", "DLV_" + kLatin1); },
         "Valor recusado: DSCOMANDA não é um texto UTF-8 válido" + stored},
        {"description wider than its column",
         [] { return setAlteraNumPed("0001", "01", "X", "0000000011", std::string(51, 'D')); },
         "Valor recusado: DSCOMANDA tem 51 caracteres; cabem 50" + stored},
        {"address with a NUL",
         [] { return alteraEndEntrega("0001", "X", "0000000011", Variant(endereco(kNul))); },
         "Valor recusado: DSENDECONS (linha 1) tem um caractere nulo" + stored},
        {"credit purchase negative", [] { return compra(-10); }, ""},
        {"credit purchase NaN", [] { return compra(kNaN); }, ""},
        {"a read with a client in Latin-1", [] { return GetPedidos(kLatin1, "K1"); },
         "Valor recusado: CDCLIENTE não é um texto UTF-8 válido."},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        // The snapshot is taken anew for each case, so a change let through by one case is not
        // reported again by those after it.
        const std::string antes = estado();
        const Variant r = c.call();
        if (c.refusal.empty())
            EXPECT_EQ(r, Variant(false));
        else
            EXPECT_EQ(falha(r), c.refusal);
        EXPECT_EQ(estado(), antes);
    }
}

TEST_P(DoorTest, TheCoverageCheckTakesNoNonsenseAmount) {
    // Adds a line of type S with amount 0 beside the E line of 30; a recalculated change amount
    // would show up in the snapshot.
    linhaPagamento("X", "0000000002", "S", 0);
    // Each pair has one bad argument and a zero, so fee and discount are tested separately.
    for (const auto& [taxa, desconto] :
         std::vector<std::pair<double, double>>{{kNaN, 0}, {0, kNaN}, {-1, 0}, {0, -kInf}}) {
        // Drops the messages of the previous round; otherwise the count of one below would fail
        // from the second pair on.
        host_.clear();
        const std::string antes = estado();
        // The function returns just a bool, so the reason for the refusal travels as a message to
        // the host.
        EXPECT_FALSE(VendaOk_ComRecebimento("0001", "X", taxa, desconto));
        ASSERT_EQ(host_.messages().size(), 1u);
        // rfind with position 0 can match at the start alone, which makes this a prefix test.
        EXPECT_EQ(host_.messages()[0].rfind("Valor recusado: ", 0), 0u) << host_.messages()[0];
        EXPECT_EQ(estado(), antes);  // the payment lines stay, the change is not touched
    }
}

TEST_P(DoorTest, QuotesAreJustCharacters) {
    // Pasted into a statement, the single quote would end the literal and the rest would run as
    // SQL. Reading back the identical text and finding the order still there shows that it was
    // handled as data.
    const std::string ds = "DLV_'; DROP TABLE VENDAREST; --\"";
    // Success is an empty text here, not an unassigned value as with the payments.
    EXPECT_EQ(setAlteraNumPed("0001", "01", "X", "0000000011", ds), Variant(std::string()));
    EXPECT_EQ(valor("SELECT DSCOMANDA FROM COMANDAVEN WHERE NRVENDAREST = 'X'").asString(), ds);
    EXPECT_EQ(conta("VENDAREST"), 1);
}

TEST_P(DoorTest, PaymentsForAnOrderThatDoesNotExistAreRefused) {
    const std::string antes = estado();
    EXPECT_EQ(falha(recebimento(10, "0000000999")),
              "O pedido 0000000999 da filial 0001 não existe; nenhum pagamento foi gravado.");
    // The packet has no lines at all and the order is still refused, so the check does not depend
    // on there being a payment to store.
    EXPECT_EQ(
        falha(setRecebimentoEnc(Variant(linhasDlv({})), "0001", "0000000999", "C1", "K1", "007")),
        "O pedido 0000000999 da filial 0001 não existe; nenhum pagamento foi gravado.");
    EXPECT_EQ(estado(), antes);
    EXPECT_EQ(recebimento(10), Variant());  // the order that exists takes them
    // SetUp already stored a payment of 30 for this order. One line afterwards, not two, means
    // that the new payment took its place.
    EXPECT_EQ(conta("MOVCAIXADLV WHERE NRVENDAREST = 'X'"), 1);
}

TEST_P(DoorTest, AConsumerListFilterTheEnginesReadDifferentlyFailsAlike) {
    platform::db::Query* lista = GetTodosCons("0001", "T", "T");
    lista->setFiltered(false);
    // Setting the text while the filter is off must not throw; the error is expected at the moment
    // the filter is switched on.
    lista->setFilter("NRTELECONS = '" + kLatin1 + "'");
    EXPECT_THROW(lista->setFiltered(true), platform::db::EDatabaseError);
}

INSTANTIATE_DB_TEST_SUITE_P(DoorTest);

}  // namespace
}  // namespace service_write_test
