// New order (F12): recording, origin and number prompts, the hand-over to the
// sale screen and what the desk shows after it; origin and number of an order
// changed by a double click on the history; the origin list.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "host/proxcodigo.h"
#include "support/screen_fixture.h"

namespace novo_pedido_test {
namespace {

using platform::Variant;
using platform::VariantArray;
using test_support::Answer;

// Both counters are set to 3 in SetUp, so the next number drawn is 4, padded to ten digits. The
// INSERT in vendeDoisProdutos spells the same number out and must change with it.
constexpr const char* kNovo = "0000000004";  // the order the next recording draws

class NovoPedidoTest : public test_support::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function; without
        // this check the lines below would go on to use a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        using host::TdtmQorProxCodigo;
        TdtmQorProxCodigo::AjustaContador(db(), TdtmQorProxCodigo::kVendaRest, "0001", "", 3);
        TdtmQorProxCodigo::AjustaContador(db(), TdtmQorProxCodigo::kComandaVen, "0001", "", 3);
    }

    void lojaAlteraOrigemNumero() {
        db().execute("UPDATE LOJA SET IDALTORIGPEDDLV = 'S' WHERE CDFILIAL = '0001'");
    }
    void identifica(const std::string& telefone) {
        // The ASSERT ends only this helper. The test goes on after a failed identification, so
        // later failures in it can follow from this one.
        ASSERT_TRUE(tela().ValidaConsumidor(telefone, "", ""));
    }
    void novoPedido() { QTest::keyClick(tela().edtTelefone, Qt::Key_F12); }

    double taxaGravada(const std::string& nrVendaRest) {
        return numeroNoBanco(sqlDoPedido("VRACRCOMANDA", nrVendaRest));
    }
    int64_t pedidos() { return db().query("SELECT COUNT(*) FROM VENDAREST").rows[0][0].asInteger(); }

    // The ten values the sale screen was given.
    VariantArray venda() {
        // ASSERT cannot be used in a function that returns a value, so a wrong number of calls is
        // reported with ADD_FAILURE. The empty array returned then keeps the code below from
        // reading a call that is not there.
        const auto chamadas = host.callsOf("VendaCons");
        if (chamadas.size() != 1) {
            ADD_FAILURE() << chamadas.size() << " sale screen calls";
            return {};
        }
        EXPECT_EQ(chamadas[0].args[1].asInteger(), 9);
        return chamadas[0].args[0].asArray();
    }

    // The sale screen adds two products to the new order, as the host's would.
    Answer vendeDoisProdutos() {
        // The action runs when the screen asks the host for VendaCons, that is after the order was
        // recorded and before the desk reads it again. The items come to 2 x 10 + 1 x 5.50 =
        // 25.50.
        return Answer().withAction([this] {
            db().execute(
                "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, CDLOJA,"
                " CDPRODUTO, QTPRODCOMVEN, VRPRECCOMVEN, VRDESCCOMVEN, VRACRCOMVEN, IDSTPRCOMVEN)"
                " VALUES ('0001', '0000000004', '0000000004', '001', '01', 'P1', 2, 10, 0, 0, '1'),"
                " ('0001', '0000000004', '0000000004', '002', '01', 'P2', 1, 5.5, 0, 0, '1')");
        });
    }

    // Picks the origin of that code in the origin list.
    static Answer escolheOrigem(const std::string& codigo) {
        // The lambda runs later, when the prompt opens, so the code is captured by value. Locating
        // the row is the choice: a yes takes the row that is current in the list.
        return Answer::yes().withDataSet([codigo](platform::ClientDataSet& ds) {
            ASSERT_TRUE(ds.locate("IDORIGEMPED", Variant(codigo)));
        });
    }
};

TEST_P(NovoPedidoTest, AConsumerWithoutOrdersGetsNoPromptAndTheNewOrderComesBackWithItsItems) {
    lojaAlteraOrigemNumero();  // whatever the store allows
    identifica("11933330000");  // Carla, no orders
    host.script("VendaCons", vendeDoisProdutos());
    novoPedido();
    desk::TfrmPedido& t = tela();

    // No prompt comes although the store allows the change: the consumer has no earlier order. For
    // Ana, who has orders, the same setting brings up both prompts.
    EXPECT_EQ(host.count("Pesquisa"), 0);
    EXPECT_EQ(host.count("TecladoNumerico"), 0);
    // Slot 1 carries the description, which is the prefix DLV_ and the number, and slot 7 the
    // consumer's code, 3 for Carla.
    EXPECT_EQ(venda(), (VariantArray{Variant(kNovo), Variant("DLV_0000000004"), Variant("C1"),
                                     Variant(""), Variant(kNovo), Variant(""), Variant("D"),
                                     Variant("3"), Variant(false), Variant("N")}));
    EXPECT_EQ(t.FRetornoTela.asArray().size(), 10u);
    EXPECT_EQ(t.FRetorno[0], "");
    EXPECT_TRUE(t.isVisible());

    // Recorded with the desk's store, operator, origin, mode and fee.
    EXPECT_EQ(value("SELECT CDLOJA || '/' || CDOPERADOR || '/' || CDCONSUMIDOR FROM VENDAREST"
                    " WHERE NRVENDAREST = '0000000004'"),
              "01/OP1/3");
    EXPECT_EQ(noPedido("IDORGCMDVENDA", kNovo), "DLV_QOR");
    EXPECT_EQ(noPedido("DSENDECONSCOMAN", kNovo), "Rua das Flores");
    // Back on the desk: the new order is current with its items, the
    // district's fee and the total, and the fee is recorded on it.
    EXPECT_EQ(pedidoAtual(), kNovo);
    EXPECT_EQ(texto(t.lblNrPedido), "Pedido Nr. 0000000004");
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "NMPRODUTO"),
              (std::vector<std::string>{"Pizza", "Refrigerante"}));
    EXPECT_EQ(texto(t.lblValorPedido), "R$25,50");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 7,50");
    // The items' 25.50 and the district's fee of 7.50. The fee is not part of lblValorPedido, and
    // it is read from the order row as well, because a label alone would not show that it was
    // saved.
    EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$33,00");
    EXPECT_DOUBLE_EQ(taxaGravada(kNovo), 7.5);
    EXPECT_EQ(noPedido("IDRETBALLOJA", kNovo), "N");
    EXPECT_TRUE(t.dxfRecebimento->isEnabled()) << "an open order with items";
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
}

TEST_P(NovoPedidoTest, CancellingTheOriginStillAsksTheNumberAndCancellingThatStillSells) {
    lojaAlteraOrigemNumero();
    identifica("11911110001");  // Ana: her newest order allows the change
    std::string atualNaEscolha;
    // The action notes which order is current at the moment the list opens. It can only be the new
    // one if the recording comes before the prompt, so a cancelled prompt leaves a recorded order
    // and not none.
    host.script("Pesquisa", Answer::no().withAction([&] { atualNaEscolha = pedidoAtual(); }));
    host.script("TecladoNumerico", Answer::no());
    novoPedido();

    EXPECT_EQ(atualNaEscolha, kNovo) << "the origin is chosen for the new order";
    ASSERT_EQ(host.count("Pesquisa"), 1);
    EXPECT_EQ(host.callsOf("Pesquisa")[0].args,
              (VariantArray{Variant("dataset:cdsOrigensPedidos"), Variant(""), Variant(""), Variant(0),
                            Variant(0), Variant(0), Variant(0), Variant(1)}));
    ASSERT_EQ(host.count("TecladoNumerico"), 1);
    EXPECT_EQ(host.callsOf("TecladoNumerico")[0].args,
              (VariantArray{Variant(""), Variant("Altera Número Pedido"),
                            Variant("Informe o número do pedido."),
                            Variant("O número do pedido deve ser informado."), Variant(10), Variant(0),
                            Variant(0), Variant(0), Variant(0), Variant(0)}));
    EXPECT_EQ(host.count("VendaCons"), 1);
    EXPECT_EQ(noPedido("IDORGCMDVENDA", kNovo), "DLV_QOR");
    EXPECT_EQ(noPedido("DSCOMANDA", kNovo), "DLV_0000000004");
}

TEST_P(NovoPedidoTest, AChosenOriginIsRecordedAndATakenNumberIsAskedAgain) {
    lojaAlteraOrigemNumero();
    identifica("11911110001");
    host.script("Pesquisa", escolheOrigem("DLV_WZP"));
    host.answerKeypad("123");  // DLV_0000000123: Ana's first order has it
    // Keypad answers are used in the order in which they were queued: 123 is refused as taken, the
    // prompt comes again and gets 456.
    host.answerKeypad("456");
    novoPedido();

    EXPECT_EQ(noPedido("IDORGCMDVENDA", kNovo), "DLV_WZP");
    EXPECT_EQ(host.count("TecladoNumerico"), 2);
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"Já existe um pedido aberto com o número informado."});
    EXPECT_EQ(noPedido("DSCOMANDA", kNovo), "DLV_0000000456") << "three digits padded to ten";
    // The sale screen gets the description the recording gave.
    EXPECT_EQ(venda().at(1), Variant("DLV_0000000004"));
    EXPECT_EQ(pedidoAtual(), kNovo);
    // The label follows the description and not the key: the order is still 0000000004 in
    // NRVENDAREST but is shown as 0000000456.
    EXPECT_EQ(texto(tela().lblNrPedido), "Pedido Nr. 0000000456");
}

TEST_P(NovoPedidoTest, FechaSistemaFromTheSaleScreenClosesTheDeskAfterTheReload) {
    identifica("11933330000");
    host.script("VendaCons", vendeDoisProdutos().withSlot(0, Variant("FECHA_SISTEMA")));
    desk::TfrmPedido& t = tela();
    // Old values are put in the result slots and the flag on purpose: slot 3 empty and the flag
    // false afterwards prove that the command resets them.
    t.FRetorno[3] = "x";
    t.FRetornoFlag = true;
    novoPedido();

    EXPECT_EQ(t.FRetorno[0], "FECHA_SISTEMA");
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(t.FRetorno[i], "") << "slot " << i;
    EXPECT_EQ(t.FRetorno[7], "B");
    EXPECT_FALSE(t.FRetornoFlag);
    EXPECT_FALSE(t.isVisible());
    EXPECT_EQ(t.result(), QDialog::Rejected);
    // The steps after the answer still ran.
    EXPECT_EQ(pedidoAtual(), kNovo);
    EXPECT_EQ(colunaGrade(t.dtsHistItemVendas, "NMPRODUTO").size(), 2u);
    EXPECT_DOUBLE_EQ(taxaGravada(kNovo), 7.5);
}

TEST_P(NovoPedidoTest, NothingIsRecordedWithoutTheConsumerDataOrTheScheduledDate) {
    desk::TfrmPedido& t = tela();
    // No consumer on screen.
    t.dxfNovoPedidoClick();
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"Operação bloqueada. Nome do consumidor não cadastrado."});
    // Three orders come with the test data; the count staying at 3 shows that the check stopped
    // the command before an order was written.
    EXPECT_EQ(pedidos(), 3);

    // Scheduled-order mode without the delivery date and time.
    identifica("11933330000");
    host.clear();
    t.FIdTipoPedido = "E";
    novoPedido();
    ASSERT_EQ(host.count("Mensagem"), 1);
    EXPECT_EQ(host.callsOf("Mensagem")[0].args,
              (VariantArray{Variant("Operação bloqueada! Informe a data/hora de entrega antes de "
                                    "registrar o pedido."),
                            Variant(0), Variant(false)}));

    // The telephone box empty while the consumer's telephones are shown: the
    // recording's own check marks it, then the new order fails.
    host.clear();
    t.FIdTipoPedido = "D";
    // Typing in the box empties the consumer area, and then the check for the name would answer
    // first. With the flag lowered the box can be cleared while name, address and telephones stay.
    t.FTrataTelefone = false;
    t.edtTelefone->clear();
    t.FTrataTelefone = true;
    novoPedido();
    EXPECT_EQ(host.messages(),
              (std::vector<std::string>{
                  "Operação bloqueada. Existem dados do consumidor que não foram preenchidos.",
                  "Erro na abertura de um novo pedido."}));
    EXPECT_EQ(t.lblTelefone->fontColor(), desk::kMissingDataColour);
    EXPECT_EQ(pedidos(), 3);
    EXPECT_EQ(host.count("VendaCons"), 0);
}

TEST_P(NovoPedidoTest, ARecordingFailureIsShownWithItsCallThenTheOrderError) {
    identifica("11933330000");
    desk::TfrmPedido& t = tela();
    t.FIdTipoPedido = "E";
    // This gets past the check for a missing date. The text set next has the right form but names
    // no real day, so the failure comes inside the recording itself.
    t.FDataHoraInformada = true;
    t.FDtHrAgendada = "31/02/2026 12:30:00";  // no such day
    novoPedido();

    const auto falhas = host.callsOf("MensagemMetodo");
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].args[0], Variant("SetGravaPedido"));
    EXPECT_EQ(falhas[0].args[1], Variant("Cli_Ped04700"));
    // The call's parameters are joined by dashes, with a data set given by its name. Branch 0001,
    // store 01, consumer 3 and operator OP1 can be picked out.
    EXPECT_EQ(falhas[0].args[2], Variant("0001-01-C1-3-OP1-cdsPedidos.data-cdsEndePedido.data-"
                                         "cdsMovCaixa.data-001-DLV_QOR-N-0-N"));
    EXPECT_EQ(host.messages().back(), "Erro na abertura de um novo pedido.");
    EXPECT_EQ(pedidos(), 3);
    EXPECT_EQ(host.count("VendaCons"), 0);

    // With a date that exists the scheduled order is recorded as one.
    host.clear();
    t.FDtHrAgendada = "20/12/2026 12:30:00";
    novoPedido();
    // The new order is again 0000000004, so the failed attempt left no number used up. Its
    // description begins with ENC_, where mode D gives DLV_.
    EXPECT_EQ(noPedido("DSCOMANDA", kNovo), "ENC_0000000004");
    EXPECT_EQ(host.count("VendaCons"), 1);
}

TEST_P(NovoPedidoTest, DoubleClickChangesOriginOrNumberByColumnOnly) {
    // Only the columns of origin and number open a prompt; for the others origem and descricao
    // repeat the starting values DLV_IFO and ENC_7, which is how a row says that nothing may
    // change.
    struct Caso {
        const char* nome;
        const char* coluna;
        bool lojaPermite;
        std::vector<std::pair<const char*, Answer>> respostas;
        const char* origem;  // of order 0000000002 afterwards
        const char* descricao;
        int teclados;
        std::vector<std::string> mensagens;
    };
    const std::string taken = "Já existe um pedido aberto com o número informado.";
    // A taken number ends this command after one message, with the keypad asked once, while a new
    // order asks again. A free number is padded and gets the DLV_ prefix even where the old one
    // was ENC_: 55 turns ENC_7 into DLV_0000000055.
    const Caso casos[] = {
        {"origin chosen", "IDORGCMDVENDA", true, {{"Pesquisa", escolheOrigem("DLV_APP")}}, "DLV_APP",
         "ENC_7", 0, {}},
        {"origin list cancelled", "IDORGCMDVENDA", true, {{"Pesquisa", Answer::no()}}, "DLV_IFO",
         "ENC_7", 0, {}},
        {"free number", "DSCOMANDA", true, {{"TecladoNumerico", Answer::yes().withText("55")}},
         "DLV_IFO", "DLV_0000000055", 1, {}},
        {"keypad cancelled", "DSCOMANDA", true, {{"TecladoNumerico", Answer::no()}}, "DLV_IFO",
         "ENC_7", 1, {}},
        // Last of the keypad cases: the second answer, never asked for, stays queued.
        {"taken number, refused once", "DSCOMANDA", true,
         {{"TecladoNumerico", Answer::yes().withText("123")},
          {"TecladoNumerico", Answer::yes().withText("55")}},
         "DLV_IFO", "ENC_7", 1, {taken}},
        {"date and time", "DTHRABERMESA", true, {}, "DLV_IFO", "ENC_7", 0, {}},
        {"status", "IDSTCOMANDA", true, {}, "DLV_IFO", "ENC_7", 0, {}},
        {"total", "VALOR", true, {}, "DLV_IFO", "ENC_7", 0, {}},
        {"store does not allow it", "IDORGCMDVENDA", false, {}, "DLV_IFO", "ENC_7", 0, {}},
    };
    desk::TfrmPedido& t = tela();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each pass starts from the same row, since an earlier one may have changed it. Both
        // updates come before identifica, which loads the history again; the other way round the
        // screen could still hold the old values.
        db().execute("UPDATE COMANDAVEN SET IDORGCMDVENDA = 'DLV_IFO', DSCOMANDA = 'ENC_7'"
                     " WHERE NRVENDAREST = '0000000002'");
        db().execute(std::string("UPDATE LOJA SET IDALTORIGPEDDLV = '") + (c.lojaPermite ? "S" : "N") +
                     "'");
        identifica("11911110001");
        host.clear();
        for (const auto& [operacao, resposta] : c.respostas) host.script(operacao, resposta);

        // The grid as a double click leaves it: the cell current, then the signal.
        QTableView* grade = t.dbgHistorico;
        // Row 0 is the order the history puts first, Ana's newest, 0000000002.
        const QModelIndex celula = t.dtsHistoricoVendas->index(0, t.dtsHistoricoVendas->columnOf(c.coluna));
        grade->setCurrentIndex(celula);
        emit grade->doubleClicked(celula);

        EXPECT_EQ(noPedido("IDORGCMDVENDA", "0000000002"), c.origem);
        EXPECT_EQ(noPedido("DSCOMANDA", "0000000002"), c.descricao);
        EXPECT_EQ(host.count("TecladoNumerico"), c.teclados);
        EXPECT_EQ(host.messages(), c.mensagens);
        EXPECT_EQ(pedidoAtual(), "0000000002");
        EXPECT_EQ(t.cdsHistoricoVendas.fieldByName("IDORGCMDVENDA").asString(), c.origem)
            << "the history shows the change";
    }
}

TEST_P(NovoPedidoTest, OriginListReadsFromTheLastOriginToTheFirst) {
    platform::ClientDataSet& o = tela().cdsOrigensPedidos;
    ASSERT_EQ(o.recordCount(), 14);
    std::vector<std::string> nomes, codigos;
    for (o.first(); !o.eof(); o.next()) {
        nomes.push_back(o.fieldByName("NMORIGEMPED").asString());
        codigos.push_back(o.fieldByName("IDORIGEMPED").asString());
    }
    EXPECT_EQ(nomes, (std::vector<std::string>{"Anota Ai", "WhatsApp", "James", "99 Food", "Rappi",
                                               "Uber Eats", "Auto Atendimento", "Zentalo", "App",
                                               "Integração", "Call Center", "Site", "Pedidos Já",
                                               "iFood"}));
    EXPECT_EQ(codigos.front(), "DLV_ANT");
    EXPECT_EQ(codigos.back(), "DLV_IFO");
    // The code column is hidden from the attendant but stays a field of the data set, so a choice
    // can still be located by IDORIGEMPED.
    EXPECT_FALSE(o.fieldByName("IDORIGEMPED").visible());
    EXPECT_EQ(o.fieldByName("IDORIGEMPED").displayLabel(), "Código");
    EXPECT_EQ(o.fieldByName("NMORIGEMPED").displayLabel(), "Nome");
    tela().PreencheOrigensPedidos();  // built again, not added to
    EXPECT_EQ(o.recordCount(), 14);
}

INSTANTIATE_DB_TEST_SUITE_P(NovoPedidoTest);

}  // namespace
}  // namespace novo_pedido_test
