// Consumer search, registration and edit through the host's screens, and the
// data check before an order.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "support/screen_fixture.h"

namespace desk_test {
namespace {

using platform::ClientDataSet;
using platform::Variant;
using test_support::Answer;

class PesquisaTest : public test_support::ScreenTest {};

TEST_P(PesquisaTest, SearchOffersTheWholeListAndIdentifiesTheChoice) {
    ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
    int linhasOferecidas = 0;
    // The action runs while the search is open, inside dxfPesqConsClick, so it sees the list as
    // the attendant would. The chosen code has an apostrophe, as has the name, so a lookup that
    // put it unescaped into a query text could break here.
    host.script("Pesquisa", Answer::yes().withDataSet([&](ClientDataSet& ds) {
        linhasOferecidas = ds.recordCount();
        ds.locate("CDCONSUMIDOR", Variant("7'A"));
    }));
    tela().dxfPesqConsClick();
    EXPECT_EQ(linhasOferecidas, 5) << "every active consumer, not the filtered one";
    const test_support::Call pesquisa = host.callsOf("Pesquisa")[0];
    EXPECT_EQ(pesquisa.args[2].asString(), "S");
    EXPECT_EQ(texto(tela().bldNmCons), "Gil O'Neil");
    EXPECT_EQ(tela().edtTelefone->text().toStdString(), "(11)977770000");

    host.script("Pesquisa", Answer::no());  // nothing chosen: the screen stays
    tela().dxfPesqConsClick();
    EXPECT_EQ(texto(tela().bldNmCons), "Gil O'Neil");
}

TEST_P(PesquisaTest, ACancelledSearchLeavesTheShownConsumerCurrent) {
    // Eva is shown; the search opens on the whole list and the attendant
    // browses to Ana before cancelling. The commands that follow work on the
    // consumer record, so it must still be Eva.
    ASSERT_TRUE(tela().ValidaConsumidor("11955550000", "", ""));
    host.script("Pesquisa", Answer::no().withDataSet([](ClientDataSet& ds) {
        ds.locate("CDCONSUMIDOR", Variant("1"));
    }));
    tela().dxfPesqConsClick();
    EXPECT_EQ(texto(tela().bldNmCons), "Eva Nunes");
    EXPECT_EQ(tela().adqConsumidor->recordCount(), 5) << "the list stays unfiltered";
    EXPECT_EQ(tela().adqConsumidor->fieldByName("CDCONSUMIDOR").asString(), "5");
    tela().sbtEditarConsumidorClick();  // answered "SAIR"
    // Slot 1 of the edit screen's arguments is the consumer's code, taken from the current
    // consumer record: 5 is Eva, whereas a row left where the browsing ended would send 1, Ana.
    // at(0) throws if the screen was not opened.
    EXPECT_EQ(host.callsOf("CriaTelaPed04900").at(0).args[0].asArray()[1], Variant("5"));
}

TEST_P(PesquisaTest, AfterAFailedIdentificationTheSearchOffersTheInactive) {
    EXPECT_FALSE(tela().ValidaConsumidor("11944440000", "", ""));
    host.clear();
    int linhasOferecidas = 0;
    host.script("Pesquisa", Answer::yes().withDataSet([&](ClientDataSet& ds) {
        linhasOferecidas = ds.recordCount();
        ds.locate("CDCONSUMIDOR", Variant("4"));
    }));
    tela().dxfPesqConsClick();
    // One row: after an identification that fails on an inactive consumer, the list holds that
    // consumer and not the five active ones. Choosing it is refused all the same, with the message
    // and no name on screen.
    EXPECT_EQ(linhasOferecidas, 1);
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"Operação bloqueada. Consumidor encontra-se inativo."});
    EXPECT_EQ(texto(tela().bldNmCons), "");
}

TEST_P(PesquisaTest, NewConsumerNeedsTheTillDefaults) {
    // Both defaults are missing, yet only the cost centre is named: it is checked first. With CC1
    // filled in, the second attempt gets as far as the consumer type.
    tela().FCdCCusClie = "";
    tela().FCdTipoCons = "";
    tela().sbtNovoConsClick();
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Operação bloqueada. Centro de custo padrão deve ser "
                                                        "cadastrado no sistema Ordalvim."});
    host.clear();
    tela().FCdCCusClie = "CC1";
    tela().sbtNovoConsClick();
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Operação bloqueada. Tipo de consumidor padrão deve "
                                                        "ser cadastrado no sistema Ordalvim."});
    EXPECT_EQ(host.count("CriaTelaPed04900"), 0);
}

TEST_P(PesquisaTest, RegistrationLeftWithSairChangesNothing) {
    ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
    host.clear();
    tela().sbtNovoConsClick();  // the scripted screen answers "SAIR"
    ASSERT_EQ(host.count("CriaTelaPed04900"), 1);
    // The telephone is passed as bare digits, though the box shows it masked. A new registration
    // sends no codes, while an edit sends the codes C1 and 1 and no telephone.
    EXPECT_EQ(host.callsOf("CriaTelaPed04900")[0].args[0].asArray(),
              (platform::VariantArray{Variant(""), Variant(""), Variant("11911110001"), Variant("NOVO")}));
    tela().sbtEditarConsumidorClick();
    EXPECT_EQ(host.callsOf("CriaTelaPed04900")[1].args[0].asArray(),
              (platform::VariantArray{Variant("C1"), Variant("1"), Variant(""), Variant("EDITAR")}));
    EXPECT_EQ(host.count("Mensagem"), 0);
    EXPECT_EQ(texto(tela().bldNmCons), "Ana S.");
    EXPECT_EQ(tela().cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000002");
    EXPECT_FALSE(tela().FEditandoConsumidor);
}

TEST_P(PesquisaTest, NewConsumerWithASharedNumberOpensTheChooser) {
    host.script("CriaTelaPed04900", Answer().withText("11922220000"));
    // The number given back by the registration belongs to more than one consumer, so the
    // identification that follows opens the chooser. Its slot 8 carries the chosen code, 3, which
    // is Carla.
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("3")));
    tela().sbtNovoConsClick();
    EXPECT_EQ(host.count("CriaTelaPed05300"), 1);
    EXPECT_EQ(texto(tela().bldNmCons), "Carla Dias");
    EXPECT_FALSE(tela().FEditandoConsumidor);

    // A cancelled chooser ends the command with a message, and the next
    // identification is not taken for an edit.
    host.clear();
    host.script("CriaTelaPed04900", Answer().withText("11922220000"));
    // An answer without slots stands for a chooser that was left without a choice.
    host.script("CriaTelaPed05300", Answer());
    tela().sbtNovoConsClick();
    EXPECT_EQ(host.messages(), std::vector<std::string>{"A operação foi cancelada."});
    EXPECT_FALSE(tela().FEditandoConsumidor);
}

TEST_P(PesquisaTest, EditingKeepsTheSelectedOrderAndOffersTheSavedAddress) {
    ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
    // The stored address is changed directly, in place of the edit screen, which is only scripted.
    // The command must read the consumer again for the new street to appear.
    db().execute("UPDATE CONSUMIDOR SET DSENDECONS = 'Rua Editada' WHERE CDCONSUMIDOR = '1'");
    ASSERT_TRUE(tela().sbtEndEntrega->isEnabled());
    host.script("CriaTelaPed04900", Answer().withText("11911110001").withSlot(0, Variant("1")));
    host.answerQuestion(true);
    tela().sbtEditarConsumidorClick();
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"Deseja utilizar o endereço do consumidor no pedido?"});
    EXPECT_EQ(tela().cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000002");
    // The yes to the question writes the address into the order's own row; the address shown on
    // screen would not prove that.
    EXPECT_EQ(value("SELECT DSENDECONSCOMAN FROM COMANDAVEN WHERE NRVENDAREST = '0000000002'"),
              "Rua Editada");
    EXPECT_EQ(texto(tela().bldEndereco), "Rua Editada");
    EXPECT_FALSE(tela().FEditandoConsumidor);
}

TEST_P(PesquisaTest, DataCheckReportsTheFirstMissingItem) {
    ASSERT_TRUE(tela().ValidaConsumidor("11955550000", "", ""));  // only a mobile telephone
    desk::TfrmPedido& t = tela();
    // A mobile number alone is enough for this check. Vd_GravaPedidos below is stricter and marks
    // the main telephone for the same consumer.
    EXPECT_TRUE(t.Vd_Consumidor());
    EXPECT_EQ(host.count("Mensagem"), 0);

    struct Passo {
        std::function<void()> apaga;
        const char* mensagem;
    };
    // The captions stay empty from one pass to the next. In the second pass telephone and
    // município are both missing and the message names the município, so that is checked before
    // the telephone; the full order is name, address, district, município, telephone. A caption of
    // one space counts as empty.
    const Passo passos[] = {
        {[&] { t.lblCelular->setCaption(" "); }, "Operação bloqueada. Não há número de telefone cadastrado."},
        {[&] { t.bldMunicipio->setCaption(""); }, "Operação bloqueada. Município não cadastrado."},
        {[&] { t.bldBairro->setCaption(""); }, "Operação bloqueada. Bairro não cadastrado."},
        {[&] { t.bldEndereco->setCaption(""); }, "Operação bloqueada. Endereço não cadastrado."},
        {[&] { t.bldNmCons->setCaption(""); }, "Operação bloqueada. Nome do consumidor não cadastrado."},
    };
    // Each item emptied in turn, from the last checked: the message always names
    // the first item still missing in the check's order.
    for (const Passo& p : passos) {
        SCOPED_TRACE(p.mensagem);
        host.clear();
        p.apaga();
        EXPECT_FALSE(t.Vd_Consumidor());
        EXPECT_EQ(host.messages(), std::vector<std::string>{p.mensagem});
    }
}

TEST_P(PesquisaTest, OrderDataCheckMarksEveryMissingCaption) {
    ASSERT_TRUE(tela().ValidaConsumidor("11955550000", "", ""));  // the box is empty: no main telephone
    desk::TfrmPedido& t = tela();
    t.bldBairro->setCaption("");
    // This check does not stop at the first gap: district and telephone are both marked, under a
    // single message. The two EXPECT_NE at the end make sure that a filled item is not coloured as
    // well.
    EXPECT_FALSE(t.Vd_GravaPedidos());
    EXPECT_EQ(host.messages(), std::vector<std::string>{
                                   "Operação bloqueada. Existem dados do consumidor que não foram preenchidos."});
    EXPECT_EQ(t.lblBairro->fontColor(), desk::kMissingDataColour);
    EXPECT_EQ(t.lblTelefone->fontColor(), desk::kMissingDataColour);
    EXPECT_NE(t.lblConsumidor->fontColor(), desk::kMissingDataColour);
    EXPECT_NE(t.lblEndereco->fontColor(), desk::kMissingDataColour);
}

INSTANTIATE_DB_TEST_SUITE_P(PesquisaTest);

}  // namespace
}  // namespace desk_test
