// The desk over the demo branch that the reference host creates on first
// start: the telephones its notes list identify what they promise.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/data/datetime.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "support/screen_fixture.h"

namespace desk_test {
namespace {

using platform::Variant;
using test_support::Answer;

class DemoTest : public test_support::ScreenTest {
  protected:
    // The base version is not called, so Ana and the other consumers of the small branch do not
    // exist here. Telephones and amounts in these tests are those of schema::loadDemo.
    void carregaDados() override { schema::loadDemo(db()); }
};

TEST_P(DemoTest, MobileNumberShowsMariaWithHerOrder) {
    digitaTelefone("11987654321");
    confirma();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(texto(t.bldNmCons), "Maria Aparecida dos Santos");
    // The mobile number was typed, but the box ends up with the main telephone, its area code in
    // brackets.
    EXPECT_EQ(t.edtTelefone->text().toStdString(), "(11)32145678");
    EXPECT_EQ(texto(t.bldBairro), "Bela Vista");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 5,00");
    EXPECT_EQ(texto(t.lblTempoEntrega), "00:30");
    EXPECT_EQ(texto(t.lblMensagemTroco), "R$31,50");
    // Only a lower bound, so the demo data may gain orders and items without breaking this test.
    EXPECT_GE(t.dtsHistoricoVendas->rowCount(), 1);
    EXPECT_GE(t.dtsHistItemVendas->rowCount(), 1);
    EXPECT_TRUE(t.Vd_Consumidor());
}

TEST_P(DemoTest, TheListedNumbersBehaveAsTheNotesSay) {
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant(std::string())));
    // Called directly, an identification given up in the chooser reaches the test as EAbort. Typed
    // and confirmed on the screen, it ends without a message.
    EXPECT_THROW(tela().ValidaConsumidor("1132145678", "", ""), platform::EAbort);
    EXPECT_EQ(host.count("CriaTelaPed05300"), 1) << "a shared number";

    const std::pair<const char*, const char*> recusados[] = {
        {"1135556666", "Operação bloqueada. Consumidor encontra-se inativo."},
        {"1137779999", "Nenhum consumidor encontrado com este número"},
        {"1100000000", "Nenhum consumidor encontrado com este número"},
    };
    for (const auto& [numero, mensagem] : recusados) {
        // The check compares the whole list of messages, so those of the number before must be
        // gone.
        host.clear();
        EXPECT_FALSE(tela().ValidaConsumidor(numero, "", ""));
        EXPECT_EQ(host.messages(), std::vector<std::string>{mensagem}) << numero;
    }

    EXPECT_TRUE(tela().ValidaConsumidor("11976543210", "", ""));
    EXPECT_TRUE(tela().lblMensagemAniversario->isVisibleTo(&tela())) << "João, born this month";
    EXPECT_TRUE(tela().ValidaConsumidor("11991234567", "", ""));
    EXPECT_EQ(texto(tela().lblCelular), "11991234567");
    EXPECT_TRUE(tela().Vd_Consumidor()) << "only a mobile telephone";
}

// Without the instantiation these TEST_P cases would not run.
INSTANTIATE_DB_TEST_SUITE_P(DemoTest);

}  // namespace
}  // namespace desk_test
