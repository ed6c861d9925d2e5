// The delivery address of an order: the address screen's answer shown cut and
// stored, the consumer's earlier addresses shown and stored whole, the fee of
// the new address by fulfilment mode, the order current again after the
// reload, and the address shown for the mode when there is no order.
#include <gtest/gtest.h>

#include "desk/screen_read.h"
#include "endereco_fixture.h"

namespace endereco_entrega_test {
namespace {

using platform::DataPacket;
using platform::Variant;
using platform::VariantArray;
using test_support::Answer;

// Expected whenever a new address leaves the payments short of the order's total. Tests also use
// this message as the moment to read the screen before the reload.
const char* const kTotalAlterado =
    "O valor total da venda foi alterado. Você deve informar a forma de pagamento novamente.";

TEST_P(EnderecoTest, AddressScreenGetsTheOrderAndItsAddressAndSairChangesNothing) {
    identificaAna();
    vaiParaPedido("0000000002");
    const Area antes = area();
    // The answer carries a complete new address although the screen was left with SAIR. If the
    // command acted on the packet instead of the answer, the label, the fee or the row checked
    // below would change.
    host.script("CriaTelaPed04800", Answer().withText("SAIR").withSlot(0, enderecoDaTela("x")));
    tela().sbtEndEntrega->click();

    ASSERT_EQ(host.count("CriaTelaPed04800"), 1);
    const test_support::Call chamada = host.callsOf("CriaTelaPed04800")[0];
    EXPECT_EQ(chamada.args[1].asInteger(), 4);
    const VariantArray p = chamada.args[0].asArray();
    // Asserted first because the slots are indexed below. The first four identify the consumer and
    // the order, and the fifth is the address packet.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ((VariantArray{p[0], p[1], p[2], p[3]}),
              (VariantArray{Variant("C1"), Variant("1"), Variant("Ana S."), Variant("0000000002")}));
    const DataPacket& dado = p[4].asPacket();
    EXPECT_EQ(dado.value(0, "DSENDECONS").asString(), "Rua Nova");
    EXPECT_EQ(dado.value(0, "NRENDECONS").asString(), "20") << "the order's house number";
    EXPECT_EQ(dado.value(0, "CDBAIRRO").asString(), "B1");
    EXPECT_EQ(tela().FRetornoTela.asArray().size(), 10u);

    // The packet is taken whatever the answer; nothing else changes.
    EXPECT_EQ(desk::screen::text(tela().cdsNewEndereco, "DSENDECONS"), "Rua Longa");
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(area().endereco, antes.endereco);
    EXPECT_EQ(area().taxa, antes.taxa);
    // The row is read as well as the labels, since an unchanged screen alone would not prove that
    // nothing was stored.
    EXPECT_EQ(noPedido("DSENDECONSCOMAN", "0000000002"), "Rua Nova");
}

TEST_P(EnderecoTest, AddressScreenAnswerIsShownAndStoredCutAndTheOrderStaysCurrent) {
    // With the new district's fee of 9 the total becomes 20 + 9 - 2 = 27, so the 22 paid no longer
    // covers it. That shortfall triggers the message and the removal of the payments.
    paga("0000000002", 22);  // 20 of items + 4 - 2: covered until the fee rises
    identificaAna();
    vaiParaPedido("0000000002");
    Area durante;
    // Must be scripted before the click. The message appears after the new address is shown and
    // before the order is reloaded, so this is where the cut texts can be seen.
    leAreaNoAviso(durante);
    host.script("CriaTelaPed04800", Answer().withText("OK").withSlot(0, enderecoDaTela(kComplemento40)));
    tela().sbtEndEntrega->click();

    EXPECT_EQ(host.messages(), std::vector<std::string>{kTotalAlterado});
    EXPECT_EQ(durante.endereco, "Rua Longa");
    // The cut counts characters, not bytes: "ç" takes one of the 20 places. Cutting UTF-8 bytes
    // would end the text one letter earlier.
    EXPECT_EQ(durante.bairro, "Vila Esperança dos C") << "20 characters";
    EXPECT_EQ(durante.complemento, "Condomínio Águas Claras to") << "26 characters";
    EXPECT_EQ(durante.cep, "05999-000");
    EXPECT_EQ(durante.referencia, "Ref nova");
    EXPECT_EQ(durante.taxa, "R$ 9,00") << "the new district's fee";
    EXPECT_EQ(durante.tempo, "0100") << "the time as the screen gave it";
    EXPECT_EQ(durante.numero, "20") << "the house number on screen is kept, not the screen's 999";

    EXPECT_EQ(noPedido("DSENDECONSCOMAN", "0000000002"), "Rua Longa");
    EXPECT_EQ(noPedido("DSCOMPLENDCOCOM", "0000000002"), "Condomínio Águas Claras to");
    EXPECT_EQ(noPedido("CDBAIRRO", "0000000002"), "B2");
    EXPECT_EQ(noPedido("NRCEPCONSCOMAND", "0000000002"), "05999-000");
    EXPECT_EQ(noPedido("DSREFENDCONSCOM", "0000000002"), "Ref nova");
    EXPECT_EQ(noPedido("NRENDECONSCOMAN", "0000000002"), "20") << "not the screen's 999";
    EXPECT_EQ(tela().FNmPais, "Brasil") << "not the screen's country name";
    // All of the order's payments are removed, not just the missing 5 made up, so the count must
    // be zero.
    EXPECT_EQ(value("SELECT COUNT(*) FROM MOVCAIXADLV WHERE NRVENDAREST = '0000000002'"), "0")
        << "payments no longer covering the order are gone";

    // Reloaded on the same order, which is not the newest.
    EXPECT_EQ(desk::screen::text(tela().cdsHistoricoVendas, "NRVENDAREST"), "0000000002");
    EXPECT_EQ(texto(tela().bldComplemento), "Condomínio Águas Claras to");
    // The order stores the district as the code B2, so the reload shows its full name again. The
    // complement is stored as text after the cut, which is why it stays at 26 characters.
    EXPECT_EQ(texto(tela().bldBairro), "Vila Esperança dos Campos Altos");
    EXPECT_EQ(texto(tela().bldNumero), "20");
    EXPECT_EQ(texto(tela().lblMensagemTroco), "Informar");
}

TEST_P(EnderecoTest, TillOrderTakesTheNewDistrictsFeeIntoTheTotal) {
    identificaAna();  // order 4: 30 of items, district B1
    // The order's row holds a fee of 3, but the label shows the 7,50 of district B1, and 30 + 7,50
    // gives the 37,50 below. Moving to B2, which charges 9, must give 30 + 9 = 39,00.
    ASSERT_EQ(texto(tela().lblValorEntrega), "R$ 7,50");
    ASSERT_EQ(texto(tela().lblMensagemValorTotal), "R$37,50");
    host.script("CriaTelaPed04800", Answer().withText("OK").withSlot(0, enderecoDaTela("")));
    tela().sbtEndEntrega->click();

    // This test records no payment for the order, so the higher total leaves nothing uncovered and
    // no message is expected.
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(texto(tela().lblValorEntrega), "R$ 9,00");
    EXPECT_EQ(texto(tela().lblMensagemValorTotal), "R$39,00");
    // The packet brings the time as "0100"; once the order is reloaded the label shows it with the
    // separator.
    EXPECT_EQ(texto(tela().lblTempoEntrega), "01:00");
    EXPECT_DOUBLE_EQ(numeroNoPedido("VRACRCOMANDA", "0000000004"), 9.0);
}

TEST_P(EnderecoTest, PickupAndEatInPayNoFeeAndShowTheBranchAfterTheReload) {
    // Two modes by two ways of choosing an address make four passes over the same order and the
    // same database.
    for (const char* modo : {"S", "C"}) {
        for (const bool historico : {false, true}) {
            SCOPED_TRACE(std::string(modo) + (historico ? " from the address list" : " from the screen"));
            // Each pass stores a new address on order 4, so the mode and the street are reset.
            // Without this, "Rua Longa" left by one pass could hide a later pass that stored
            // nothing. It runs before Ana is identified, so the screen loads the reset row.
            db().execute(std::string("UPDATE COMANDAVEN SET IDRETBALLOJA = '") + modo +
                         "', DSENDECONSCOMAN = 'Rua Quatro' WHERE NRVENDAREST = '0000000004'");
            // The payment is put back on every pass, because an uncovered payment is removed. With
            // 10 paid against 30 of items the message comes even at a zero fee, and the area can
            // be read.
            paga("0000000004", 10);  // short even without a fee
            identificaAna();
            host.clear();
            Area durante;
            leAreaNoAviso(durante);
            if (historico) {
                // The action stands in for the attendant picking a row: it moves the list's
                // cursor, and the positive answer makes the screen take the current record.
                host.script("Pesquisa", Answer::yes().withDataSet([](platform::ClientDataSet& ds) {
                    ds.locate("DSENDECONSVENDA", Variant("Rua do Histórico"));
                }));
                tela().sbtHistoricoEndereco->click();
            } else {
                host.script("CriaTelaPed04800", Answer().withText("OK").withSlot(0, enderecoDaTela("")));
                tela().sbtEndEntrega->click();
            }
            EXPECT_EQ(host.messages(), std::vector<std::string>{kTotalAlterado});
            EXPECT_EQ(durante.taxa, "R$ 0,00") << "whatever the district charges";
            EXPECT_EQ(noPedido("DSENDECONSCOMAN", "0000000004"), historico ? "Rua do Histórico" : "Rua Longa")
                << "the chosen address is recorded";
            EXPECT_DOUBLE_EQ(numeroNoPedido("VRACRCOMANDA", "0000000004"), 0.0);
            // Screen and row differ on purpose after the reload: the chosen street stays recorded
            // on the order, while the labels show the branch's address.
            const Area depois = area();
            EXPECT_EQ(depois.endereco, "Av. da Filial");
            EXPECT_EQ(depois.bairro, "Centro Velho da Cida");
            EXPECT_EQ(depois.complemento, "");
            EXPECT_EQ(depois.cep, "01000-000");
            EXPECT_EQ(depois.taxa, "R$ 0,00");
        }
    }
}

TEST_P(EnderecoTest, AddressListOffersTheEarlierAddressesWithTheirLabels) {
    identificaAna();
    const Area antes = area();
    // The list is opened and then declined, which allows its contents to be checked without
    // choosing an address.
    host.script("Pesquisa", Answer::no());
    tela().sbtHistoricoEndereco->click();

    ASSERT_EQ(host.count("Pesquisa"), 1);
    const VariantArray args = host.callsOf("Pesquisa")[0].args;
    const desk::TfrmPedido& t = tela();
    EXPECT_EQ(args, (VariantArray{Variant("dataset:cdsEndereco"), Variant(""), Variant("S"),
                                  Variant(t.FCor1), Variant(t.FCor2), Variant(t.FCor3), Variant(t.FCor5),
                                  Variant(0)}));
    std::vector<std::string> mostrados, ocultos;
    // Splits the columns by visibility, keeping field order: visible ones by the label the
    // attendant reads, hidden ones by field name. A column added to the query without being hidden
    // would show up in the first list.
    for (platform::Field* f : tela().cdsEndereco.fields())
        (f->visible() ? mostrados : ocultos).push_back(f->visible() ? f->displayLabel() : f->fieldName());
    EXPECT_EQ(mostrados, (std::vector<std::string>{"Endereço", "Número", "Bairro", "Cidade", "Estado",
                                                   "Cep", "Referência"}));
    EXPECT_EQ(ocultos, (std::vector<std::string>{"CDPAIS", "CDMUNICIPIO", "CDBAIRRO", "NMPAIS",
                                                 "DSCOMPLENDCOVEN", "QTHORAENTREGA", "VRTXENTREGA"}));
    EXPECT_EQ(tela().cdsEndereco.recordCount(), 2);
    // Nothing picked: nothing changes.
    EXPECT_EQ(area().endereco, antes.endereco);
    EXPECT_EQ(noPedido("DSENDECONSCOMAN", "0000000004"), "Rua Quatro");
}

TEST_P(EnderecoTest, ChosenEarlierAddressIsShownAndStoredWholeWithTheOrdersTime) {
    // 10 does not cover the 30 of items, so the message is certain to appear and the area can be
    // captured while it is open.
    paga("0000000004", 10);
    identificaAna();  // order 4 in district B1 (00:45)
    Area durante;
    leAreaNoAviso(durante);
    host.script("Pesquisa", Answer::yes().withDataSet([](platform::ClientDataSet& ds) {
        ds.locate("DSENDECONSVENDA", Variant("Rua do Histórico"));
    }));
    tela().sbtHistoricoEndereco->click();

    EXPECT_EQ(host.messages(), std::vector<std::string>{kTotalAlterado});
    EXPECT_EQ(durante.endereco, "Rua do Histórico");
    // Here the house number comes with the chosen address and replaces the order's 4. With the
    // address screen, the number already shown is kept instead.
    EXPECT_EQ(durante.numero, "77");
    EXPECT_EQ(durante.bairro, "Vila Esperança dos Campos Altos") << "whole";
    EXPECT_EQ(durante.complemento, kComplemento40) << "whole";
    EXPECT_EQ(durante.referencia, "Portão azul");
    EXPECT_EQ(durante.taxa, "R$ 9,00");
    EXPECT_EQ(durante.tempo, "00:45") << "the current order's time, not the chosen district's";

    EXPECT_EQ(noPedido("DSCOMPLENDCOCOM", "0000000004"), kComplemento40);
    EXPECT_EQ(noPedido("NRENDECONSCOMAN", "0000000004"), "77");
    EXPECT_EQ(noPedido("CDBAIRRO", "0000000004"), "B2");
    EXPECT_EQ(desk::screen::text(tela().cdsHistoricoVendas, "NRVENDAREST"), "0000000004");
    EXPECT_EQ(texto(tela().lblTempoEntrega), "01:00") << "after the reload, the order's new district";
}

TEST_P(EnderecoTest, NoEarlierAddressAndAnUnreadableList) {
    // Eva has neither registered addresses nor closed sales.
    digitaTelefone("11955550000");
    confirma();
    host.clear();
    tela().executaComando([&] { tela().sbtHistoricoEnderecoClick(); });
    // Counts every host call, not only messages, so neither the list nor an error report may come
    // along with the notice.
    ASSERT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(host.calls[0].name, "Mensagem");
    EXPECT_EQ(host.calls[0].args[0].asString(), "Consumidor não possui outro endereço.");
    EXPECT_EQ(host.calls[0].args[1].asInteger(), 2);

    // A list that cannot be read is reported with its detail, then none is offered.
    identificaAna();
    // Dropping the table makes the query fail. It comes after Ana is identified, so that only the
    // list is affected, and last in the test because nothing can read the table afterwards.
    db().execute("DROP TABLE ENDECONS");
    host.clear();
    tela().sbtHistoricoEndereco->click();
    const std::vector<test_support::Call> falhas = host.callsOf("MensagemMetodo");
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].args[0].asString(), "GetUltEnderecos");
    // The detail is built from the client and the consumer codes, each followed by a dash: C1 and
    // 1 give "C1-1-".
    EXPECT_EQ(falhas[0].args[2].asString(), "C1-1-") << "the detail ends with the separator";
    // The last message is the one that counts: after the error report the command goes on as if
    // the list were empty.
    EXPECT_EQ(host.callsOf("Mensagem").back().args[0].asString(), "Consumidor não possui outro endereço.");
    EXPECT_EQ(host.count("Pesquisa"), 0);
}

TEST_P(EnderecoTest, WithoutOrdersTheModeChoosesTheAddressAndNothingIsWritten) {
    digitaTelefone("11955550000");  // Eva, no orders
    confirma();
    // Order 4 from the fixture is one of the rows counted. An update that changed its mode or its
    // fee would alter the number, even though Eva has no orders.
    const std::string gravado = value(
        "SELECT COUNT(*) FROM COMANDAVEN WHERE IDRETBALLOJA = 'N' AND VRACRCOMANDA = 3");
    struct Caso {
        const char* modo;
        Area esperada;
    };
    // Mode N expects the consumer's own address and C the branch's, with the district cut to 20
    // characters and the complement to 26. The cut is not trimmed, so "Jardim São João das " keeps
    // its final blank. The house number, reference, fee and time are not compared, and their
    // entries are only placeholders.
    const Caso casos[] = {
        {"N", {"Rua das Flores", "", "Jardim São João das ", "São Paulo", "Apartamento 12, bloco B, t",
               "04000-000", "", "", ""}},
        {"C", {"Av. da Filial", "", "Centro Velho da Cida", "São Paulo", "", "01000-000", "", "", ""}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.modo);
        tela().FIdRetBalLoja = c.modo;
        tela().AlteraEndereco();
        const Area a = area();
        EXPECT_EQ(a.endereco, c.esperada.endereco);
        EXPECT_EQ(a.bairro, c.esperada.bairro);
        EXPECT_EQ(a.municipio, c.esperada.municipio);
        EXPECT_EQ(a.complemento, c.esperada.complemento);
        EXPECT_EQ(a.cep, c.esperada.cep);
        EXPECT_EQ(tela().cdsHistoricoVendas.recordCount(), 0) << "no row is added";
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM COMANDAVEN WHERE IDRETBALLOJA = 'N' AND VRACRCOMANDA = 3"),
              gravado);
}

TEST_P(EnderecoTest, ComplementShownByOriginAndRecordedComplement) {
    struct Caso {
        const char* origem;
        const char* complemento;  // nullptr: none recorded
        const char* mostrado;
    };
    // The order's own complement is shown only when the origin is DLV_IFO and the text is not
    // empty. NULL and "" both fall back to the consumer's, and for DLV_QOR a recorded complement
    // is passed over.
    const Caso casos[] = {
        {"DLV_IFO", "Casa dos fundos", "Casa dos fundos"},
        {"DLV_IFO", nullptr, "Apartamento 12, bloco B, t"},  // the consumer's, cut
        {"DLV_IFO", "", "Apartamento 12, bloco B, t"},
        {"DLV_QOR", "Casa dos fundos", "Apartamento 12, bloco B, t"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.origem) + " " + (c.complemento ? c.complemento : "(null)"));
        db().execute("UPDATE COMANDAVEN SET IDORGCMDVENDA = :P_ORIGEM, DSCOMPLENDCOCOM = :P_COMPL"
                     " WHERE NRVENDAREST = '0000000002'",
                     {platform::db::Parameter::text("P_ORIGEM", c.origem),
                      c.complemento ? platform::db::Parameter::text("P_COMPL", c.complemento)
                                    : platform::db::Parameter::null("P_COMPL")});
        // Ana is identified again on each pass so that the orders are read after the UPDATE; the
        // labels would otherwise still come from the previous case's data.
        identificaAna();
        vaiParaPedido("0000000002");
        EXPECT_EQ(texto(tela().bldComplemento), c.mostrado);
    }
}

INSTANTIATE_DB_TEST_SUITE_P(EnderecoTest);

}  // namespace
}  // namespace endereco_entrega_test
