// The host's delivery-address screen: the order's address shown for editing,
// the districts of the branch's city narrowed by typing (accents and case
// ignored) with their fee and time, boxes capped at their width in
// characters, the required street and district, and its answers to the desk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "app/address/address_dialog.h"
#include "app/till/qt_host.h"
#include "platform/data/utf8.h"
#include "schema/schema.h"
#include "support/db_test.h"
#include "support/modal.h"

namespace address_test {
namespace {

using platform::DataPacket;
using platform::Variant;

// The desk's order address (its cdsEndePedido fields), one row.
DataPacket orderAddress(const std::string& cdMunicipio, const std::string& cdBairro) {
    std::vector<platform::FieldDef> fields;
    // Names and values are paired by position, so a new field needs its value at the same place in
    // the row. This packet says DSREFENDECONS and NRCEPCONSCOMAND where the screen's boxes and its
    // answer say DSREFERENDECONS and NRCEPCONS.
    const char* names[] = {"DSENDECONS", "NMPAIS", "NMBAIRRO", "NMMUNICIPIO", "CDPAIS", "SGESTADO",
                           "CDMUNICIPIO", "CDBAIRRO", "DSCOMPLENDECONS", "NRCEPCONSCOMAND",
                           "DSREFENDECONS", "NRENDECONS"};
    for (const char* n : names) fields.push_back({n, platform::FieldType::String, 0, {}, true});
    // The district name is cut short on purpose of the tests: the full name in the search box can
    // then come only from BAIRRO, found by CDBAIRRO.
    platform::Row row = {Variant("Rua Nova"), Variant("Brasil"), Variant("Jardim São João das "),
                         Variant("São Paulo"), Variant("1058"), Variant("SP"), Variant(cdMunicipio),
                         Variant(cdBairro), Variant("Casa dos fundos"), Variant("04000-001"),
                         Variant("Ao lado do mercado"), Variant("20")};
    return DataPacket(std::move(fields), {std::move(row)});
}

class AddressDialogTest : public test_support::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
        // Two cities, so a district of the wrong one can be noticed, and a branch address for 0001
        // only. The delivery times are stored with different lengths: '0045' is shown as 00:45 and
        // '30' as 00:30.
        const char* const rows[] = {
            "INSERT INTO PAIS (CDPAIS, NMPAIS) VALUES ('1058', 'Brasil')",
            "INSERT INTO ESTADO (CDPAIS, SGESTADO, NMESTADO) VALUES ('1058', 'SP', 'São Paulo')",
            "INSERT INTO MUNICIPIO (CDPAIS, SGESTADO, CDMUNICIPIO, NMMUNICIPIO) VALUES"
            " ('1058', 'SP', '0001', 'São Paulo'), ('1058', 'SP', '0002', 'Campinas')",
            "INSERT INTO BAIRRO (CDPAIS, SGESTADO, CDMUNICIPIO, CDBAIRRO, NMBAIRRO, VRTXENTREGA, QTHORAENTREGA)"
            " VALUES ('1058', 'SP', '0001', 'B1', 'Jardim São João das Flores', 7.5, '0045'),"
            " ('1058', 'SP', '0001', 'B2', 'Vila Esperança dos Campos Altos', 9, '0100'),"
            " ('1058', 'SP', '0001', 'B3', 'Bela Vista', 5, '30'),"
            " ('1058', 'SP', '0002', 'C1', 'Cambuí', 25, '0130')",
            "INSERT INTO ENDEFILI (CDFILIAL, CDPAIS, SGESTADO, CDMUNICIPIO, NRCEPFILI, DSENDEFILI, NMBAIRFILI)"
            " VALUES ('0001', '1058', 'SP', '0001', '01000-000', 'Av. da Filial', 'Centro')",
        };
        for (const char* r : rows) db().execute(r);
    }

    // The branch decides which city's districts are offered, through ENDEFILI. The city passed
    // here belongs to the order's address and matters when the branch has no row there.
    std::unique_ptr<app::AddressDialog> screen(const std::string& cdFilial = "0001",
                                               const std::string& cdMunicipio = "0001",
                                               const std::string& cdBairro = "B1") {
        app::AddressDialog::Request r{"C1", "1", "Ana S.", "0000000002", cdFilial,
                                      orderAddress(cdMunicipio, cdBairro)};
        return std::make_unique<app::AddressDialog>(db(), std::move(r));
    }
    // Returns the names in the order shown, so comparing the result checks the sorting as well as
    // the filter.
    static std::vector<std::string> listed(app::AddressDialog& s) {
        std::vector<std::string> names;
        const QAbstractItemModel* m = s.districtList()->model();
        for (int r = 0; r < m->rowCount(); ++r) names.push_back(m->index(r, 0).data().toString().toStdString());
        return names;
    }
    // No chosen district becomes an empty string, which lets the tables of cases write it as "".
    static std::string chosen(app::AddressDialog& s) {
        return s.chosenDistrict() ? s.chosenDistrict()->cdBairro : std::string();
    }
    // Types the text key by key, accented letters too.
    static void type(QLineEdit* box, const QString& keys) {
        box->setFocus();
        // The first key replaces the selected text. With an empty string no key is sent and the
        // old text stays, so callers that want an empty box clear it first.
        box->selectAll();
        for (QChar c : keys) {
            // The character travels in the event's text with key code 0, so accented letters need
            // no key constant. sendEvent delivers at once, and the box is up to date when this
            // helper returns.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
};

TEST_P(AddressDialogTest, ShowsTheOrdersAddressWithItsDistrict) {
    auto s = screen();
    EXPECT_EQ(s->edit("DSENDECONS")->text(), QStringLiteral("Rua Nova"));
    EXPECT_EQ(s->edit("NRENDECONS")->text(), QStringLiteral("20"));
    EXPECT_EQ(s->edit("DSCOMPLENDECONS")->text(), QStringLiteral("Casa dos fundos"));
    EXPECT_EQ(s->edit("DSREFERENDECONS")->text(), QStringLiteral("Ao lado do mercado"));
    EXPECT_EQ(s->edit("NRCEPCONS")->text(), QStringLiteral("04000-001"));
    EXPECT_EQ(chosen(*s), "B1");
    // The name comes from the district's record, not from the shortened text in the order's
    // packet.
    EXPECT_EQ(s->districtSearch()->text(), QStringLiteral("Jardim São João das Flores"));
    // The name filled in on opening does not act as a filter; the list narrows only when something
    // is typed.
    EXPECT_EQ(listed(*s).size(), 3u) << "the other districts stay in sight";
    EXPECT_EQ(s->feeLabel()->text(), QStringLiteral("R$ 7,50"));
    EXPECT_EQ(s->timeLabel()->text(), QStringLiteral("00:45"));
    EXPECT_EQ(s->cityLabel()->text(), QStringLiteral("São Paulo - SP"));
    EXPECT_EQ(s->findChild<QLabel*>(QStringLiteral("lblConsumidor"))->text(),
              QStringLiteral("Ana S. - comanda 0000000002"));
}

TEST_P(AddressDialogTest, TypingNarrowsTheBranchCitysDistrictsIgnoringAccentsAndCase) {
    auto s = screen();
    struct Case {
        const char* typed;
        std::vector<std::string> listed;
        const char* chosen;
        const char* fee;
        const char* time;
    };
    // The list is sorted by name, not by code: Bela Vista (B3), Jardim (B1), Vila (B2). That is
    // why "a", found in all three, chooses B3. "cambui" matches a district of city 0002 only, so
    // the list is empty and the fee and time show a dash.
    const Case cases[] = {
        {"sao joao", {"Jardim São João das Flores"}, "B1", "R$ 7,50", "00:45"},
        {"ESPERANCA", {"Vila Esperança dos Campos Altos"}, "B2", "R$ 9,00", "01:00"},
        {"vista", {"Bela Vista"}, "B3", "R$ 5,00", "00:30"},
        {"a", {"Bela Vista", "Jardim São João das Flores", "Vila Esperança dos Campos Altos"}, "B3",
         "R$ 5,00", "00:30"},  // the first that matches; never a district of another city
        {"cambui", {}, "", "-", "-"},
        {"", {"Bela Vista", "Jardim São João das Flores", "Vila Esperança dos Campos Altos"}, "", "-",
         "-"},  // an empty box chooses none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Needed for the last case, where type() sends no key and would otherwise leave the
        // previous search in the box.
        s->districtSearch()->clear();
        type(s->districtSearch(), QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(*s), c.listed);
        EXPECT_EQ(chosen(*s), c.chosen);
        EXPECT_EQ(s->feeLabel()->text().toStdString(), c.fee);
        EXPECT_EQ(s->timeLabel()->text().toStdString(), c.time);
    }
    // Down moves through the list while typing; the fee follows.
    type(s->districtSearch(), QStringLiteral("a"));
    // The key goes to the search box, not to the list, and moves the choice from B3 to the next
    // name, B1.
    QTest::keyClick(s->districtSearch(), Qt::Key_Down);
    EXPECT_EQ(chosen(*s), "B1");
    EXPECT_EQ(s->feeLabel()->text(), QStringLiteral("R$ 7,50"));
}

TEST_P(AddressDialogTest, BoxesTakeAtMostTheirWidthInCharacters) {
    auto s = screen();
    struct Case {
        const char* column;
        size_t width;
    };
    for (const Case c : {Case{"DSENDECONS", 50}, Case{"NRENDECONS", 10}, Case{"DSCOMPLENDECONS", 100}}) {
        SCOPED_TRACE(c.column);
        QLineEdit* box = s->edit(c.column);
        box->clear();
        // Five characters more than fit are typed, so for the street 55 keys must leave 50. Those
        // 50 letters take 100 bytes in UTF-8; a limit counted in bytes would stop at 25.
        type(box, QString(static_cast<int>(c.width) + 5, QChar(0x00E1)));  // "á", two bytes each
        EXPECT_EQ(platform::utf8::length(box->text().toStdString()), c.width);
        // setText does not pass through key events, so this checks that the limit also holds for
        // text put in as a whole.
        box->setText(QString(static_cast<int>(c.width) * 2, QLatin1Char('x')));  // pasted
        EXPECT_EQ(box->text().size(), static_cast<qsizetype>(c.width));
    }
    s->districtSearch()->clear();
    type(s->districtSearch(), QString(60, QLatin1Char('b')));
    EXPECT_EQ(s->districtSearch()->text().size(), 50);
    // A postal code takes digits and the dash only.
    s->edit("NRCEPCONS")->clear();
    // The letter is dropped and the other characters stay in order: 01a2-3 becomes 012-3.
    type(s->edit("NRCEPCONS"), QStringLiteral("01a2-3"));
    EXPECT_EQ(s->edit("NRCEPCONS")->text(), QStringLiteral("012-3"));
}

TEST_P(AddressDialogTest, SavingNeedsTheStreetAndADistrict) {
    auto s = screen();
    // Blanks alone count as no street. The district B1 is still chosen at this point, so the
    // street is the only reason to refuse.
    s->edit("DSENDECONS")->setText(QStringLiteral("   "));
    EXPECT_FALSE(s->save());
    EXPECT_EQ(s->lastError(), QStringLiteral("Informe a rua do endereço."));
    s->edit("DSENDECONS")->setText(QStringLiteral(" Rua Longa "));
    // Clearing the search box also drops the chosen district, although the order came with one.
    s->districtSearch()->clear();
    EXPECT_FALSE(s->save());
    EXPECT_EQ(s->lastError(), QStringLiteral("Escolha o bairro na lista."));
    // Typing is enough to choose: "esper" matches only Vila Esperança dos Campos Altos, and saving
    // works without a click on the list.
    type(s->districtSearch(), QStringLiteral("esper"));
    EXPECT_TRUE(s->save());
}

TEST_P(AddressDialogTest, TheHostAnswersSairOrTheAddressPacket) {
    app::QtHost host(db(), std::string());
    host.till.cdFilial = "0001";
    // Client code, consumer number, name, order number and address, in this order. The branch is
    // not among them; it is taken from the till set above.
    const platform::VariantArray params{Variant("C1"), Variant("1"), Variant("Ana S."), Variant("0000000002"),
                                        Variant(orderAddress("0001", "B1"))};

    Variant result = Variant::array(10);
    std::string answer;
    test_support::whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    // Leaving with Escape answers SAIR and does not fill the result, so a caller has to look at
    // the answer before reading result[0].
    host.CriaTelaPed04800(params, 4, result, answer);
    EXPECT_EQ(answer, "SAIR");
    EXPECT_TRUE(result[0].isEmpty()) << "nothing given back";

    test_support::whenModal([&](QWidget* modal) {
        auto* s = qobject_cast<app::AddressDialog*>(modal);
        ASSERT_NE(s, nullptr);
        s->edit("NRENDECONS")->setText(QStringLiteral("21"));
        type(s->districtSearch(), QStringLiteral("vila esp"));
        // Return in the search box completes the text with the full name of the match and keeps
        // the dialog open; saving takes the button.
        QTest::keyClick(s->districtSearch(), Qt::Key_Return);  // takes the district, does not save
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(s->districtSearch()->text(), QStringLiteral("Vila Esperança dos Campos Altos"));
        s->findChild<QPushButton*>(QStringLiteral("btnGravar"))->click();
    });
    host.CriaTelaPed04800(params, 4, result, answer);
    EXPECT_EQ(answer, "OK");
    // A fatal assertion, because asPacket below needs a packet in this slot.
    ASSERT_TRUE(result[0].isPacket());
    const DataPacket& p = result[0].asPacket();
    ASSERT_EQ(p.rowCount(), 1u);
    // District name, code and delivery time come from B2, the district picked in the dialog, and
    // the house number from the edited box; the rest is the incoming address unchanged. The time
    // is given back as stored, "0100", not as the "01:00" shown on screen.
    const std::pair<const char*, const char*> texts[] = {
        {"DSENDECONS", "Rua Nova"},   {"NRENDECONS", "21"},          {"NMBAIRRO", "Vila Esperança dos Campos Altos"},
        {"NMMUNICIPIO", "São Paulo"}, {"DSCOMPLENDECONS", "Casa dos fundos"}, {"NRCEPCONS", "04000-001"},
        {"CDPAIS", "1058"},           {"SGESTADO", "SP"},            {"CDMUNICIPIO", "0001"},
        {"CDBAIRRO", "B2"},           {"DSREFERENDECONS", "Ao lado do mercado"}, {"QTHORAENTREGA", "0100"},
        {"NMPAIS", "Brasil"},
    };
    for (const auto& [field, value] : texts) EXPECT_EQ(p.value(0, field).asString(), value) << field;
    EXPECT_DOUBLE_EQ(p.value(0, "VRTXENTREGA").asFloat(), 9.0);
}

TEST_P(AddressDialogTest, WithoutABranchAddressTheAddressesCityIsOffered) {
    // Branch 0099 has no row in ENDEFILI, so the city falls back to the one in the order's
    // address, 0002, with its single district.
    auto s = screen("0099", "0002", "C1");
    EXPECT_EQ(listed(*s), std::vector<std::string>{"Cambuí"});
    EXPECT_EQ(chosen(*s), "C1");
    EXPECT_EQ(s->cityLabel()->text(), QStringLiteral("Campinas - SP"));
    // A branch city without districts: nothing can be chosen, and it says so.
    db().execute("DELETE FROM BAIRRO WHERE CDMUNICIPIO = '0002'");
    // A new dialog is opened so that the districts are read again after the delete.
    s = screen("0099", "0002", "C1");
    // findChild gives null for a name that does not exist, so this checks that the notice was
    // created.
    EXPECT_NE(s->findChild<QLabel*>(QStringLiteral("lblSemBairros")), nullptr);
    // The street is filled in, so the refusal is about the district. Its message differs from the
    // usual request to choose one, since this list has nothing to choose from.
    EXPECT_FALSE(s->save());
    EXPECT_EQ(s->lastError(), QStringLiteral("Não há bairros cadastrados para a cidade da filial; "
                                             "o endereço não pode ser gravado."));
}

INSTANTIATE_DB_TEST_SUITE_P(AddressDialogTest);

}  // namespace
}  // namespace address_test
