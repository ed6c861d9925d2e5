// Recording a new order: head and tab, numbers, description, receipt mark,
// scheduled time, and nothing left behind by a failed recording.
#include <set>

#include "escrita_fixture.h"
#include "service/exports.h"

namespace service_write_test {
namespace {

// Records orders through setGravaPedido and reads the stored rows back with SQL. A test starts
// from a default Novo, an unscheduled order for store 01, changes the fields it is about and hands
// it to grava. From the returned packet numeros takes the new order's keys, which tab then needs
// to fetch one column of the stored COMANDAVEN row. Refused orders return an error text instead,
// read with falha, and counts over both tables show what stayed behind.
struct Novo {
    std::string controProd = "S";
    std::string loja = "01";
    Variant end = Variant(endereco());
    double taxa = 5.5;
    std::string zeraPed = "N";
    std::string tipo = "D";
    std::string agendada;
};

// Whatever Novo does not hold is fixed here, so the tests can query branch '0001', client 'C1' and
// consumer 'K1' as literals. Most arguments are plain strings: two of them swapped would still
// compile.
Variant grava(const Novo& n) {
    return setGravaPedido(n.controProd, "0001", n.loja, "C1", "K1", "OPER", Variant(), n.end,
                          Variant(), "001", "DLV_QOR", "N", n.taxa, n.zeraPed, n.tipo, n.agendada);
}

class GravaPedidoTest : public WriteTest {
protected:
    // The recorded numbers of a successful result.
    struct Numeros {
        std::string venda, comanda, descricao;
    };
    // A result that is no packet is reported with its error text, but the test goes on with empty
    // numbers, for which tab finds no row. A packet with zero or several rows also gives empty
    // numbers, without a report from here, so callers check what they get.
    Numeros numeros(const Variant& r) {
        EXPECT_TRUE(r.isPacket()) << falha(r);
        if (!r.isPacket() || r.asPacket().rowCount() != 1) return {};
        const DataPacket& p = r.asPacket();
        return {p.value(0, "NRVENDAREST").asString(), p.value(0, "NRCOMANDA").asString(),
                p.value(0, "DSCOMANDA").asString()};
    }
    Variant tab(const std::string& column, const Numeros& n) {
        return valor("SELECT " + column + " FROM COMANDAVEN WHERE CDFILIAL = '0001' AND NRVENDAREST = '" +
                     n.venda + "' AND NRCOMANDA = '" + n.comanda + "'");
    }
};

TEST_P(GravaPedidoTest, WritesHeadAndTabWithTheAddressAndReturnsTheNumbers) {
    const Numeros n = numeros(grava(Novo{}));
    // ASSERT, because every query below is built from these two numbers.
    ASSERT_EQ(n.venda.size(), 10u);
    ASSERT_EQ(n.comanda.size(), 10u);
    EXPECT_EQ(n.descricao, "DLV_" + n.comanda);

    const std::string head = "VENDAREST WHERE CDFILIAL = '0001' AND NRVENDAREST = '" + n.venda + "'";
    // All conditions sit in one count, so a single wrong column turns the 1 into 0. The 1 in
    // NRPESMESAVEN and the opening time are not among grava's arguments; the recording supplies
    // them.
    EXPECT_EQ(conta(head + " AND CDLOJA = '01' AND CDOPERADOR = 'OPER' AND CDCLIENTE = 'C1'"
                           " AND CDCONSUMIDOR = 'K1' AND NRPESMESAVEN = 1 AND DTHRABERMESA IS NOT NULL"),
              1);
    EXPECT_EQ(tab("DSCOMANDA", n).asString(), n.descricao);
    EXPECT_EQ(tab("IDSTCOMANDA", n).asString(), "1");
    EXPECT_DOUBLE_EQ(tab("VRACRCOMANDA", n).asFloat(), 5.5);
    EXPECT_EQ(tab("DSENDECONSCOMAN", n).asString(), "Rua das Flores");
    EXPECT_EQ(tab("NRENDECONSCOMAN", n).asString(), "120");
    EXPECT_EQ(tab("DSCOMPLENDCOCOM", n).asString(), "Apto 3");
    EXPECT_EQ(tab("DSREFENDCONSCOM", n).asString(), "Perto da praça");
    EXPECT_EQ(tab("CDBAIRRO", n).asString(), "0001");
    EXPECT_EQ(tab("NRCEPCONSCOMAND", n).asString(), "01001000");
    EXPECT_EQ(tab("IDORGCMDVENDA", n).asString(), "DLV_QOR");
    EXPECT_EQ(tab("IDRETBALLOJA", n).asString(), "N");
    EXPECT_EQ(tab("IDORIGEMPEDQOR", n).asString(), "S");
    // An empty schedule text is accepted for kind D and stored as null.
    EXPECT_TRUE(tab("DTHRAGENDADA", n).isNull());
    EXPECT_EQ(tab("IDSINCAGENDA", n).asString(), "S");
}

TEST_P(GravaPedidoTest, KindFlagAndScheduleDecidePrefixStatusAndScheduledTime) {
    struct Case {
        std::string tipo, controProd, agendada;
        std::string prefixo, status, sinc;
        bool agendado;
    };
    // The status follows the flag and not the kind: "S" gives 1, while "N" and even a lower-case
    // "s" give 3. The prefix and the schedule part ways at "B", which takes ENC_ like "E" but
    // ignores its time.
    const std::vector<Case> cases = {
        {"E", "S", "25/12/2026 12:30:00", "ENC_", "1", "N", true},
        {"D", "s", "25/12/2026 12:30:00", "DLV_", "3", "S", false},  // after a scheduled one
        {"B", "N", "25/12/2026 12:30:00", "ENC_", "3", "S", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tipo);
        Novo novo;
        novo.tipo = c.tipo;
        novo.controProd = c.controProd;
        novo.agendada = c.agendada;
        const Numeros n = numeros(grava(novo));
        EXPECT_EQ(n.descricao, c.prefixo + n.comanda);
        EXPECT_EQ(tab("IDSTCOMANDA", n).asString(), c.status);
        EXPECT_EQ(tab("IDSINCAGENDA", n).asString(), c.sinc);
        const Variant quando = tab("DTHRAGENDADA", n);
        if (c.agendado)
            EXPECT_EQ(quando.asDateTime(), DateTime::fromDateTime(2026, 12, 25, 12, 30, 0));
        else
            EXPECT_TRUE(quando.isNull());
    }
}

// With zeraPed "S" the description is no longer compared with NRCOMANDA, only its prefix and its
// uniqueness. The five orders stay recorded while the next is drawn, and insert reports a repeated
// description through its second member.
TEST_P(GravaPedidoTest, DrawnDescriptionNumbersSkipLiveOrdersOfTheBranch) {
    Novo novo;
    novo.zeraPed = "S";
    std::set<std::string> descricoes;
    for (int i = 0; i < 5; ++i) {
        const Numeros n = numeros(grava(novo));
        EXPECT_EQ(n.descricao.rfind("DLV_", 0), 0u) << n.descricao;
        EXPECT_TRUE(descricoes.insert(n.descricao).second) << n.descricao;
    }
}

TEST_P(GravaPedidoTest, ReceiptMarkFollowsTheStoresTills) {
    // The two stores have opposite flags while grava passes '001' for both orders, so the result
    // "2" for store 02 shows that the mark comes from the store's own till and not from that
    // argument.
    exec("INSERT INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA, IDIMPAUTCUPQOR) VALUES ('0001', '001', '01', 'N')");
    exec("INSERT INTO CAIXA (CDFILIAL, CDCAIXA, CDLOJA, IDIMPAUTCUPQOR) VALUES ('0001', '002', '02', 'S')");
    Novo loja1, loja2;
    loja2.loja = "02";
    EXPECT_EQ(tab("IDIMPCUPEXP", numeros(grava(loja1))).asString(), "0");
    EXPECT_EQ(tab("IDIMPCUPEXP", numeros(grava(loja2))).asString(), "2");

    // A lookup that fails does not stop the recording.
    exec("ALTER TABLE CAIXA RENAME TO CAIXA_FORA");
    // Store 02 got "2" a moment ago; without the table it falls back to "0", the mark of a store
    // whose till says 'N'.
    const Numeros n = numeros(grava(loja2));
    EXPECT_EQ(tab("IDIMPCUPEXP", n).asString(), "0");
    EXPECT_EQ(conta("COMANDAVEN WHERE NRVENDAREST = '" + n.venda + "'"), 1);
}

TEST_P(GravaPedidoTest, AnEmptyAddressPacketGivesEmptyAddressColumns) {
    Novo novo;
    // All nine fields are present and only the row is missing. That counts as an order without
    // address, whereas a packet that lacks fields is refused, as the failed recordings below show.
    novo.end = Variant(pacote({texto("CDPAIS"), texto("SGESTADO"), texto("CDMUNICIPIO"),
                               texto("NRCEPCONSCOMAND"), texto("CDBAIRRO"), texto("DSENDECONS"),
                               texto("DSCOMPLENDECONS"), texto("DSREFENDECONS"), texto("NRENDECONS")},
                              {}));
    const Numeros n = numeros(grava(novo));
    EXPECT_EQ(tab("DSENDECONSCOMAN", n).asString(), "");
    EXPECT_EQ(tab("CDPAIS", n).asString(), "");
}

TEST_P(GravaPedidoTest, AFailedRecordingLeavesNeitherHeadNorTab) {
    // Kind E is needed here, since the other kinds tried above ignore the schedule text. The text
    // has the right shape, but February has no day 31.
    Novo dataRuim;
    dataRuim.tipo = "E";
    dataRuim.agendada = "31/02/2026 12:30:00";
    Novo semCampo;
    semCampo.end = Variant(pacote({texto("CDPAIS"), texto("SGESTADO")}, {{Variant("1058"), Variant("SP")}}));
    for (const Novo& n : {dataRuim, semCampo}) {
        const Variant r = grava(n);
        EXPECT_FALSE(falha(r).empty());
        // Nothing was recorded before in this test, so the counts need no filter.
        EXPECT_EQ(conta("VENDAREST"), 0);
        EXPECT_EQ(conta("COMANDAVEN"), 0);
    }
    EXPECT_NE(falha(grava(dataRuim)).find("31/02/2026 12:30:00"), std::string::npos);
}

TEST_P(GravaPedidoTest, AnOrderTheDatabaseRefusesLeavesNothingAndLaterNumbersKeepRising) {
    // This order is the one row the later counts expect in each table, and its numbers are the
    // lower bound for the last order.
    const Numeros antes = numeros(grava(Novo{}));
    // The database refuses the order's tab (the door lets it through).
    if (isPostgreSQL()) {
        exec("CREATE FUNCTION recusa_comanda() RETURNS trigger LANGUAGE plpgsql AS"
             " $$BEGIN RAISE EXCEPTION 'COMANDAVEN recusada'; END$$");
        exec("CREATE TRIGGER recusa BEFORE INSERT ON COMANDAVEN FOR EACH ROW"
             " EXECUTE FUNCTION recusa_comanda()");
    } else {
        exec("CREATE TRIGGER recusa BEFORE INSERT ON COMANDAVEN"
             " BEGIN SELECT RAISE(ABORT, 'COMANDAVEN recusada'); END");
    }
    const std::string texto = falha(grava(Novo{}));
    EXPECT_NE(texto.find("COMANDAVEN"), std::string::npos) << texto;
    exec(isPostgreSQL() ? "DROP TRIGGER recusa ON COMANDAVEN" : "DROP TRIGGER recusa");
    // A 2 here would be the refused order's head, kept without its tab.
    EXPECT_EQ(conta("VENDAREST"), 1);
    EXPECT_EQ(conta("COMANDAVEN"), 1);
    // A refused order may leave its numbers unused; none is handed out twice.
    const Numeros depois = numeros(grava(Novo{}));
    // Text comparison gives numeric order because the numbers have a fixed width of ten
    // characters. Greater is enough; the next number in sequence is not required.
    EXPECT_GT(depois.venda, antes.venda);
    EXPECT_GT(depois.comanda, antes.comanda);
    EXPECT_EQ(conta("VENDAREST"), 2);
}

INSTANTIATE_DB_TEST_SUITE_P(GravaPedidoTest);

}  // namespace
}  // namespace service_write_test
