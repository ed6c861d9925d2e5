// The search screen over a consumer list fetched on demand: it opens on the
// first rows, fetches more as the view asks, narrows by what is typed through
// the data set, and leaves the data set on the picked consumer.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "app/dialogs/search_model.h"
#include "app/dialogs/search_dialog.h"
#include "schema/schema.h"
#include "service/consumidor_query.h"
#include "support/db_test.h"

namespace {

using service::ConsumidorQuery;

// Three pages and 11 rows more, so the paging has to end on a partial page. The cases below look
// up code 1299, which is i = 299, so a list under 300 rows would break them.
constexpr int kConsumidores = 3 * ConsumidorQuery::kPageRows + 11;

class PesquisaTest : public test_support::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be tested again before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
        db().execute("INSERT INTO FILIAL (CDFILIAL, NMFILIAL) VALUES ('0001', 'Centro')");
        db().execute("INSERT INTO CLIENTE (CDCLIENTE, NMFANTCLIE) VALUES ('1', 'C')");
        // The list joins on this permission row; without it the query would return no consumer.
        db().execute("INSERT INTO CLIENFILIAL (CDCLIENTE, CDFILIAL, IDPERMVENDAQOR) VALUES ('1', '0001', 'S')");
        platform::db::Transaction tx(db());
        for (int i = 0; i < kConsumidores; ++i) {
            // The number ties the columns together: i = 101 gives code 1101, the odd-row name
            // "Paulo 1101" and telephone 2191101.
            const std::string n = std::to_string(1000 + i);
            db().execute("INSERT INTO CONSUMIDOR (CDCLIENTE, CDCONSUMIDOR, NMCONSUMIDOR, IDSITCONSUMI,"
                         " NRTELECONS) VALUES ('1', '" + n + "', '" + (i % 2 ? "Paulo " : "Márcia ") + n +
                         "', '1', '219" + n + "')");
        }
        tx.commit();
        lista.connection = &db();
        lista.setSQL(
            "SELECT C.CDCLIENTE, C.CDCONSUMIDOR, C.NMCONSUMIDOR, C.NRTELECONS FROM CONSUMIDOR C"
            " JOIN CLIENFILIAL CF ON CF.CDCLIENTE = C.CDCLIENTE AND CF.CDFILIAL = :P_CDFILIAL"
            " AND CF.IDPERMVENDAQOR = 'S' WHERE C.IDSITCONSUMI = '1'");
        lista.paramByName("P_CDFILIAL").setAsString("0001");
        lista.open();
    }
    ConsumidorQuery lista;
};

TEST_P(PesquisaTest, ModelFetchesOnDemandAndNarrowsThroughTheDataSet) {
    app::SearchModel modelo(lista, *lista.pagedRows());
    // Stays attached through each fetch and narrowing below, and aborts the run if the model's
    // signals and its rows disagree.
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_LT(modelo.rowCount(), kConsumidores);  // opened on the first rows only
    EXPECT_EQ(modelo.columnCount(), 4);
    while (modelo.canFetchMore({})) modelo.fetchMore({});
    EXPECT_EQ(modelo.rowCount(), kConsumidores);

    struct Caso {
        const char* texto;
        int linhas;
        const char* primeiro;
    } casos[] = {
        {"paulo 11", 50, "Paulo 1101"},   // by the start of the name, in name order
        {"márcia 120", 5, "Márcia 1200"},  // the database's upper case on both sides
        {"2191299", 1, "Paulo 1299"},      // by the start of the main telephone
        {"zz", 0, nullptr},
        {"", kConsumidores, nullptr},
    };
    // The cases share one model, so each text must replace the one before: "zz" empties the list
    // and "" brings it all back. "paulo 11" matches the odd codes 1101 to 1199, hence 50 rows.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        modelo.narrow(c.texto);
        while (modelo.canFetchMore({})) modelo.fetchMore({});
        // Meaningful only after the fetch loop, because rowCount() covers just the rows fetched so
        // far.
        EXPECT_EQ(modelo.rowCount(), c.linhas);
        if (c.primeiro) {
            EXPECT_EQ(modelo.data(modelo.index(0, 2)).toString().toStdString(), c.primeiro);
        }
    }
}

TEST_P(PesquisaTest, DialogNarrowsAsTheAttendantTypesAndPicksTheChosenConsumer) {
    app::SearchDialog dialogo(lista);
    // Queued before pick(), which holds this thread until the dialog closes; the lambda runs from
    // the dialog's event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_LT(dialogo.table()->model()->rowCount(), kConsumidores);
        QTest::keyClicks(dialogo.searchBox(), "Paulo 1011");
        // Checked right after the keys, with no wait, so the narrowing has to happen while typing.
        EXPECT_EQ(dialogo.table()->model()->rowCount(), 1);
        QTest::keyClick(dialogo.searchBox(), Qt::Key_Return);
    });
    ASSERT_TRUE(dialogo.pick());
    EXPECT_EQ(lista.fieldByName("CDCONSUMIDOR").asString(), "1011");
    EXPECT_FALSE(lista.filtered());

    app::SearchDialog outro(lista);
    QTimer::singleShot(0, [&] {
        QTest::keyClicks(outro.searchBox(), "Paulo");
        outro.reject();
    });
    EXPECT_FALSE(outro.pick());
    lista.last();  // cancelled: the whole list is offered again
    EXPECT_EQ(lista.recordCount(), kConsumidores);
}

TEST_P(PesquisaTest, DatabaseGoneWhileScrollingIsToldOnceAndTheListKeepsItsRows) {
    app::SearchModel modelo(lista, *lista.pagedRows());
    const int antes = modelo.rowCount();
    db().close();
    QString aviso;
    // The warning box blocks fetchMore(), so the closing of it must be queued first or the test
    // would hang.
    QTimer::singleShot(0, [&] {
        QWidget* caixa = QApplication::activeModalWidget();
        ASSERT_NE(caixa, nullptr);
        // Qt's own object name for the text label inside a QMessageBox.
        aviso = caixa->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
        caixa->close();
    });
    modelo.fetchMore({});
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("Não foi possível ler a lista: "))) << aviso.toStdString();
    EXPECT_EQ(modelo.rowCount(), antes);
    // After a failed read the model stops offering more rows, so a scrolling view does not raise
    // the same warning again.
    EXPECT_FALSE(modelo.canFetchMore({}));
}

INSTANTIATE_DB_TEST_SUITE_P(PesquisaTest);

}  // namespace
