// Keys and button states of the order screen, driven with real key events on
// the shown screen. A watching subclass records which command each key runs.
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <set>

#include "desk/tfrmpedido.h"
#include "support/scripted_host.h"

namespace {

using desk::TfrmPedido;
using platform::ClientDataSet;
using platform::Variant;

// The listed commands are replaced by recorders, so their real work does not run. Key handling,
// ControleBotoes and the exit command remain those of TfrmPedido and are what the tests exercise.
class WatchedScreen : public TfrmPedido {
  public:
    std::vector<std::string> comandos;
    std::vector<std::string> telefones;  // ValidaConsumidor's telephone argument
    std::function<void()> durante;       // runs inside a command, as a modal screen would
// The name is recorded before durante runs, so a command started again from inside durante would
// show up as a second entry. override makes the build fail if a command is renamed or changes its
// signature; otherwise the real command would quietly run in place of the recorder.
#define OBSERVA(nome)                \
    void nome() override {           \
        comandos.push_back(#nome);   \
        if (durante) durante();      \
    }
    OBSERVA(dxfPesqConsClick)
    OBSERVA(sbtEditarConsumidorClick)
    OBSERVA(sbtEndEntregaClick)
    OBSERVA(sbtHistoricoEnderecoClick)
    OBSERVA(dxfHistoricoPedidosClick)
    OBSERVA(dxfTelefoneClick)
    OBSERVA(sbtNovoConsClick)
    OBSERVA(dxfRecebimentoClick)
    OBSERVA(dxfAlterarPedidoClick)
    OBSERVA(dxfCancelarProdutoClick)
    OBSERVA(dxfNovoPedidoClick)
    OBSERVA(dxfDataEntregaClick)
#undef OBSERVA
    bool ValidaConsumidor(const std::string& telefone, const std::string& cdConsumidor,
                          const std::string& cdCliente) override {
        comandos.push_back("ValidaConsumidor");
        // Joined with bars so that empty arguments stay visible: a telephone alone is recorded as
        // "1198765432||".
        telefones.push_back(telefone + "|" + cdConsumidor + "|" + cdCliente);
        return false;
    }
};

// One order in the history, with or without items.
// The row change stays out of it: it would read the order's payments from the
// data service, which these tests do not start.
void umPedido(TfrmPedido& frm, const std::string& status, bool comItens) {
    // Taken off before the first dataset call and put back at the end, since append and post can
    // change the current row. The screen under test keeps its own handler afterwards.
    auto mudancaDeLinha = frm.cdsHistoricoVendas.afterScroll;
    frm.cdsHistoricoVendas.afterScroll = nullptr;
    frm.cdsHistoricoVendas.createDataSet();
    frm.cdsHistoricoVendas.append();
    frm.cdsHistoricoVendas.fieldByName("CDFILIAL").setAsString("0001");
    frm.cdsHistoricoVendas.fieldByName("NRVENDAREST").setAsString("0000000001");
    frm.cdsHistoricoVendas.fieldByName("IDSTCOMANDA").setAsString(status);
    frm.cdsHistoricoVendas.post();
    // Opened even when no item follows, so "without items" means an open, empty dataset and not a
    // closed one.
    frm.cdsHistItemVendas.createDataSet();
    if (comItens) {
        frm.cdsHistItemVendas.append();
        frm.cdsHistItemVendas.fieldByName("NRVENDAREST").setAsString("0000000001");
        frm.cdsHistItemVendas.fieldByName("NMPRODUTO").setAsString("Pizza");
        frm.cdsHistItemVendas.post();
    }
    frm.cdsHistoricoVendas.afterScroll = mudancaDeLinha;
}

// Returns the object names of the enabled buttons among these ten. Search, keypad and exit are
// left out because ControleBotoes does not govern them; they have a test of their own. isEnabled()
// does not depend on visibility, so this also works on a screen that was never shown.
std::set<std::string> habilitados(TfrmPedido& frm) {
    std::set<std::string> on;
    for (QWidget* b : std::initializer_list<QWidget*>{
             frm.dxfRecebimento, frm.dxfAlterarPedido, frm.dxfCancelarProduto, frm.sbtEndEntrega,
             frm.sbtHistoricoEndereco, frm.dxfHistoricoPedidos, frm.dxfNovoPedido,
             frm.dxfDataEntrega, frm.sbtEditarConsumidor, frm.sbtNovoCons})
        if (b->isEnabled()) on.insert(b->objectName().toStdString());
    return on;
}

// host is declared before frm, so it is destroyed after it and is still there while the screen is
// torn down.
struct Teclado : ::testing::Test {
    test_support::ScriptedHost host;
    WatchedScreen frm;
    void SetUp() override {
        host.install();
        frm.show();
        frm.activateWindow();
    }
    // Delivers press and release straight to the telephone box before returning, so results can be
    // checked at once. With a modifier, keyClick first presses the modifier as a key of its own,
    // which matters for the Alt cases.
    void tecla(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(frm.edtTelefone, static_cast<Qt::Key>(key), mods);
    }
};

TEST_F(Teclado, ButtonRulesFollowOrderStatusItemsConsumerModeAndPermissions) {
    // Comparing rows shows what drives a button. Status "1" without items lacks the payment,
    // product-cancel and date buttons that status "2" with items has. Status "3" without a
    // consumer name lacks both address buttons, the order history and the new order. Mode "E"
    // enables the date button even with an empty history. The permission "S" enables the two
    // consumer buttons without any consumer or order.
    const struct {
        const char* caso;
        const char* status;  // nullptr: empty history
        bool itens;
        const char* consumidor;
        const char* tipoPedido;
        const char* permissao;  // FIdPerEdtConsFCxa and FIdPerCadConsFCxa
        std::set<std::string> esperados;
    } casos[] = {
        {"no consumer, empty history", nullptr, false, "", "", "N", {}},
        {"no consumer, both permissions", nullptr, false, "", "", "S",
         {"sbtEditarConsumidor", "sbtNovoCons"}},
        {"printed order with items", "P", true, "Maria", "", "N",
         {"dxfHistoricoPedidos", "dxfNovoPedido", "dxfDataEntrega"}},
        {"cancelled order without items", "4", false, "Maria", "", "N",
         {"dxfHistoricoPedidos", "dxfNovoPedido"}},
        {"open order without items", "1", false, "Maria", "", "N",
         {"dxfAlterarPedido", "sbtEndEntrega", "sbtHistoricoEndereco", "dxfHistoricoPedidos",
          "dxfNovoPedido"}},
        {"order in production with items", "2", true, "Maria", "", "S",
         {"dxfRecebimento", "dxfAlterarPedido", "dxfCancelarProduto", "sbtEndEntrega",
          "sbtHistoricoEndereco", "dxfHistoricoPedidos", "dxfNovoPedido", "dxfDataEntrega",
          "sbtEditarConsumidor", "sbtNovoCons"}},
        {"produced order, no consumer name", "3", true, "", "", "N",
         {"dxfRecebimento", "dxfAlterarPedido", "dxfCancelarProduto", "dxfDataEntrega"}},
        {"scheduled-order mode, empty history", nullptr, false, "", "E", "N", {"dxfDataEntrega"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new screen for each case, so no button state or dataset carries over from the one
        // before.
        TfrmPedido tela;
        if (c.status) umPedido(tela, c.status, c.itens);
        tela.bldNmCons->setCaption(c.consumidor);
        tela.FIdTipoPedido = c.tipoPedido;
        tela.FIdPerEdtConsFCxa = c.permissao;
        tela.FIdPerCadConsFCxa = c.permissao;
        // Called once the order, caption, mode and permissions are in place, because the button
        // states are worked out from them at this moment.
        tela.ControleBotoes();
        EXPECT_EQ(habilitados(tela), c.esperados);
    }
}

TEST_F(Teclado, ButtonRulesLeaveSearchKeypadAndExitAlone) {
    // Disabled first, so that the rules would be caught if they switched any of the three back on.
    for (QWidget* b : std::initializer_list<QWidget*>{frm.dxfPesqCons, frm.dxfTelefone, frm.dxfSair})
        b->setEnabled(false);
    frm.ControleBotoes();
    EXPECT_FALSE(frm.dxfPesqCons->isEnabled());
    EXPECT_FALSE(frm.dxfTelefone->isEnabled());
    EXPECT_FALSE(frm.dxfSair->isEnabled());
}

TEST_F(Teclado, FunctionKeysRunTheirCommandOnlyWhileTheButtonIsEnabled) {
    // F2 and Escape are missing here because they act whatever the state of their buttons, as a
    // later test shows.
    const struct {
        int key;
        QWidget* botao;
        const char* comando;
    } teclas[] = {
        {Qt::Key_F3, frm.sbtEditarConsumidor, "sbtEditarConsumidorClick"},
        {Qt::Key_F4, frm.sbtEndEntrega, "sbtEndEntregaClick"},
        {Qt::Key_F5, frm.sbtHistoricoEndereco, "sbtHistoricoEnderecoClick"},
        {Qt::Key_F6, frm.dxfHistoricoPedidos, "dxfHistoricoPedidosClick"},
        {Qt::Key_F7, frm.dxfTelefone, "dxfTelefoneClick"},
        {Qt::Key_F8, frm.sbtNovoCons, "sbtNovoConsClick"},
        {Qt::Key_F9, frm.dxfRecebimento, "dxfRecebimentoClick"},
        {Qt::Key_F10, frm.dxfAlterarPedido, "dxfAlterarPedidoClick"},
        {Qt::Key_F11, frm.dxfCancelarProduto, "dxfCancelarProdutoClick"},
        {Qt::Key_F12, frm.dxfNovoPedido, "dxfNovoPedidoClick"},
    };
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.comando);
        t.botao->setEnabled(false);
        // Cleared before the press with the button disabled and not again, so the single entry at
        // the end must come from the second press.
        frm.comandos.clear();
        tecla(t.key);
        EXPECT_TRUE(frm.comandos.empty());
        t.botao->setEnabled(true);
        tecla(t.key, Qt::ShiftModifier);  // function keys act whatever modifier is held
        EXPECT_EQ(frm.comandos, std::vector<std::string>{t.comando});
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Teclado, AKeyReleasedWhileItsCommandShowsAScreenRunsTheCommandOnce) {
    // A real display delivers the release while the command's modal screen is
    // open; the press then travels on to the parent controls afterwards.
    frm.durante = [this] {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F6, Qt::NoModifier);
        // sendEvent handles the event before it returns and does not take ownership, so an event
        // on the stack is fine here; postEvent would need one on the heap.
        QApplication::sendEvent(frm.edtTelefone, &release);
    };
    tecla(Qt::Key_F6);
    EXPECT_EQ(frm.comandos, std::vector<std::string>{"dxfHistoricoPedidosClick"});
}

TEST_F(Teclado, SearchAndExitAlwaysAct) {
    // With both buttons disabled, F2 must still search and Escape must still close the screen with
    // the exit result in entries 0 and 7.
    frm.dxfPesqCons->setEnabled(false);
    frm.dxfSair->setEnabled(false);
    tecla(Qt::Key_F2);
    EXPECT_EQ(frm.comandos, std::vector<std::string>{"dxfPesqConsClick"});
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(frm.isVisible());
    EXPECT_EQ(frm.FRetorno[0], "VENDA_DELIVERY");
    EXPECT_EQ(frm.FRetorno[7], "B");
}

// A command that opens a modal host screen: the attendant works that screen
// with the keyboard (here Enter confirms it) before the command ends.
class ScreenWithModalCommand : public TfrmPedido {
  public:
    std::vector<std::string> comandos;
    // The dialog is shown, not executed, so no nested event loop waits for a user. The Return is
    // sent while the outer key press is still being handled, which is where a second run of the
    // command could start. campo is declared after its parent and so is destroyed first; it leaves
    // the dialog's child list and is not deleted twice.
    void abreTela(const char* comando) {
        comandos.push_back(comando);
        QDialog tela;
        QLineEdit campo(&tela);
        tela.show();
        QTest::keyClick(&campo, Qt::Key_Return);
    }
    void dxfPesqConsClick() override { abreTela("dxfPesqConsClick"); }
    void dxfTelefoneClick() override { abreTela("dxfTelefoneClick"); }
    void sbtNovoConsClick() override { abreTela("sbtNovoConsClick"); }
    bool ValidaConsumidor(const std::string&, const std::string&, const std::string&) override {
        abreTela("ValidaConsumidor");  // the consumer chooser
        return false;
    }
};

TEST_F(Teclado, AKeyRunsItsCommandOnceEvenWhenTheCommandOpensAModalScreen) {
    const struct {
        int key;
        const char* comando;
    } teclas[] = {
        {Qt::Key_F2, "dxfPesqConsClick"},
        {Qt::Key_F7, "dxfTelefoneClick"},
        {Qt::Key_F8, "sbtNovoConsClick"},
        {Qt::Key_Return, "ValidaConsumidor"},
    };
    ScreenWithModalCommand tela;
    // F8 needs its button enabled, and ControleBotoes below enables it from this permission.
    tela.FIdPerCadConsFCxa = "S";
    tela.show();
    tela.ControleBotoes();
    for (const auto& t : teclas) {
        SCOPED_TRACE(t.comando);
        // Reset for every key: Enter needs a number with an area code to get as far as
        // ValidaConsumidor, and the dialog of the previous pass may have taken the focus.
        tela.edtTelefone->setText("(11)987654321");
        tela.edtTelefone->setFocus();
        tela.comandos.clear();
        QTest::keyClick(tela.edtTelefone, static_cast<Qt::Key>(t.key));
        // One entry means that neither the Return typed in the dialog nor the rest of the outer
        // key press started the command again.
        EXPECT_EQ(tela.comandos, std::vector<std::string>{t.comando});
    }
}

TEST_F(Teclado, EnterNeedsTheAreaCode) {
    // 11 characters: area code and 7 digits; 12: area code and 8 digits.
    frm.edtTelefone->setText("(11)9876543");
    tecla(Qt::Key_Return);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"O código DDD do Telefone deve ser informado."});
    EXPECT_EQ(host.callsOf("Mensagem").at(0).args.at(1).asInteger(), 3);
    // The refused number is wiped from the box, so the attendant starts over, and no consumer is
    // looked up.
    EXPECT_EQ(frm.edtTelefone->text(), "");
    EXPECT_TRUE(frm.comandos.empty());

    host.clear();
    frm.edtTelefone->setText("(11)98765432");
    // The keypad's Enter is a different key code from Return and must act alike. The brackets are
    // stripped before the lookup: "(11)98765432" is passed on as "1198765432".
    tecla(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(frm.telefones, std::vector<std::string>{"1198765432||"});

    // An empty box is not a short number: Enter then does nothing and shows no message.
    frm.edtTelefone->setText("");
    frm.comandos.clear();
    tecla(Qt::Key_Return);
    EXPECT_TRUE(frm.comandos.empty());
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Teclado, AltAloneOpensTheDeliveryDateStepEvenWhenItsButtonIsDisabled) {
    frm.dxfDataEntrega->setEnabled(false);
    // Alt is sent as the key itself, with no modifier flag.
    tecla(Qt::Key_Alt);
    EXPECT_EQ(frm.comandos, std::vector<std::string>{"dxfDataEntregaClick"});
}

TEST_F(Teclado, AltF4RunsTheAddressCommandAndDoesNotCloseTheScreen) {
    // Enabled because F4 runs nothing while this button is disabled.
    frm.sbtEndEntrega->setEnabled(true);
    tecla(Qt::Key_F4, Qt::AltModifier);  // Alt goes down first: the date step runs at once
    EXPECT_EQ(frm.comandos, (std::vector<std::string>{"dxfDataEntregaClick", "sbtEndEntregaClick"}));
    EXPECT_TRUE(frm.isVisible());
}

TEST_F(Teclado, CtrlDeleteNeverReachesTheTelephoneBox) {
    frm.edtTelefone->setText("(11)98765432");
    // setText leaves the caret at the end, where Delete has nothing to remove and the test would
    // prove nothing. Position 4 is just behind the closing bracket, so the plain Delete below
    // takes the 9.
    frm.edtTelefone->setCursorPosition(4);
    tecla(Qt::Key_Delete, Qt::ControlModifier);  // would delete the word after the caret
    EXPECT_EQ(frm.edtTelefone->text(), "(11)98765432");
    frm.edtTelefone->setCursorPosition(4);
    tecla(Qt::Key_Delete);  // a plain Delete still edits
    EXPECT_EQ(frm.edtTelefone->text(), "(11)8765432");
}

TEST_F(Teclado, ExitCommandFillsTheResultAndCloses) {
    // Filled with "x" so that the empty strings expected below must have been written by the exit
    // command and are not just left from the start.
    for (auto& r : frm.FRetorno) r = "x";
    frm.FRetornoFlag = true;
    frm.dxfSair->click();
    EXPECT_EQ(frm.FRetorno[0], "VENDA_DELIVERY");
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(frm.FRetorno[i], "") << i;
    EXPECT_EQ(frm.FRetorno[7], "B");
    EXPECT_EQ(frm.FRetorno[8], "");
    EXPECT_FALSE(frm.FRetornoFlag);
    EXPECT_FALSE(frm.isVisible());
}

TEST_F(Teclado, ShowingFocusesTheTelephoneAndOperatorDataKeepsNoChangeLog) {
    // focusWidget() gives the screen's own focus child, so this holds even if another window is
    // active.
    EXPECT_EQ(frm.focusWidget(), frm.edtTelefone);
    frm.cdsControleAcess.createDataSet();
    // Read after the dataset is created, so opening it must not switch the change log on.
    EXPECT_FALSE(frm.cdsControleAcess.logChanges);
}

}  // namespace
