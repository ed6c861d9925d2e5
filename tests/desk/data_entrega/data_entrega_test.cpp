// The delivery date: the calendar's date recorded on the current order (today
// when none is chosen, a past day refused), and in scheduled-order mode the
// date-and-time panel: where it opens, its checks in order, the confirmed
// text recorded on the host's order and kept for the next new order.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "desk/screen_read.h"
#include "host/proxcodigo.h"
#include "platform/data/datetime.h"
#include "platform/data/format.h"
#include "service/exports.h"
#include "support/screen_fixture.h"

namespace data_entrega_test {
namespace {

using platform::DateTime;
using platform::ScopedClock;
using platform::Variant;
using test_support::Answer;

// Groups the helpers that read stored dates back and those that drive the panel. Stored dates go
// through DateTimeToStr, so a row, a label and FDtHrAgendada can be compared with the same
// literal.
class DataEntregaTest : public test_support::ScreenTest {
  protected:
    // The date-time column of the order's tab as day/month/year [time]; empty for none.
    std::string dataNoPedido(const std::string& coluna, const std::string& nrVendaRest) {
        const auto rs = db().query(sqlDoPedido(coluna, nrVendaRest));
        // A missing order and an order without a date both read as "". Callers that expect "" must
        // therefore know that the order exists.
        if (rs.rows.empty() || rs.rows[0][0].isEmpty()) return {};
        return platform::DateTimeToStr(rs.rows[0][0].asDateTime());
    }
    // Joins every order's number and scheduled date into one string, such as
    // "0000000001=;0000000002=;" when neither has a date. Comparing it before and after a command
    // shows whether any order was touched; the sort keeps the two strings comparable.
    std::string datasAgendadas() {
        std::string todas;
        for (const auto& r : db().query("SELECT NRVENDAREST, DTHRAGENDADA FROM COMANDAVEN ORDER BY 1").rows)
            todas += r[0].asString() + "=" + (r[1].isEmpty() ? "" : platform::DateTimeToStr(r[1].asDateTime())) + ";";
        return todas;
    }
    void identificaAna() {
        digitaTelefone("11911110001");
        confirma();
    }
    // Sets the order type to "E", which makes the handler open the panel instead of the calendar.
    // The handler is called directly inside executaComando, so this path does not depend on the
    // button being enabled.
    void abrePainel() {
        tela().FIdTipoPedido = "E";
        tela().executaComando([&] { tela().dxfDataEntregaClick(); });
    }
    // Types into the time box from its first position, as the attendant does.
    void digitaHora(const char* teclas) {
        QLineEdit* hora = tela().edtHoraEncomenda;
        // The box holds "  :  " when nothing is typed, so where the cursor starts decides which
        // digit each key fills. From position 0, "1230" gives 12:30; an empty string leaves the
        // box blank.
        hora->clear();
        hora->setFocus();
        hora->setCursorPosition(0);
        QTest::keyClicks(hora, QString::fromLatin1(teclas));
    }
    void confirmaPainel(const std::string& data, const char* hora) {
        // The date is written straight into the box, which lets texts such as "32/12/2026" reach
        // the check. The time still goes in key by key, because its blanks and separator are part
        // of what is tested.
        tela().edtDataEncomenda->setText(QString::fromStdString(data));
        digitaHora(hora);
        tela().blbOk->click();
    }
};

TEST_P(DataEntregaTest, CalendarDateIsRecordedOnTheCurrentOrder) {
    // Fixes today at 18/12/2026, so the table's past, present and future days keep their meaning
    // whenever the test runs.
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    struct Caso {
        const char* escolhida;  // "" : no date chosen
        const char* gravada;    // nullptr: refused
    };
    const Caso casos[] = {
        {"24/12/2026", "24/12/2026"},
        {"18/12/2026", "18/12/2026"},  // today is not past
        {"", "18/12/2026"},            // no date chosen: today
        {"17/12/2026", nullptr},
    };
    identificaAna();
    // If the newest order were current, a reload that simply fell back to it would go unnoticed.
    // An older one is chosen so that the check after each recorded date means something.
    tela().cdsHistoricoVendas.locate("NRVENDAREST", Variant("0000000001"));  // not the newest
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escolhida);
        // Each case starts without a date. Otherwise the 18/12/2026 recorded by the second case
        // would satisfy the third, and the refused one could not show that nothing was written.
        db().execute("UPDATE COMANDAVEN SET DTENTREGA = NULL WHERE NRVENDAREST = '0000000001'");
        // The direct UPDATE does not go through the screen, so the label may still show the date
        // of the case before. A refusal is checked against this text, not against an empty label.
        const std::string rotulo = texto(tela().lblDtEntrega);
        host.clear();
        host.script("TouchCalendar", Answer().withText(c.escolhida));
        ASSERT_TRUE(tela().dxfDataEntrega->isEnabled());
        tela().dxfDataEntrega->click();
        // Asserted rather than expected, because the next check indexes the first recorded call.
        ASSERT_EQ(host.count("TouchCalendar"), 1);
        EXPECT_EQ(host.callsOf("TouchCalendar")[0].args,
                  (platform::VariantArray{Variant(0), Variant(tela().FCor1), Variant(tela().FCor2)}));
        if (c.gravada) {
            EXPECT_EQ(host.messages(), std::vector<std::string>{});
            EXPECT_EQ(dataNoPedido("DTENTREGA", "0000000001"), c.gravada);
            EXPECT_EQ(texto(tela().lblDtEntrega), c.gravada);
            EXPECT_EQ(desk::screen::text(tela().cdsHistoricoVendas, "NRVENDAREST"), "0000000001")
                << "the same order is current after the reload";
        } else {
            EXPECT_EQ(host.messages(), std::vector<std::string>{"A data da entrega é menor que a data atual."});
            EXPECT_EQ(dataNoPedido("DTENTREGA", "0000000001"), "");
            EXPECT_EQ(texto(tela().lblDtEntrega), rotulo);
        }
    }
}

TEST_P(DataEntregaTest, ScheduledModeOpensThePanelNotTheCalendar) {
    abrePainel();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(host.count("TouchCalendar"), 0);
    EXPECT_TRUE(t.panDataHora->isVisible());
    EXPECT_EQ(t.panDataHora->geometry(), QRect(399, 299, 367, 190)) << "half the screen's width and height";
    EXPECT_TRUE(t.sbtDataEncomenda->isEnabled());
    // The phone box is locked while the panel is open and released again when it closes, by either
    // button.
    EXPECT_FALSE(t.edtTelefone->isEnabled());
    EXPECT_TRUE(t.edtHoraEncomenda->hasFocus()) << "ready for the time";
    EXPECT_EQ(t.horaEncomenda(), "  :  ") << "an untyped time box";

    // The panel's calendar button fills the date box, also with nothing.
    t.edtDataEncomenda->setText(QStringLiteral("01/01/2027"));
    // The box already holds 01/01/2027, so an empty answer must overwrite it; keeping the old date
    // would fail here.
    host.script("TouchCalendar", Answer().withText(""));
    t.sbtDataEncomenda->click();
    EXPECT_EQ(t.edtDataEncomenda->text(), QString());
    host.script("TouchCalendar", Answer().withText("25/12/2026"));
    t.sbtDataEncomenda->click();
    EXPECT_EQ(t.edtDataEncomenda->text(), QStringLiteral("25/12/2026"));

    // Closing confirms nothing.
    digitaHora("1230");
    t.blbSair->click();
    EXPECT_FALSE(t.panDataHora->isVisible());
    EXPECT_EQ(t.edtDataEncomenda->text(), QString());
    EXPECT_EQ(t.horaEncomenda(), "  :  ");
    EXPECT_FALSE(t.sbtDataEncomenda->isEnabled());
    EXPECT_TRUE(t.edtTelefone->isEnabled());
    EXPECT_FALSE(t.FDataHoraInformada);
    EXPECT_EQ(t.FDtHrAgendada, "");
}

TEST_P(DataEntregaTest, PanelChecksDateThenTimeInOrder) {
    // One minute before midnight, so that 00:00 of the same day is almost 24 hours past. Accepting
    // it shows that only the day is compared with the clock.
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 23, 59, 0));
    const std::string vazia = "A data de entrega deve ser informada.";
    const std::string invalida = "A data informada é inválida.";
    const std::string passada = "A data da entrega é menor que a data atual.";
    const std::string semHora = "A hora da entrega deve ser informada.";
    const std::string horaInvalida = "A hora da entrega é inválida, informe um horário entre 00:00 e 23:59.";
    struct Caso {
        const char* data;
        const char* hora;       // keys typed into the time box
        std::string mensagem;   // empty: accepted
        const char* confirmado;
    };
    // Rows follow the order of the checks, and each later refusal gets past the checks before it:
    // 17/12/2026 comes with a good time, so only the past-day check can stop it. A blank hour
    // (":30") counts as no time, while blank minutes ("12") count as an invalid one. In "9:30" the
    // colon moves on to the minutes and leaves " 9:30", hence the two spaces in the expected text.
    const Caso casos[] = {
        {"", "", vazia, nullptr},  // the date is checked first
        {"32/12/2026", "1230", invalida, nullptr},
        {"17/12/2026", "1230", passada, nullptr},
        {"18/12/2026", "", semHora, nullptr},
        {"18/12/2026", ":30", semHora, nullptr},
        {"18/12/2026", "2400", horaInvalida, nullptr},
        {"18/12/2026", "1260", horaInvalida, nullptr},
        {"18/12/2026", "12", horaInvalida, nullptr},  // minutes left blank
        {"18/12/2026", "125", horaInvalida, nullptr},
        {"18/12/2026", "0000", "", "18/12/2026 00:00:00"},  // today, not compared with the time
        {"18/12/2026", "9:30", "", "18/12/2026  9:30:00"},  // one hour digit reads with a blank first
        {"19/12/2026", "2359", "", "19/12/2026 23:59:00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.data) + " " + c.hora);
        // An accepted row closes the panel and a refused one leaves it open, so it is opened again
        // for every row. Clearing the host afterwards leaves only the calls made by the
        // confirmation.
        abrePainel();
        host.clear();
        confirmaPainel(c.data, c.hora);
        if (c.mensagem.empty()) {
            EXPECT_EQ(host.messages(), std::vector<std::string>{});
            EXPECT_FALSE(tela().panDataHora->isVisible());
            EXPECT_EQ(texto(tela().lblDtEntrega), c.confirmado);
            EXPECT_EQ(tela().FDtHrAgendada, c.confirmado);
        } else {
            // Exactly one message is allowed: the first row has neither date nor time, yet only
            // the date is reported. The check also guards the indexing below.
            ASSERT_EQ(host.callsOf("Mensagem").size(), 1u);
            EXPECT_EQ(host.callsOf("Mensagem")[0].args[0].asString(), c.mensagem);
            EXPECT_EQ(host.callsOf("Mensagem")[0].args[1].asInteger(), 3);
            EXPECT_TRUE(tela().panDataHora->isVisible()) << "the panel stays open with what was typed";
            EXPECT_EQ(tela().edtDataEncomenda->text().toStdString(), c.data);
        }
    }
}

TEST_P(DataEntregaTest, ConfirmedDateIsRecordedOnTheHostsOrder) {
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    desk::TfrmPedido& t = tela();
    // No consumer is identified in this test; the order to update is known from these two fields
    // and not from a row selected in the history.
    t.FNrVendaRest = "0000000003";  // the order the host opened the screen with
    t.FNrComandaParam = "0000000003";
    abrePainel();
    // The date comes through the panel's calendar button here, so the whole route from calendar to
    // database row is covered, not just the text box.
    host.script("TouchCalendar", Answer().withText("25/12/2026"));
    t.sbtDataEncomenda->click();
    digitaHora("1230");
    EXPECT_EQ(t.blbOk->shortcut(), QKeySequence(QStringLiteral("Alt+O")));
    EXPECT_EQ(t.sbtDataEncomenda->shortcut(), QKeySequence(QStringLiteral("Alt+V")));
    t.blbOk->click();

    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(texto(t.lblDtEntrega), "25/12/2026 12:30:00");
    EXPECT_EQ(t.FDtHrAgendada, "25/12/2026 12:30:00");
    EXPECT_TRUE(t.FDataHoraInformada);
    EXPECT_EQ(dataNoPedido("DTHRAGENDADA", "0000000003"), "25/12/2026 12:30:00");
    EXPECT_FALSE(t.panDataHora->isVisible());
    // Confirming empties the boxes just as closing does. What tells the two apart is the flag and
    // FDtHrAgendada, which keep the confirmed value.
    EXPECT_EQ(t.edtDataEncomenda->text(), QString());
    EXPECT_EQ(t.horaEncomenda(), "  :  ");
    EXPECT_FALSE(t.sbtDataEncomenda->isEnabled());
    EXPECT_TRUE(t.edtTelefone->isEnabled());
}

TEST_P(DataEntregaTest, DateConfirmedWithoutAnOrderIsCarriedIntoTheNewOrder) {
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    identificaAna();
    // Identifying Ana loads her orders, so there are rows that a confirmation could update by
    // mistake. FNrVendaRest is not set by this test, and the snapshot must stay the same.
    const std::string antes = datasAgendadas();
    abrePainel();
    confirmaPainel("26/12/2026", "1930");
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_TRUE(t.FDataHoraInformada);
    EXPECT_EQ(t.FDtHrAgendada, "26/12/2026 19:30:00");
    EXPECT_EQ(datasAgendadas(), antes) << "no order was given: none changes";

    // The new order records what the panel kept, as the new-order command passes it.
    host::TdtmQorProxCodigo::AjustaContador(db(), host::TdtmQorProxCodigo::kVendaRest, "0001", "", 3);
    host::TdtmQorProxCodigo::AjustaContador(db(), host::TdtmQorProxCodigo::kComandaVen, "0001", "", 3);
    t.PreencheEndereco(false);
    // The last two arguments come from the screen: the order type set by abrePainel and the date
    // kept by the panel. That ties the confirmation to the new row without running the new-order
    // command itself.
    const Variant r = setGravaPedido("S", "0001", "01", "C1", "1", "OPER", Variant(),
                                     Variant(t.cdsEndePedido.data()), Variant(), "001", "DLV_QOR", "N", 0,
                                     "N", t.FIdTipoPedido, t.FDtHrAgendada);
    // The result is either a packet or a text. The text is printed on failure, and asserting here
    // keeps asPacket from being called on the wrong kind.
    ASSERT_TRUE(r.isPacket()) << (r.isText() ? r.asString() : "");
    const std::string nr = r.asPacket().value(0, "NRVENDAREST").asString();
    EXPECT_EQ(dataNoPedido("DTHRAGENDADA", nr), "26/12/2026 19:30:00");
    // Only the first four characters are compared, since this check is about the prefix a
    // scheduled order gets.
    EXPECT_EQ(value("SELECT DSCOMANDA FROM COMANDAVEN WHERE NRVENDAREST = '" + nr + "'").substr(0, 4),
              "ENC_");
}

// TEST_P bodies run only for the parameters a suite is instantiated with, so without this line
// none of the tests above would run.
INSTANTIATE_DB_TEST_SUITE_P(DataEntregaTest);

}  // namespace
}  // namespace data_entrega_test
