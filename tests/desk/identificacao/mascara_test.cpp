// The telephone box without a database: the mask, the key filter, the length
// check of Enter, and the display texts of the history columns.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include "desk/tfrmpedido.h"
#include "support/scripted_host.h"

namespace {

using desk::TfrmPedido;

// gtest prints a failing row as raw bytes, since the struct has no stream operator; the index in
// the test name, counted from 0, tells which row it was.
struct CasoMascara {
    const char* valor;
    const char* esperado;
};

class MascaraTest : public ::testing::TestWithParam<CasoMascara> {};

TEST_P(MascaraTest, MasksTheTelephone) {
    // Mascara is called through the class, so the mask rules are tried without building a screen.
    // For "(123" the bracket and two digits fill the first three places, and the third digit
    // brings the closing bracket in before it: "(12)3".
    EXPECT_EQ(TfrmPedido::Mascara(GetParam().valor, "(99)999999999"), GetParam().esperado);
}

// The closing bracket comes with the third digit and not before, so "(12" stays as it is. The mask
// has 13 places. "(11)98765432a1" has 14 characters: the a stands in place 13 and is dropped, and
// the 1 after it moves into that place. "(11)9a" is shorter than the mask and keeps its letter.
INSTANTIATE_TEST_SUITE_P(
    Casos, MascaraTest,
    ::testing::Values(CasoMascara{"", ""}, CasoMascara{"1", "(1"}, CasoMascara{"(12", "(12"},
                      CasoMascara{"(123", "(12)3"},
                      // the keypad hands over bare digits
                      CasoMascara{"11987654321", "(11)987654321"},
                      CasoMascara{"1198765432", "(11)98765432"},
                      // longer than the mask: the characters past it stay
                      CasoMascara{"(11)9876543210", "(11)9876543210"},
                      // one longer than the mask: a non-digit in a digit place goes
                      CasoMascara{"(11)98765432a1", "(11)987654321"},
                      CasoMascara{"(11)9a", "(11)9a"}));

class TelefoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host.install();
        // With this flag raised, changes of the box's text go through the telephone handling; the
        // new order tests lower it around a clear() to empty the box while the consumer stays on
        // screen.
        tela.FTrataTelefone = true;
        tela.show();
        tela.edtTelefone->setFocus();
    }
    std::string caixa() const { return tela.edtTelefone->text().toStdString(); }
    // Declared before the screen: members are destroyed in reverse order, so the host outlives
    // tela and whatever tela does while it is destroyed.
    test_support::ScriptedHost host;
    TfrmPedido tela;
};

TEST_F(TelefoneTest, TypingMasksAndDropsLettersAndSymbols) {
    QTest::keyClicks(tela.edtTelefone, "11a9-8 x7");
    EXPECT_EQ(caixa(), "(11)987");
    QTest::keyClick(tela.edtTelefone, Qt::Key_Backspace);
    EXPECT_EQ(caixa(), "(11)98");
    // "(11)98" takes 6 of the 13 places, so 7 of these 8 digits fit and the final 5 is refused.
    QTest::keyClicks(tela.edtTelefone, "76543215");
    EXPECT_EQ(caixa(), "(11)987654321") << "at most 13 characters are typed";
    EXPECT_EQ(tela.edtTelefone->cursorPosition(), 13);
}

// A key as the X11 platform sends it: Delete carries the DEL control character.
void tecla(QWidget* w, Qt::Key key, const QString& texto, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // sendEvent runs the handlers before it returns, so the caller can check the box on the next
    // line. The text is given apart from the key: Delete has \x7f as its text and must still act
    // as an editing key.
    QKeyEvent press(QEvent::KeyPress, key, mods, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, texto);
    QApplication::sendEvent(w, &release);
}

TEST_F(TelefoneTest, EditingAndNavigationKeysWorkAsInAnyTextBox) {
    QTest::keyClicks(tela.edtTelefone, "11987654321");
    tecla(tela.edtTelefone, Qt::Key_Left, {});
    EXPECT_EQ(tela.edtTelefone->cursorPosition(), 12) << "the arrow moves the caret";
    tecla(tela.edtTelefone, Qt::Key_Delete, QStringLiteral("\x7f"));
    EXPECT_EQ(caixa(), "(11)98765432") << "Delete deletes the character after the caret";
    tecla(tela.edtTelefone, Qt::Key_Home, {});
    EXPECT_EQ(tela.edtTelefone->cursorPosition(), 0);
    tecla(tela.edtTelefone, Qt::Key_End, {});
    EXPECT_EQ(tela.edtTelefone->cursorPosition(), 12);

    // Ctrl+A selects everything; copy, then a typed digit replaces the selection.
    tecla(tela.edtTelefone, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    EXPECT_EQ(tela.edtTelefone->selectedText(), "(11)98765432");
    // Ctrl+C arrives with the control character \x03 as its text, which is no digit. A filter that
    // refused every text without digits would also stop copy, cut and select all.
    tecla(tela.edtTelefone, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "(11)98765432");
    QTest::keyClick(tela.edtTelefone, Qt::Key_2);
    EXPECT_EQ(caixa(), "(2");
    tecla(tela.edtTelefone, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    tecla(tela.edtTelefone, Qt::Key_X, QStringLiteral("\x18"), Qt::ControlModifier);
    EXPECT_EQ(caixa(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "(2");
    EXPECT_TRUE(host.calls.empty()) << "no key here is a command of the screen";
}

TEST_F(TelefoneTest, PastingKeepsTheDigitsThroughTheMask) {
    QApplication::clipboard()->setText(QStringLiteral("(11) 99999-0001"));
    tecla(tela.edtTelefone, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    EXPECT_EQ(caixa(), "(11)999990001");
    tecla(tela.edtTelefone, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("tel. 55 11 3333-0001"));
    // Shift+Insert is the second paste shortcut. The 12 digits make 14 characters, one more than
    // typing accepts; the length limit applies to typed digits and not to a paste.
    tecla(tela.edtTelefone, Qt::Key_Insert, {}, Qt::ShiftModifier);
    EXPECT_EQ(caixa(), "(55)1133330001") << "a pasted number is kept whole";
}

TEST_F(TelefoneTest, TabAndShiftTabLeaveTheBox) {
    // focusWidget answers for the active window, so the window is made active before the focus is
    // set and compared.
    QApplication::setActiveWindow(&tela);
    tela.edtTelefone->setFocus();
    QTest::keyClicks(tela.edtTelefone, "119");
    tecla(tela.edtTelefone, Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_NE(QApplication::focusWidget(), tela.edtTelefone);
    EXPECT_EQ(caixa(), "(11)9") << "Tab types nothing";
    QWidget* depois = QApplication::focusWidget();
    ASSERT_NE(depois, nullptr);
    tecla(depois, Qt::Key_Backtab, {}, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), tela.edtTelefone);
}

TEST_F(TelefoneTest, TextSetByCodeKeepsItsCharactersPastTheMask) {
    // A host parameter written with a dash, a stored number of 12 digits.
    const std::pair<const char*, const char*> casos[] = {
        {"(11)99999-0001", "(11)999990001"},
        {"551199990001", "(55)1199990001"},
        {"(11)9876543210", "(11)9876543210"},
    };
    for (const auto& [texto, esperado] : casos) {
        // Each call replaces the whole text. In "(11)99999-0001" the dash is dropped and 13
        // characters remain; the 12 digits of "551199990001" become 14 characters, and the last
        // one is kept.
        tela.defineTextoTelefone(texto);
        EXPECT_EQ(caixa(), esperado) << texto;
    }
    // Typing still stops at 13 characters; deleting works on the longer text.
    tela.defineTextoTelefone("(11)98765432");
    QTest::keyClicks(tela.edtTelefone, "109");
    EXPECT_EQ(caixa(), "(11)987654321");
    tela.defineTextoTelefone("551199990001");
    // From 14 characters Backspace leaves 13: the length limit must not stop a key that shortens
    // the text.
    QTest::keyClick(tela.edtTelefone, Qt::Key_Backspace);
    EXPECT_EQ(caixa(), "(55)119999000");
}

TEST_F(TelefoneTest, EnterWithoutAreaCodeWarnsAndEmptiesTheBox) {
    QTest::keyClicks(tela.edtTelefone, "119876543");  // "(11)9876543": 11 characters
    QTest::keyClick(tela.edtTelefone, Qt::Key_Return);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"O código DDD do Telefone deve ser informado."});
    EXPECT_EQ(caixa(), "");
    host.clear();
    QTest::keyClick(tela.edtTelefone, Qt::Key_Return);  // empty box: nothing
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TelefoneTest, TypingClearsTheConsumerArea) {
    tela.bldNmCons->setCaption("Ana");
    tela.bldEndereco->setCaption("Rua");
    tela.lblResidencial->setCaption("11911110001");
    tela.FVrTaxaEntrega = 5;
    tela.FCdBairro = "B1";
    QTest::keyClicks(tela.edtTelefone, "1");
    EXPECT_EQ(tela.bldNmCons->caption(), "");
    EXPECT_EQ(tela.bldEndereco->caption(), "");
    EXPECT_EQ(tela.FCdBairro, "");
    EXPECT_EQ(tela.FVrTaxaEntrega, 0);
    // The two captions are formatted differently: the fee has a space after R$, the total has
    // none. Both go back to zero, not to an empty text.
    EXPECT_EQ(tela.lblValorEntrega->caption(), "R$ 0,00");
    EXPECT_EQ(tela.lblMensagemValorTotal->caption(), "R$0,00");
    EXPECT_EQ(tela.lblResidencial->caption(), "11911110001") << "the telephones stay";
}

// Display texts of the history grids, codes outside the tables included.
class TextosTest : public ::testing::Test {
  protected:
    void SetUp() override { host.install(); }
    // Loads rows into a screen data set without running its row change.
    static void carrega(platform::ClientDataSet& ds, const char* campo,
                        const std::vector<std::string>& valores) {
        // append and post move the current row, which would run the handler while the values are
        // being loaded. It is put back at the end, so the screen is left wired as before.
        auto scroll = ds.afterScroll;
        ds.afterScroll = nullptr;
        ds.createDataSet();
        for (const std::string& v : valores) {
            ds.append();
            ds.fieldByName(campo).setAsString(v);
            ds.post();
        }
        ds.afterScroll = scroll;
    }
    static std::vector<std::string> textos(platform::ClientDataSet& ds, const char* campo) {
        std::vector<std::string> out;
        const int f = ds.fieldByName(campo).index();
        for (int r = 0; r < ds.recordCount(); ++r) out.push_back(ds.displayTextAt(r, f));
        return out;
    }
    test_support::ScriptedHost host;
    TfrmPedido tela;
};

TEST_F(TextosTest, OrderStatus) {
    carrega(tela.cdsHistoricoVendas, "IDSTCOMANDA", {"0", "1", "2", "3", "P", "5", "6", "4", "7", ""});
    EXPECT_EQ(textos(tela.cdsHistoricoVendas, "IDSTCOMANDA"),
              (std::vector<std::string>{"Em processamento...", "Pendente", "Em Produção", "Produzido",
                                        "Impresso", "Expedido", "Fechado", "Cancelado", "", ""}));
}

TEST_F(TextosTest, ItemStatusFollowsTheCatalogue) {
    // Items have their own codes: 6 is "Cancelado" here but "Fechado" for an order, and 5,
    // "Expedido" for an order, is unknown here.
    carrega(tela.cdsHistItemVendas, "IDSTPRCOMVEN", {"1", "2", "3", "4", "6", "5", "9"});
    // The lower-case keys find the catalogue's lines; unknown codes show nothing.
    EXPECT_EQ(textos(tela.cdsHistItemVendas, "IDSTPRCOMVEN"),
              (std::vector<std::string>{"Pendente", "Em Produção", "Produzido", "Entregue", "Cancelado",
                                        "", ""}));
}

TEST_F(TextosTest, OrderNumber) {
    // Each DLV_ is taken out wherever it stands, so "XDLV_1DLV_2" gives "X12". ENC_ goes only when
    // the text has no DLV_: "ENC_7" gives "7", but "DLV_ENC_5" gives "ENC_5". A text with neither
    // prefix shows nothing.
    carrega(tela.cdsHistoricoVendas, "DSCOMANDA",
            {"DLV_123", "ENC_7", "BALCAO 9", "DLV_ENC_5", "ENC_DLV_5", "XDLV_1DLV_2", ""});
    EXPECT_EQ(textos(tela.cdsHistoricoVendas, "DSCOMANDA"),
              (std::vector<std::string>{"123", "7", "", "ENC_5", "ENC_5", "X12", ""}));
}

TEST_F(TextosTest, Origin) {
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"DLV_IFO", "IFOOD"}, {"DLV_QOR", "QOR"},     {"DLV_FNC", "QOR"},   {"DLV_SAT", "QOR"},
        {"TGO_APP", "TGAPP"}, {"BAL_ALP", "NAPP"},    {"DLV_99F", "99FOOD"}, {"DLV_4AL", "4ALL"},
        {"BGR_4AL", "4ALL"},  {"DLV_ANT", "Anota Ai"}, {"DLV_ABF", "ABRAFOOD"}, {"DLV_WZP", "WPP"},
        {"ZZZ_XXX", ""},      {"dlv_ifo", ""},        {"", ""},
    };
    std::vector<std::string> codigos, esperados;
    for (const auto& [c, e] : casos) {
        codigos.push_back(c);
        esperados.push_back(e);
    }
    carrega(tela.cdsHistoricoVendas, "IDORGCMDVENDA", codigos);
    EXPECT_EQ(textos(tela.cdsHistoricoVendas, "IDORGCMDVENDA"), esperados);
}

}  // namespace
