// The reference host's dialogs, driven offscreen as an attendant would.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include "app/dialogs/calendar_dialog.h"
#include "app/common/dataset_model.h"
#include "app/dialogs/keypad_dialog.h"
#include "app/dialogs/message_dialogs.h"
#include "app/till/qt_host.h"
#include "app/dialogs/search_dialog.h"
#include "app/till/till_window.h"
#include "platform/data/clientdataset.h"
#include "support/modal.h"

namespace {

using test_support::whenModal;
using test_support::whenModalOver;

// Drives message boxes, the keypad, the search list, the calendar and the till window through
// their real widgets, checking both what they show and what they answer. The modal tests follow
// one order: whenModal is given the action first, then the call that blocks in the dialog runs,
// and the values the action captured are checked after it returns. Buttons are found by their
// visible Portuguese caption, so a changed caption breaks the lookup. The search tests share a
// small dataset whose current record carries the dialog's answer. The till window tests pass a
// callback in place of the desk and listen to deskClosed.
QPushButton* buttonWithText(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QStringList buttonTexts(QWidget* w) {
    QStringList texts;
    for (QPushButton* b : w->findChildren<QPushButton*>()) texts << b->text();
    // Sorting makes the list independent of the order in which the box holds its buttons: Sim
    // followed by Não still compares equal to Não, Sim.
    texts.sort();
    return texts;
}

TEST(MessageDialog, QuestionOffersSimAndNaoWithTheAskedDefault) {
    app::QtDialogs dialogs;
    // Both defaults run through the same steps, so a dialog that ignored defaultYes and fixed one
    // button as default would fail one of the two rounds.
    for (bool defaultYes : {true, false}) {
        QStringList seen;
        QString defaultText;
        whenModal([&](QWidget* box) {
            seen = buttonTexts(box);
            auto* mb = qobject_cast<QMessageBox*>(box);
            // The caption is copied out here because the box and its buttons can be gone by the
            // time showMessage returns.
            defaultText = mb->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Return);  // takes the default
        });
        const bool answer = dialogs.showMessage("Confirma o pedido?", 1, defaultYes);
        EXPECT_EQ(seen, (QStringList{"Não", "Sim"}));
        EXPECT_EQ(defaultText, defaultYes ? "Sim" : "Não");
        EXPECT_EQ(answer, defaultYes);
    }
}

TEST(MessageDialog, EscapeDeclinesAQuestion) {
    app::QtDialogs dialogs;
    // The question is asked with yes as its default, so the false answer shows that Escape
    // declines and does not simply take the default as Return does.
    whenModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs.showMessage("Confirma?", 1, true));
}

TEST(MessageDialog, InformingKindsShowOneOkAndTheirIcon) {
    app::QtDialogs dialogs;
    // Kind 1 is absent because it is the question, with two buttons and an answer that matters;
    // these three only inform, so the return value is not looked at.
    const std::pair<int, QMessageBox::Icon> kinds[] = {
        {0, QMessageBox::Information}, {2, QMessageBox::Warning}, {3, QMessageBox::Critical}};
    for (auto [kind, icon] : kinds) {
        QStringList seen;
        // NoIcon matches none of the expected icons, so the comparison fails if the action never
        // got to read the box.
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        QString text;
        whenModal([&](QWidget* box) {
            auto* mb = qobject_cast<QMessageBox*>(box);
            seen = buttonTexts(box);
            shown = mb->icon();
            text = mb->text();
            mb->defaultButton()->click();
        });
        dialogs.showMessage("Operação bloqueada.", kind, false);
        EXPECT_EQ(seen, QStringList{"OK"}) << kind;
        EXPECT_EQ(shown, icon) << kind;
        EXPECT_EQ(text, "Operação bloqueada.");
    }
}

TEST(MessageDialog, MethodFailureIsASentenceWithTheTechnicalTextBehindDetalhes) {
    app::QtDialogs dialogs;
    QString text, details, before, after;
    // Both flags start with the opposite of what is expected at the end, so the test cannot pass
    // when the action does not run or the button is not found.
    bool shownBefore = true, shownAfter = false;
    whenModal([&](QWidget* box) {
        auto* mb = qobject_cast<QMessageBox*>(box);
        text = mb->text();
        details = mb->detailedText();
        QPushButton* detalhes = nullptr;
        for (QPushButton* b : mb->findChildren<QPushButton*>())
            if (b->text() == "Detalhes") detalhes = b;
        // QMessageBox shows its detailed text in a text edit of its own. Whether that widget is
        // visible tells if the detail is folded away; a missing widget counts as not shown.
        auto* detail = mb->findChild<QTextEdit*>();
        shownBefore = detail && detail->isVisible();
        if (detalhes) {
            before = detalhes->text();
            detalhes->click();
            // Read from the same button after the click: one button both opens and closes the
            // detail, and its caption has to follow.
            after = detalhes->text();
            shownAfter = detail && detail->isVisible();
        }
        mb->defaultButton()->click();
    });
    dialogs.showMethodFailure("getPedidos", "Cli_Ped04700", "0001-12",
                              "no such table: VENDAREST (SELECT * FROM VENDAREST)");
    EXPECT_EQ(text, "Não foi possível carregar os pedidos do consumidor.");
    EXPECT_FALSE(text.contains("VENDAREST"));
    EXPECT_EQ(before, "Detalhes");
    EXPECT_FALSE(shownBefore) << "the detail is behind the button";
    EXPECT_TRUE(shownAfter);
    EXPECT_EQ(after, "Ocultar detalhes");
    // The detail must carry the method, the unit, the number and both halves of the error text,
    // since the sentence shown to the attendant holds none of the database wording.
    for (const char* part : {"getPedidos", "Cli_Ped04700", "0001-12", "no such table: VENDAREST",
                             "SELECT * FROM VENDAREST"})
        EXPECT_TRUE(details.contains(QString::fromUtf8(part))) << part;
}

TEST(Keypad, TypesDigitsOnlyUpToTheMaximumLength) {
    app::KeypadDialog keypad("Número de Telefone", "Informe o telefone",
                             "Telefone deve ser informado", 11);
    whenModal([](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>("edtValor");
        // The letter and the brackets are dropped, which leaves fourteen digits, 11987654321099.
        // The limit of 11 then cuts the last three, giving 11987654321. Dropped characters
        // therefore must not use up places in the limit.
        QTest::keyClicks(edit, "11a9(8)7654321099");
        buttonWithText(dialog, "OK")->click();
    });
    ASSERT_EQ(keypad.exec(), QDialog::Accepted);
    EXPECT_EQ(keypad.value(), "11987654321");
}

TEST(Keypad, ButtonsTypeAndEmptyValueIsRefusedWithItsMessage) {
    app::KeypadDialog keypad("Altera Número Pedido", "Informe o número do pedido.",
                             "O número do pedido deve ser informado.", 10);
    QString refusal;
    whenModal([&](QWidget* dialog) {
        // The inner action has to be registered before OK is clicked below, because that click
        // opens the refusal box and does not return until the box is closed. Passing dialog lets
        // the helper tell the new box from the keypad that is already modal.
        whenModalOver(dialog, [&, dialog](QWidget* box) {
            refusal = qobject_cast<QMessageBox*>(box)->text();
            qobject_cast<QMessageBox*>(box)->buttons().first()->click();
            // The box has been dismissed by now, so the keypad takes clicks again. It must still
            // be open after the refusal, and this time OK finds 42 and accepts it.
            buttonWithText(dialog, "4")->click();
            buttonWithText(dialog, "2")->click();
            buttonWithText(dialog, "OK")->click();
        });
        buttonWithText(dialog, "OK")->click();  // empty: refused
    });
    ASSERT_EQ(keypad.exec(), QDialog::Accepted);
    EXPECT_EQ(refusal, "O número do pedido deve ser informado.");
    EXPECT_EQ(keypad.value(), "42");
}

TEST(Keypad, HostAnswersFalseAndKeepsTheTextWhenCancelled) {
    platform::db::Connection db;
    app::QtHost qtHost(db, "/tmp");
    std::string value = "119";
    whenModal([](QWidget* dialog) { buttonWithText(dialog, "Cancelar")->click(); });
    EXPECT_FALSE(qtHost.TecladoNumerico(value, "t", "p", "e", 11, 0, 1, 0, 0, 0));
    // The false answer alone is not enough: the string handed in by the caller must still read 119
    // after the cancel.
    EXPECT_EQ(value, "119");
}

// Keeps a copy of the parameters that the desk callback gets by reference, so they can be compared
// after the callback has returned.
struct VariantArrayHolder {
    platform::VariantArray params;
};

class SearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ds.name = "adqConsumidor";
        ds.addFieldDef("CDCONSUMIDOR", platform::FieldType::String, 21, "Código");
        ds.addFieldDef("NMCONSUMIDOR", platform::FieldType::String, 50, "Nome");
        // The last argument hides this field, which is why the model below has two columns for
        // three fields.
        ds.addFieldDef("CDCLIENTE", platform::FieldType::String, 21, "Cliente", false);
        ds.createDataSet();
        const char* rows[][3] = {
            {"1", "Ana Souza", "C1"}, {"2", "Bruno Lima", "C1"}, {"3", "Ana Paula", "C2"}};
        for (auto& r : rows) {
            ds.append();
            ds.fieldByName("CDCONSUMIDOR").setAsString(r[0]);
            ds.fieldByName("NMCONSUMIDOR").setAsString(r[1]);
            ds.fieldByName("CDCLIENTE").setAsString(r[2]);
            ds.post();
        }
        // The loop ends on the row it added last, code 3. Two of the tests expect a pick to make
        // code 3 current, and without this step they could pass with a dialog that moved nothing.
        ds.first();
    }
    platform::ClientDataSet ds;
};

TEST_F(SearchTest, ListsVisibleFieldsWithTheirLabels) {
    app::DataSetModel model(ds);
    // The tester checks the model against Qt's rules for item models, on creation and on later
    // changes; in Fatal mode a broken rule aborts the test program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), "Ana Paula");
}

TEST_F(SearchTest, TypingNarrowsAndThePickedRowBecomesCurrent) {
    app::SearchDialog dialog(ds);
    int shownAfterTyping = -1;
    whenModal([&](QWidget*) {
        QTest::keyClicks(dialog.searchBox(), "ana");
        shownAfterTyping = dialog.table()->model()->rowCount();
        // Row 1 counts within the narrowed list: Ana Souza is 0 and Ana Paula is 1. The dialog has
        // to map it back to the dataset, where the second row is Bruno Lima, so using the view's
        // row number directly would pick code 2.
        dialog.table()->selectRow(1);  // the second "Ana"
        buttonWithText(&dialog, "OK")->click();
    });
    ASSERT_TRUE(dialog.pick());
    EXPECT_EQ(shownAfterTyping, 2);
    EXPECT_EQ(ds.fieldByName("CDCONSUMIDOR").asString(), "3");
}

TEST_F(SearchTest, ArrowsMoveWhileTypingAndEnterPicks) {
    app::SearchDialog dialog(ds);
    whenModal([&](QWidget*) {
        QTest::keyClicks(dialog.searchBox(), "a");  // all three have an "a"
        // The arrows go to the search box, which keeps the focus, and still move the list. Two
        // steps must end on the third row, so typing has to leave the first row selected: 0, then
        // 1, then 2.
        QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
        QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    });
    ASSERT_TRUE(dialog.pick());
    EXPECT_EQ(ds.fieldByName("CDCONSUMIDOR").asString(), "3");
}

TEST_F(SearchTest, CancelLeavesTheCurrentRow) {
    // Moves away from the record SetUp leaves current, so a dialog that went back to the first row
    // on cancel would be noticed.
    ds.setRecNo(2);
    app::SearchDialog dialog(ds);
    whenModal([&](QWidget*) { buttonWithText(&dialog, "Cancelar")->click(); });
    EXPECT_FALSE(dialog.pick());
    EXPECT_EQ(ds.recNo(), 2);
}

TEST(Calendar, AnswersTheRegionalShortDateOrNothing) {
    app::CalendarDialog dialog;
    // It opens on today, highlighted where today is shown.
    const auto* dias = dialog.calendar()->findChild<QTableView*>();
    // The day grid is a child widget that QCalendarWidget builds for itself; the assertion stops
    // the test before a null grid is used.
    ASSERT_NE(dias, nullptr);
    EXPECT_EQ(dialog.calendar()->selectedDate(), QDate::currentDate());
    EXPECT_EQ(dias->currentIndex().data().toInt(), QDate::currentDate().day());
    // Day 24 cannot be a month, so an answer with day and month swapped could not look right by
    // accident.
    dialog.calendar()->setSelectedDate(QDate(2026, 12, 24));
    whenModal([&](QWidget*) { buttonWithText(&dialog, "OK")->click(); });
    EXPECT_EQ(dialog.choose(), "24/12/2026");
    // Names of months and days in Portuguese, whatever the machine's language.
    EXPECT_EQ(dialog.calendar()->locale().monthName(12), QStringLiteral("dezembro"));
    // The same dialog is opened a second time with the December date still selected; cancelling
    // must not hand that earlier answer back.
    whenModal([&](QWidget*) { buttonWithText(&dialog, "Cancelar")->click(); });
    EXPECT_EQ(dialog.choose(), "");
}

// Every host screen the desk calls is a real one now; a drawer is a printer's.
TEST(HostDrawer, ADeskThatNamesNoPrinterPortIsToldSo) {
    platform::db::Connection db;
    app::QtHost qtHost(db, "/tmp");
    // The drawer is a printer's now: a desk that names no printer port is told so.
    try {
        qtHost.VerificaStatusGaveta("0", "");
        ADD_FAILURE() << "a drawer answered without a printer port";
    } catch (const std::exception& e) {
        // Compares the characters; a plain equality check on two C strings would compare their
        // addresses.
        EXPECT_STREQ(e.what(), "Nenhuma porta de impressora foi informada.");
    }
}

TEST(TillWindow, F5OpensTheDeskWithTheSixParametersAndLogsTheResult) {
    VariantArrayHolder seen;
    app::TillWindow window({"0001 - Centro", "001", "0001 - Ana", "sqlite:x"},
                           [&](const platform::VariantArray& params) {
                               seen.params = params;
                               // Only slot 0 is filled, so the ten others stay null and the logged
                               // line continues with null after the first value.
                               platform::Variant result = platform::Variant::array(11);
                               result[0] = "VENDA_DELIVERY";
                               return result;
                           });
    window.setParams({"0000000012", "11987654321", "DLV_12", "0000000034", "7", "E"});
    QString logged;
    QObject::connect(&window, &app::TillWindow::deskClosed,
                     [&](const QString& line) { logged = line; });
    window.show();
    window.activateWindow();
    // Qt delivers a shortcut only in an active window, so without this wait the F5 below could go
    // unnoticed.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.paramEdit(0), Qt::Key_F5);
    EXPECT_EQ(seen.params, (platform::VariantArray{"0000000012", "11987654321", "DLV_12",
                                                   "0000000034", "7", "E"}));
    EXPECT_TRUE(logged.startsWith(R"(result: ["VENDA_DELIVERY",null,)")) << logged.toStdString();
}

TEST(TillWindow, NamesWhatTheStartChecksFoundBeforeTheDeskIsOpened) {
    app::TillWindow window({"? - ?", "?", "? - ?", "sqlite:x"}, {});
    // A child of a hidden window reports itself as not visible, whatever its own state, so the
    // visibility checks below mean something only once the window is shown.
    window.show();
    auto* problem = window.findChild<QLabel*>("lblProblema");
    ASSERT_NE(problem, nullptr);
    EXPECT_FALSE(problem->isVisible());
    window.setProblem("A pasta do caixa /srv/caixa não existe.");
    EXPECT_TRUE(problem->isVisible());
    EXPECT_EQ(problem->text(), "A pasta do caixa /srv/caixa não existe.");
}

TEST(TillWindow, AFailingDeskCallIsLoggedAndTheButtonWorksAgain) {
    app::TillWindow window({}, [](const platform::VariantArray&) -> platform::Variant {
        throw std::runtime_error("module gone");
    });
    QString logged;
    QObject::connect(&window, &app::TillWindow::deskClosed,
                     [&](const QString& line) { logged = line; });
    // click() runs the whole call before it returns, so the log line and the button state can be
    // checked at once. The window has to catch the exception itself and enable the button again on
    // that path too.
    window.openButton()->click();
    EXPECT_EQ(logged, "error: module gone");
    EXPECT_TRUE(window.openButton()->isEnabled());
}

TEST(TillWindow, RegistroDeAcessosOpensTheAccessLogByButtonAndF6) {
    app::TillWindow window({}, [](const platform::VariantArray&) { return platform::Variant(); });
    int opened = 0;
    QPushButton* button = window.addAccessLogButton([&] { ++opened; });
    EXPECT_EQ(button->text(), "Registro de acessos (F6)");
    button->click();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(window.paramEdit(0), Qt::Key_F6);
    // One opening comes from the click and one from F6, so a key that does nothing, or that fires
    // twice, changes the count.
    EXPECT_EQ(opened, 2);
}

}  // namespace
