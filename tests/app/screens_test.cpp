// The host screens that read and write the database, driven offscreen on
// each engine: the shared-number chooser, the order history and the
// consumer registration.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QKeyEvent>
#include <QTest>

#include "app/common/field_limit.h"
#include "app/consumer/consumer_chooser.h"
#include "app/consumer/consumer_form.h"
#include "app/consumer/order_history_dialog.h"
#include "app/till/qt_host.h"
#include "schema/schema.h"
#include "support/db_test.h"
#include "support/modal.h"

namespace {

using test_support::whenModal;
using platform::Variant;
using platform::VariantArray;

// The text has to match a button exactly, with the first match winning. Callers click the result
// directly, so a caption that is not in the dialog would mean using a null pointer.
QPushButton* buttonWithText(QWidget* w, const QString& text) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Each test starts from the same four consumers of client TC, one branch and one district. The row
// counts in the tests (4 when nothing is added, 5 after one registration) rest on this, so a
// consumer added here changes them.
class ScreensTest : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure inside DbTest::SetUp only returns from that function, so it is
        // checked again here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
        // Two active consumers share a number; a third with it is inactive.
        consumer("TC", "1", "Ana Shared", "99999000001", "", "", "1");
        // The shared number sits in a different column for each holder: first telephone for code
        // 1, mobile for code 2, second telephone for code 3. A chooser that searched only the
        // first telephone would list one row instead of two.
        consumer("TC", "2", "Bruno Shared", "", "", "99999000001", "1");
        consumer("TC", "3", "Carla Inactive", "", "99999000001", "", "2");
        // Code 10 is the highest as a number but not as text, where "3" sorts after "10". The next
        // code must therefore come out as 11, not 4.
        consumer("TC", "10", "Dora Other", "99999000002", "", "", "1");
        // Ties branch 0077 to client TC. Requests for a new consumer leave the client empty, and
        // the saved row is still expected under TC.
        db().execute("INSERT INTO PARAVEND (CDFILIAL, CDCLIENTE) VALUES ('0077', 'TC')");
        db().execute(
            "INSERT INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO) "
            "VALUES ('1058', 'SP', '0001', 'B01', 'Centro')");
    }

    // The values are joined straight into the statement, so they must be plain constants without a
    // quote. An empty argument is sent as '' and not as NULL.
    void consumer(const char* client, const char* code, const char* name, const char* tel,
                  const char* tel2, const char* mobile, const char* situation) {
        db().execute(
            "INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, NRTELECONS, "
            "NRTELE2CONS, NRCELULARCONS, IDSITCONSUMI) VALUES ('" +
            std::string(client) + "','" + code + "','" + name + "','" + tel + "','" + tel2 + "','" +
            mobile + "','" + situation + "')");
    }

    // Tests read the columns by position (0 name, 1 telephone, 2 mobile, 3 situation and so on),
    // so a new column belongs at the end of the list. An unknown code gives an empty vector, hence
    // the size check before the first access.
    std::vector<platform::Row> consumerRow(const std::string& code) {
        return db()
            .query(
                "SELECT NMCONSUMIDOR, NRTELECONS, NRCELULARCONS, IDSITCONSUMI, CDTIPOCONS, "
                "CDCCUSCLIE, CDBAIRRO, DSENDECONS, DTNASCCONS FROM CONSUMIDOR "
                "WHERE CDCLIENTE = 'TC' AND CDCONSUMIDOR = '" +
                code + "'")
            .rows;
    }

    app::ConsumerForm::Request request(const std::string& mode, const std::string& code = {}) {
        app::ConsumerForm::Request r;
        r.cdCliente = mode == "EDITAR" ? "TC" : "";
        r.cdConsumidor = code;
        r.telefone = mode == "NOVO" ? "11955554444" : "";
        r.mode = mode;
        r.cdFilial = "0077";
        r.cdTipoCons = "01";
        r.cdCCusClie = "CC1";
        return r;
    }
};

TEST_P(ScreensTest, ChooserListsTheActiveConsumersOfTheNumberAndAnswersTheChosen) {
    app::QtHost qtHost(db(), tempDir());
    int listed = -1;
    // The handler is set up before the call that opens the dialog, because it is what closes the
    // dialog again and lets that call return.
    whenModal([&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableView*>("dbgConsumidores");
        listed = table->model()->rowCount();
        table->selectRow(1);  // "Bruno Shared", by name
        buttonWithText(dialog, "OK")->click();
    });
    Variant result = Variant::array(16);
    qtHost.CriaTelaPed05300({"99999000001", "N"}, 1, result);
    // Ana and Bruno. Carla has the number too but her situation is "2", and Dora has another
    // number.
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(result[8], Variant("2"));

    whenModal([](QWidget* dialog) { buttonWithText(dialog, "Cancelar")->click(); });
    // A fresh array, so that the "2" chosen in the first pass cannot be mistaken for the answer to
    // the cancelled one.
    result = Variant::array(16);
    qtHost.CriaTelaPed05300({"99999000001", "N"}, 1, result);
    EXPECT_EQ(result[8], Variant(""));
}

TEST_P(ScreensTest, ChooserTakesTheNumberAsDataNotAsStatementText) {
    // Joined into a statement, this text would close the quoted value and add a condition that is
    // true for every row, listing consumers. Zero rows shows it was compared as an ordinary number
    // that nobody has.
    app::ConsumerChooser chooser(db(), "' OR '1'='1");
    EXPECT_EQ(chooser.rowCount(), 0);
}

TEST_P(ScreensTest, HistoryShowsOpenOrdersAndClosedSalesNewestFirstWithItems) {
    db().execute(
        "INSERT INTO VENDAREST (CDFILIAL, NRVENDAREST, CDCLIENTE, CDCONSUMIDOR, DTHRABERMESA) "
        "VALUES ('0077', '0000000001', 'TC', '1', '2026-12-01 10:00:00')");
    db().execute(
        "INSERT INTO COMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, DSCOMANDA, IDSTCOMANDA) "
        "VALUES ('0077', '0000000001', '0000000009', 'DLV_0000000001', '3')");
    // Only the first item counts towards the order's value: 2 x 30.5 = 61,00. With the second,
    // whose status is '6', it would be 68,00.
    db().execute(
        "INSERT INTO ITCOMANDAVEN (CDFILIAL, NRVENDAREST, NRCOMANDA, NRPRODCOMVEN, "
        "DSPRODUTOGEN, QTPRODCOMVEN, VRPRECCOMVEN, IDSTPRCOMVEN) VALUES "
        "('0077', '0000000001', '0000000009', '001', 'Pizza', 2, 30.5, '3'), "
        "('0077', '0000000001', '0000000009', '002', 'Refri', 1, 7, '6')");
    // Dated 20 November, before the open order of 1 December, so the closed sale must come second
    // although it is read from another table.
    db().execute(
        "INSERT INTO VENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, CDCLIENTE, CDCONSUMIDOR, DTVENDA, "
        "DSCOMANDAVND, IDSITUVENDA) VALUES ('0077', '001', '0000000005', 'TC', '1', "
        "'2026-11-20 20:00:00', 'DLV_0000000000', 'O')");
    db().execute(
        "INSERT INTO ITEMVENDA (CDFILIAL, CDCAIXA, NRSEQVENDA, NRSEQITVEND, DSPRODUTOGEN, "
        "QTPRODVEND, VRUNITVEND) VALUES ('0077', '001', '0000000005', '001', 'Lasanha', 1, 42)");

    app::OrderHistoryDialog dialog(db(), "TC", "1");
    ASSERT_EQ(dialog.orderCount(), 2);
    auto* orders = dialog.orders()->model();
    EXPECT_EQ(orders->data(orders->index(0, 0)).toString(), "DLV_0000000001");
    EXPECT_EQ(orders->data(orders->index(0, 3)).toString(),
              "61,00");  // the cancelled item left out
    EXPECT_EQ(orders->data(orders->index(0, 2)).toString(), "Produzido");
    EXPECT_EQ(orders->data(orders->index(1, 2)).toString(), "Fechado");
    // No order has been selected yet, so the dialog opens with the items of the newest one. The
    // cancelled item is still listed here, though its price is not in the total.
    ASSERT_EQ(dialog.itemCount(), 2);
    EXPECT_EQ(dialog.items()->model()->index(1, 3).data().toString(), "Cancelado");
    dialog.selectOrder(1);
    ASSERT_EQ(dialog.itemCount(), 1);
    EXPECT_EQ(dialog.items()->model()->index(0, 0).data().toString(), "Lasanha");
}

TEST_P(ScreensTest, RegistrationRefusesWithoutNameOrTelephone) {
    struct Case {
        const char* name;
        const char* telephone;
        const char* mobile;
        bool saves;
    };
    const Case cases[] = {
        {"", "11955554444", "", false},
        {"   ", "11955554444", "", false},
        {"Eva Nova", "", "", false},
        {"Eva Nova", "", "11977776666", true},  // a mobile alone is a telephone
    };
    for (const Case& c : cases) {
        // A new form for each case, so neither typed text nor an earlier error carries over. It
        // opens with the request's telephone, which is why all three fields are set below, even to
        // an empty text.
        app::ConsumerForm form(db(), request("NOVO"));
        form.edit("NMCONSUMIDOR")->setText(c.name);
        form.edit("NRTELECONS")->setText(c.telephone);
        form.edit("NRCELULARCONS")->setText(c.mobile);
        EXPECT_EQ(form.save(), c.saves) << c.name << "/" << c.telephone;
        if (!c.saves) {
            EXPECT_FALSE(form.lastError().isEmpty());
        }
    }
    // The four consumers of SetUp plus the single case that saves; a refused form must leave no
    // row behind.
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CONSUMIDOR").rows[0][0].asInteger(), 5);
}

TEST_P(ScreensTest, RegistrationFieldsStopAtTheirColumnWidthInCharacters) {
    app::ConsumerForm form(db(), request("NOVO"));
    QLineEdit* nome = form.edit("NMCONSUMIDOR");  // 50 characters
    // One key per character, as a keyboard sends them (QTest only types ASCII).
    auto digita = [](QLineEdit* campo, const QString& letra, int vezes) {
        for (int i = 0; i < vezes; ++i) {
            // The key code is 0 because the field takes the character from the event's text.
            // sendEvent delivers before it returns, so the event can live on the stack.
            QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, letra);
            QApplication::sendEvent(campo, &tecla);
        }
    };
    digita(nome, QStringLiteral("ç"), 60);
    EXPECT_EQ(nome->text(), QString(50, QChar(u'ç'))) << "typing stops at the width";
    nome->clear();
    const QString rosto = QString::fromUtf8("😀");  // one character, two UTF-16 units
    // 50 of these fill 100 UTF-16 units. A limit counted in units, as QLineEdit's own maxLength
    // does, would stop at 25, so the count below goes by whole characters.
    digita(nome, rosto, 51);
    EXPECT_EQ(app::characterCount(nome->text()), 50);
    // A paste that would pass the width does nothing; digits-only fields stay digits.
    QLineEdit* rua = form.edit("DSENDECONS");
    rua->setText(QString(45, QChar('r')));
    rua->end(false);
    // 45 + 7 = 52 characters is too long, and the text is refused whole rather than cut to fit.
    // "Av." below makes 48 and goes in.
    rua->insert(QStringLiteral("Avenida"));
    EXPECT_EQ(rua->text(), QString(45, QChar('r')));
    rua->insert(QStringLiteral("Av."));
    EXPECT_EQ(app::characterCount(rua->text()), 48);
    QLineEdit* telefone = form.edit("NRTELECONS");
    // Removes the telephone the request put there, so that the field holds only what the keys
    // leave: "a" and "-" are dropped from "11a9-8".
    telefone->clear();
    QTest::keyClicks(telefone, "11a9-8");
    EXPECT_EQ(telefone->text(), "1198");
    // What was typed is stored whole.
    nome->setText(QString(50, QChar(u'ç')));
    ASSERT_TRUE(form.save()) << form.lastError().toStdString();
    EXPECT_EQ(db().query("SELECT NMCONSUMIDOR FROM CONSUMIDOR WHERE NRTELECONS = '1198'").rows.at(0)[0].asString(),
              QString(50, QChar(u'ç')).toStdString());
}

TEST_P(ScreensTest, NewConsumerGetsTheNextCodeOfTheBranchClientAndTheTillDefaults) {
    app::QtHost qtHost(db(), tempDir());
    qtHost.till.cdFilial = "0077";
    qtHost.till.cdTipoCons = "01";
    qtHost.till.cdCCusClie = "CC1";
    whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("NMCONSUMIDOR")->setText("Eva Nova");
        dialog->findChild<QLineEdit*>("DSENDECONS")->setText("Rua das Flores");
        // Day first: this must be stored as 5 March 1990, not 3 May. Both parts are valid months,
        // so a swap would show in the stored date and not as a refusal.
        dialog->findChild<QLineEdit*>("DTNASCCONS")->setText("05/03/1990");
        auto* districts = dialog->findChild<QComboBox*>("CDBAIRRO");
        // Matched by its beginning, so the entry may show more text after the name. Without a
        // match the index is -1 and nothing is selected, which the check for B01 below would
        // catch.
        districts->setCurrentIndex(districts->findText("Centro", Qt::MatchStartsWith));
        buttonWithText(dialog, "Gravar")->click();
    });
    Variant result;  // not prepared by the desk for a new consumer
    std::string answer;
    qtHost.CriaTelaPed04900({"", "", "11955554444", "NOVO"}, 3, result, answer);
    EXPECT_EQ(answer, "11955554444");
    const auto rows = consumerRow("11");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Variant("Eva Nova"));
    EXPECT_EQ(rows[0][1], Variant("11955554444"));
    EXPECT_EQ(rows[0][3], Variant("1"));
    EXPECT_EQ(rows[0][4], Variant("01"));
    EXPECT_EQ(rows[0][5], Variant("CC1"));
    EXPECT_EQ(rows[0][6], Variant("B01"));
    EXPECT_EQ(rows[0][7], Variant("Rua das Flores"));
    EXPECT_EQ(rows[0][8].asDateTime(), platform::DateTime::fromDate(1990, 3, 5));
}

TEST_P(ScreensTest, EditingUpdatesTheConsumerAndAnswersItsCode) {
    app::QtHost qtHost(db(), tempDir());
    QString shownName;
    whenModal([&](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("NMCONSUMIDOR");
        // Read before it is overwritten, to prove that the form opened with the stored consumer.
        shownName = name->text();
        name->setText("Ana Renamed");
        dialog->findChild<QLineEdit*>("NRCELULARCONS")->setText("11911112222");
        buttonWithText(dialog, "Gravar")->click();
    });
    Variant result = Variant::array(16);
    std::string answer;
    qtHost.CriaTelaPed04900({"TC", "1", "", "EDITAR"}, 3, result, answer);
    EXPECT_EQ(shownName, "Ana Shared");
    // The answer is the first telephone, which was not edited; the new mobile does not replace it.
    // The consumer's code comes back in result[0].
    EXPECT_EQ(answer, "99999000001");
    EXPECT_EQ(result[0], Variant("1"));
    const auto rows = consumerRow("1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], Variant("Ana Renamed"));
    EXPECT_EQ(rows[0][2], Variant("11911112222"));
    // Still four rows: the save changed the existing row and did not add one.
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CONSUMIDOR").rows[0][0].asInteger(), 4);
}

TEST_P(ScreensTest, LeavingWithoutSavingAnswersSair) {
    app::QtHost qtHost(db(), tempDir());
    whenModal([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>("NMCONSUMIDOR")->setText("Never Saved");
        buttonWithText(dialog, "Sair")->click();
    });
    Variant result = Variant::array(16);
    std::string answer;
    qtHost.CriaTelaPed04900({"TC", "", "11955554444", "NOVO"}, 3, result, answer);
    EXPECT_EQ(answer, "SAIR");
    // Leaving must not touch the caller's array, so it still equals a newly made one.
    EXPECT_EQ(result, Variant::array(16));
    EXPECT_EQ(db().query("SELECT COUNT(*) FROM CONSUMIDOR").rows[0][0].asInteger(), 4);
}

// TEST_P only declares the tests as patterns; this line gives them their engines, and without it
// none of them would run.
INSTANTIATE_DB_TEST_SUITE_P(ScreensTest);

}  // namespace
