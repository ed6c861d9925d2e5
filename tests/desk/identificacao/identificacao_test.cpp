// Identifying the caller by telephone: where the number is found, shared
// numbers, inactive and unknown numbers, consumers without orders, birthdays,
// values with quotes.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>

#include "platform/data/datetime.h"
#include "support/screen_fixture.h"

namespace desk_test {
namespace {

using platform::DateTime;
using platform::ScopedClock;
using platform::Variant;
using test_support::Answer;

class IdentificacaoTest : public test_support::ScreenTest {
  protected:
    // The text as displayed, brackets included: the number 11911110001 reads "(11)911110001".
    std::string caixa() { return tela().edtTelefone->text().toStdString(); }
};

TEST_P(IdentificacaoTest, AnyOfTheThreeTelephonesIdentifiesTheConsumer) {
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    for (const char* numero : {"11911110001", "1133330001", "11988880001"}) {
        SCOPED_TRACE(numero);
        // After the first pass the box shows Ana's main telephone, so it is emptied before the
        // next number is typed.
        tela().edtTelefone->clear();
        digitaTelefone(numero);
        confirma();
        EXPECT_EQ(host.messages(), std::vector<std::string>{});
        // Whichever of the three was typed, the box is rewritten with the main one. The other two
        // appear only in their labels.
        EXPECT_EQ(caixa(), "(11)911110001") << "the box shows the main telephone";
        EXPECT_EQ(texto(tela().bldNmCons), "Ana S.") << "the name recorded on the order";
        EXPECT_EQ(texto(tela().lblResidencial), "11911110001");
        EXPECT_EQ(texto(tela().lblComercial), "1133330001");
        EXPECT_EQ(texto(tela().lblCelular), "11988880001");
    }
}

TEST_P(IdentificacaoTest, FillsTheAreaFromTheNewestOrder) {
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    digitaTelefone("11911110001");
    confirma();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(t.cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000002");
    EXPECT_EQ(texto(t.lblNrPedido), "Encomenda 7");
    EXPECT_EQ(texto(t.bldEndereco), "Rua Nova");
    // The order itself records house number 20, which PreencheEndereco(true) hands on. The caption
    // shows the 10 of the consumer's record instead.
    EXPECT_EQ(texto(t.bldNumero), "10") << "the consumer's house number";
    EXPECT_EQ(texto(t.bldComplemento), "Casa dos fundos");
    EXPECT_EQ(texto(t.bldCep), "04000-001");
    EXPECT_EQ(texto(t.lblReferencia), "Ao lado do mercado");
    EXPECT_EQ(texto(t.lblTempoEntrega), "00:45");
    // Not an order of the till: the fee is the surcharge recorded on it.
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 4,00");
    EXPECT_EQ(texto(t.lblValorDesconto), "R$ 2,00");
    EXPECT_EQ(texto(t.lblValorPedido), "R$20,00");
    // Items 20,00 less the discount of 2,00 plus the fee of 4,00 make 22,00.
    EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$22,00");
    EXPECT_EQ(texto(t.lblDtEntrega), "20/12/2026 12:30:00");
    // The order has no payment recorded yet. Once a change row exists, this label shows its
    // amount, as the payment test of the history panel checks.
    EXPECT_EQ(texto(t.lblMensagemTroco), "Informar");
    EXPECT_TRUE(t.lblNRCONTATOCON->isVisibleTo(&t));
    EXPECT_EQ(texto(t.lblNRCONTATOCON), "5511999990000");
    EXPECT_TRUE(t.dxfNovoPedido->isEnabled());
    EXPECT_TRUE(t.dxfRecebimento->isEnabled());
    // The order recorded the mode and fee of the screen.
    EXPECT_EQ(value("SELECT IDRETBALLOJA FROM COMANDAVEN WHERE NRVENDAREST = '0000000002'"), "N");
}

TEST_P(IdentificacaoTest, BirthdayNoticeInTheBirthMonthOnly) {
    struct Caso {
        const char* numero;
        int mes;
        bool aviso;
    };
    const Caso casos[] = {
        {"11911110001", 12, true},   // born 25/12/1990, any day of December
        {"11911110001", 3, false},
        {"11922220000", 3, true},    // Bruno, born in March; the chooser is answered below
        {"11955550000", 12, false},  // no birth date: no notice, also in December
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.numero) + " month " + std::to_string(c.mes));
        // The days are chosen away from the birthdays: Ana, born on the 25th, is looked at on the
        // 1st, and Bruno, born on the 10th, on the 31st. The notice must depend on the month
        // alone, before or after the day itself.
        ScopedClock relogio(DateTime::fromDateTime(2026, c.mes, c.mes == 12 ? 1 : 31, 9, 0, 0));
        // Only Bruno's shared number opens the chooser and uses this answer.
        host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("2")));
        tela().edtTelefone->clear();
        digitaTelefone(c.numero);
        confirma();
        // isVisibleTo asks whether the label would show within the screen, so the answer does not
        // depend on the window itself being shown.
        EXPECT_EQ(tela().lblMensagemAniversario->isVisibleTo(&tela()), c.aviso);
        EXPECT_EQ(tela().lblMensagemData->isVisibleTo(&tela()), c.aviso);
        // The month is enough to tell the two dates apart, because the notice is due in just two
        // cases: Ana in December and Bruno in March.
        EXPECT_EQ(texto(tela().lblMensagemData),
                  c.aviso ? (c.mes == 12 ? "25/12/1990" : "10/03/1985") : "");
    }
}

TEST_P(IdentificacaoTest, SharedNumberOpensTheChooser) {
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("3")));
    digitaTelefone("11922220000");
    confirma();
    ASSERT_EQ(host.count("CriaTelaPed05300"), 1);
    const platform::VariantArray params = host.callsOf("CriaTelaPed05300")[0].args[0].asArray();
    // The chooser receives the number as plain digits, without the brackets the box displays.
    EXPECT_EQ(params, (platform::VariantArray{Variant("11922220000"), Variant("N")}));
    EXPECT_EQ(texto(tela().bldNmCons), "Carla Dias");
    // Carla's own main telephone replaces the shared number that was typed.
    EXPECT_EQ(caixa(), "(11)933330000");
    EXPECT_EQ(tela().FRetornoTela.asArray().size(), 16u);
}

TEST_P(IdentificacaoTest, CancelledChooserLeavesTheAreaEmpty) {
    host.script("CriaTelaPed05300", Answer());  // no consumer chosen
    digitaTelefone("11922220000");
    confirma();
    EXPECT_EQ(host.messages(), std::vector<std::string>{}) << "a silent abort";
    EXPECT_EQ(texto(tela().bldNmCons), "");
    EXPECT_EQ(texto(tela().bldEndereco), "");
    // A new order needs an identified consumer, so the button stays off after a cancelled choice.
    EXPECT_FALSE(tela().dxfNovoPedido->isEnabled());
}

TEST_P(IdentificacaoTest, InactiveAndUnknownNumbers) {
    const std::pair<const char*, const char*> casos[] = {
        {"11944440000", "Operação bloqueada. Consumidor encontra-se inativo."},
        {"11900000000", "Nenhum consumidor encontrado com este número"},
        // A quote in the number cannot widen the filter.
        {"1' OR '1'='1", "Nenhum consumidor encontrado com este número"},
    };
    for (const auto& [numero, mensagem] : casos) {
        SCOPED_TRACE(numero);
        host.clear();
        // A refused number makes the method return false after its message, while a cancelled
        // chooser leaves it by an exception without one.
        EXPECT_FALSE(tela().ValidaConsumidor(numero, "", ""));
        ASSERT_EQ(host.count("Mensagem"), 1);
        EXPECT_EQ(host.callsOf("Mensagem")[0].args[0].asString(), mensagem);
        EXPECT_EQ(host.callsOf("Mensagem")[0].args[1].asInteger(), 2);
        EXPECT_EQ(texto(tela().bldNmCons), "");
        EXPECT_FALSE(tela().dxfNovoPedido->isEnabled());
    }
}

TEST_P(IdentificacaoTest, ConsumerWithoutOrdersShowsTheRegisteredAddress) {
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    // An old date is put in the label so that the check for an empty one further down proves the
    // load cleared it.
    tela().lblDtEntrega->setCaption("01/12/2026");
    digitaTelefone("11955550000");
    confirma();
    desk::TfrmPedido& t = tela();
    EXPECT_EQ(texto(t.bldNmCons), "Eva Nunes");
    EXPECT_EQ(caixa(), "") << "Eva has no main telephone";
    EXPECT_EQ(texto(t.lblCelular), "11955550000");
    EXPECT_EQ(texto(t.bldEndereco), "Rua das Flores");
    // The district is "Jardim São João das Flores". Its first 20 characters end with the space
    // after "das" and take 22 bytes, because each ã needs two. A cut at 20 bytes would stop at
    // "Jardim São João da".
    EXPECT_EQ(texto(t.bldBairro), "Jardim São João das ") << "20 characters, not bytes";
    // The registered complement is cut to 26 characters for the caption. The full text ends in
    // "torre norte".
    EXPECT_EQ(texto(t.bldComplemento), "Apartamento 12, bloco B, t");
    EXPECT_EQ(texto(t.bldMunicipio), "São Paulo");
    EXPECT_EQ(texto(t.lblReferencia), "Perto da praça");
    EXPECT_EQ(t.FCdBairro, "B1");
    // The district is known here, but time and fee belong to an order. Without one both stay at
    // zero, whatever the district charges.
    EXPECT_EQ(texto(t.lblTempoEntrega), "00:00");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00");
    EXPECT_EQ(texto(t.lblValorDesconto), "R$ 0,00");
    EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$0,00");
    EXPECT_EQ(texto(t.lblMensagemTroco), "Informar");
    EXPECT_EQ(t.dtsHistoricoVendas->rowCount(), 0);
    EXPECT_EQ(t.dtsHistItemVendas->rowCount(), 0);
    EXPECT_EQ(texto(t.lblDtEntrega), "") << "outside scheduled-order mode the load empties it";
    EXPECT_TRUE(t.dxfNovoPedido->isEnabled());
    // A consumer without orders can start one but has none to change.
    EXPECT_FALSE(t.dxfAlterarPedido->isEnabled());
}

TEST_P(IdentificacaoTest, ScheduledOrderModeKeepsTheDateLabel) {
    tela().FIdTipoPedido = "E";
    tela().lblDtEntrega->setCaption("24/12/2026 19:00:00");
    EXPECT_TRUE(tela().ValidaConsumidor("11955550000", "", ""));
    // The same consumer as in the test before, where the load emptied the label. Only
    // FIdTipoPedido "E" makes the difference.
    EXPECT_EQ(texto(tela().lblDtEntrega), "24/12/2026 19:00:00");
}

TEST_P(IdentificacaoTest, PickupOrEatInShowsNoFee) {
    // Bruno's only order is a pickup with a surcharge of 6: no fee, the branch's address.
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("2")));
    EXPECT_TRUE(tela().ValidaConsumidor("11922220000", "", ""));
    desk::TfrmPedido& t = tela();
    // The mode comes from Bruno's order and replaces the one the screen had.
    EXPECT_EQ(t.FIdRetBalLoja, "S");
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00");
    EXPECT_EQ(texto(t.bldEndereco), "Av. da Filial");
    // The branch's district gets the same cut to 20 characters as a consumer's.
    EXPECT_EQ(texto(t.bldBairro), "Centro Velho da Cida");
    EXPECT_EQ(texto(t.bldComplemento), "");
    EXPECT_EQ(texto(t.lblNrPedido), "Pedido Nr. BALCAO 9");
    // The picture is the tick of the box: set for pickup, null for eating in.
    EXPECT_FALSE(t.imgRetBalc->picture().isNull());
    EXPECT_TRUE(t.imgComeLocal->picture().isNull());
    // Identifying a consumer can write to the database: the surcharge of 6 recorded on the order
    // has become 0, to agree with the fee on screen.
    EXPECT_EQ(value("SELECT VRACRCOMANDA FROM COMANDAVEN WHERE NRVENDAREST = '0000000003'"), "0");

    // Eat-in on screen: a consumer without orders also gets no district fee.
    t.FIdRetBalLoja = "C";
    EXPECT_TRUE(t.ValidaConsumidor("11955550000", "", ""));
    EXPECT_EQ(texto(t.lblValorEntrega), "R$ 0,00");
}

TEST_P(IdentificacaoTest, TheOrderIsWrittenOnlyWhenItsModeOrFeeDiffersFromTheScreens) {
    // Every write of an order is refused from here on, with a message.
    if (isPostgreSQL()) {
        // PostgreSQL triggers call a function, so the refusal goes into one first.
        db().execute("CREATE FUNCTION recusa_escrita() RETURNS trigger LANGUAGE plpgsql AS"
                     " $$BEGIN RAISE EXCEPTION 'escrita recusada'; END$$");
        db().execute("CREATE TRIGGER recusa BEFORE UPDATE ON COMANDAVEN FOR EACH ROW"
                     " EXECUTE FUNCTION recusa_escrita()");
    } else {
        // SQLite can raise the error in the trigger's own body. The text is the same for both
        // databases, so one check at the end serves both.
        db().execute("CREATE TRIGGER recusa BEFORE UPDATE ON COMANDAVEN"
                     " BEGIN SELECT RAISE(ABORT, 'escrita recusada'); END");
    }
    // Ana's newest order holds the delivery mode and the fee of 4 the screen shows.
    EXPECT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
    EXPECT_EQ(texto(tela().lblValorEntrega), "R$ 4,00");
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    // Bruno's pickup holds a surcharge of 6 where the screen shows no fee: the
    // write is tried, and its failure reported ends the command.
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("2")));
    // The failure has to be reported before the exception leaves the method: the details checked
    // next are already recorded when it arrives here.
    EXPECT_ANY_THROW(tela().ValidaConsumidor("11922220000", "", ""));
    ASSERT_FALSE(host.details().empty());
    EXPECT_NE(host.details().back().find("escrita recusada"), std::string::npos) << host.details().back();
}

TEST_P(IdentificacaoTest, TheWindowShowsEveryChangeOfAnIdentificationOnceItsEventsRan) {
    // What the window shows (its painted surface) against the screen drawn
    // anew: every control repaints what changed without a repaint of the whole.
    auto mostrado = [&] {
        // Repaints requested by the controls wait in the event queue. The window shows them only
        // after the events have run.
        QCoreApplication::processEvents();
        // Both images are converted to one format, so that the comparison is about pixels and not
        // about how each was captured.
        return tela().screen()->grabWindow(tela().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // grab draws the widget afresh into a pixmap, which makes it the reference for what the window
    // should show.
    auto desenhado = [&] { return tela().grab().toImage().convertToFormat(QImage::Format_RGB32); };
    // The two ways of capturing must agree before anything changes; otherwise the differences
    // found later would say nothing about repainting.
    ASSERT_EQ(mostrado(), desenhado());
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("2")));
    // The sequence goes from an order for delivery to a pickup, to a consumer without orders and
    // back, so the controls are filled as well as emptied.
    for (const char* numero : {"11911110001", "11922220000", "11955550000", "11911110001"}) {
        SCOPED_TRACE(numero);
        tela().edtTelefone->clear();
        digitaTelefone(numero);
        confirma();
        // The window is captured first, so that drawing the screen anew cannot influence what is
        // read from it.
        const QImage a = mostrado(), b = desenhado();
        // Two null images compare as equal, so a failed capture would otherwise pass.
        ASSERT_FALSE(a.isNull());
        EXPECT_TRUE(a == b);
    }
}

TEST_P(IdentificacaoTest, QuotesInCodesAreValuesNotFilterText) {
    // No telephone matches, so the consumer code decides; it holds a quote.
    EXPECT_TRUE(tela().ValidaConsumidor("", "7'A", ""));
    EXPECT_EQ(texto(tela().bldNmCons), "Gil O'Neil");
    // Here the telephone is filled in but matches nobody, and the client code is given too. The
    // consumer code still decides.
    EXPECT_TRUE(tela().ValidaConsumidor("x", "7'A", "C1"));
    EXPECT_EQ(texto(tela().bldNmCons), "Gil O'Neil");
    // A code that would close the quote and add a condition finds nobody.
    host.clear();
    EXPECT_FALSE(tela().ValidaConsumidor("", "1' OR CDCLIENTE = 'C1", ""));
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Nenhum consumidor encontrado com este número"});
}

TEST_P(IdentificacaoTest, OrderAddressRecordFromTheScreenOrTheConsumer) {
    // An iFood order keeps its own complement, longer than the address record holds.
    const std::string longo(150, 'x');
    // The change has to come before the identification, which reads the order.
    db().execute("UPDATE COMANDAVEN SET DSCOMPLENDCOCOM = '" + longo + "' WHERE NRVENDAREST = '0000000002'");
    ASSERT_TRUE(tela().ValidaConsumidor("11911110001", "", ""));
    desk::TfrmPedido& t = tela();
    // The caption shows all 150 characters of the order's complement. The cut to 26 seen with Eva
    // applies to the registered address.
    EXPECT_EQ(texto(t.bldComplemento), longo);
    auto campo = [&](const char* nome) { return t.cdsEndePedido.fieldByName(nome).asString(); };

    // True fills the record from the order on screen, false from the consumer's registered
    // address.
    t.PreencheEndereco(true);
    ASSERT_EQ(t.cdsEndePedido.recordCount(), 1);
    EXPECT_EQ(campo("DSENDECONS"), "Rua Nova");
    // The whole name, 26 characters, not the 20 that a district caption has room for.
    EXPECT_EQ(campo("NMBAIRRO"), "Jardim São João das Flores");
    EXPECT_EQ(campo("DSCOMPLENDECONS"), std::string(100, 'x')) << "cut to the field, not refused";
    EXPECT_EQ(campo("NRCEPCONSCOMAND"), "04000-001");
    EXPECT_EQ(campo("DSREFENDECONS"), "Ao lado do mercado");
    EXPECT_EQ(campo("NRENDECONS"), "20") << "the order's house number (the caption shows the consumer's)";
    EXPECT_EQ(campo("CDBAIRRO"), "B1");
    EXPECT_EQ(campo("NMPAIS"), "Brasil");

    t.PreencheEndereco(false);
    // The second call replaces the record of the first; still one, not two.
    ASSERT_EQ(t.cdsEndePedido.recordCount(), 1);
    EXPECT_EQ(campo("DSENDECONS"), "Rua das Flores");
    // The registered complement has 36 characters, well within the field's 100, so it arrives
    // whole although its caption is cut.
    EXPECT_EQ(campo("DSCOMPLENDECONS"), "Apartamento 12, bloco B, torre norte");
    EXPECT_EQ(campo("DSREFENDECONS"), "Perto da praça");
    EXPECT_EQ(campo("NRENDECONS"), "10");
}

TEST_P(IdentificacaoTest, KeypadTypesAndIdentifies) {
    host.answerKeypad("11911110001");
    tela().dxfTelefoneClick();
    ASSERT_EQ(host.count("TecladoNumerico"), 1);
    const test_support::Call teclado = host.callsOf("TecladoNumerico")[0];
    EXPECT_EQ(teclado.args[1].asString(), "Número de Telefone");
    EXPECT_EQ(teclado.args[2].asString(), "Informe o telefone");
    EXPECT_EQ(teclado.args[3].asString(), "Telefone deve ser informado");
    EXPECT_EQ(teclado.args[4].asInteger(), 11);
    EXPECT_EQ(teclado.args[6].asInteger(), 1);
    EXPECT_EQ(texto(tela().bldNmCons), "Ana S.");

    host.script("TecladoNumerico", Answer::no());  // cancelled: nothing happens
    host.clear();
    tela().dxfTelefoneClick();
    EXPECT_EQ(host.count("Mensagem"), 0);
    // Giving up the keypad leaves the consumer on screen, unlike giving up the chooser, which
    // empties the area.
    EXPECT_EQ(texto(tela().bldNmCons), "Ana S.");
}

TEST_P(IdentificacaoTest, AStoredTelephoneLongerThanTheMaskIsShownWholeAndFound) {
    // Twelve digits, one more than Ana's usual number.
    db().execute("UPDATE CONSUMIDOR SET NRTELECONS = '551191111000' WHERE CDCONSUMIDOR = '1'");
    digitaTelefone("1133330001");  // Ana's second telephone
    confirma();
    // The first two digits go into the brackets and the other ten follow, so no digit is dropped
    // even though 55 is not the area code.
    EXPECT_EQ(caixa(), "(55)1191111000");
    host.clear();
    // The box now holds "(55)1191111000". It identifies her only if the brackets are taken out
    // again and all twelve digits are searched.
    confirma();  // the box as it stands identifies her again
    EXPECT_EQ(host.messages(), std::vector<std::string>{});
    EXPECT_EQ(texto(tela().bldNmCons), "Ana S.");
}

TEST_P(IdentificacaoTest, ASecondIdentificationLeavesNothingOfTheFirstConsumer) {
    ScopedClock relogio(DateTime::fromDateTime(2026, 12, 18, 11, 0, 0));
    // Eva gets a number of her own, so that a 10 left over from Ana cannot pass for hers.
    db().execute("UPDATE CONSUMIDOR SET NRENDECONS = '12' WHERE CDCONSUMIDOR = '5'");
    desk::TfrmPedido& t = tela();
    // What must be blank or back at its start after a change of consumer. The parameter only names
    // the case in a failure message.
    auto nadaDoAnterior = [&](const char* caso) {
        SCOPED_TRACE(caso);
        EXPECT_EQ(texto(t.lblNrPedido), "");
        EXPECT_EQ(texto(t.lblDtEntrega), "");
        EXPECT_EQ(texto(t.lblResidencial), "");
        EXPECT_EQ(texto(t.lblComercial), "");
        EXPECT_TRUE(t.imgRetBalc->picture().isNull());
        EXPECT_TRUE(t.imgComeLocal->picture().isNull());
        // The mode must return to delivery too. A leftover S from Bruno's pickup would go on
        // suppressing the fee for the next consumer.
        EXPECT_EQ(t.FIdRetBalLoja, "N");
        EXPECT_FALSE(t.lblNRCONTATOCON->isVisibleTo(&t));
        EXPECT_FALSE(t.lblMensagemAniversario->isVisibleTo(&t)) << "Ana's birthday notice";
        EXPECT_EQ(t.dtsMovCaixa->rowCount(), 0);
        EXPECT_EQ(t.dtsHistoricoVendas->rowCount(), 0);
        EXPECT_EQ(texto(t.lblValorPedido), "R$0,00");
        EXPECT_EQ(texto(t.lblMensagemValorTotal), "R$0,00");
    };
    // Ana (an order with a contact number, a date, a birthday in December),
    // then Eva, who has no orders.
    ASSERT_TRUE(t.ValidaConsumidor("11911110001", "", ""));
    // Ana's values are confirmed on screen first; if they had never appeared, finding them gone
    // afterwards would prove nothing.
    ASSERT_EQ(texto(t.lblNrPedido), "Encomenda 7");
    ASSERT_TRUE(t.lblNRCONTATOCON->isVisibleTo(&t));
    ASSERT_TRUE(t.ValidaConsumidor("11955550000", "", ""));
    nadaDoAnterior("Eva after Ana");
    EXPECT_EQ(texto(t.bldNumero), "12") << "Eva's own house number";
    EXPECT_EQ(texto(t.lblCelular), "11955550000");

    // Bruno's pickup order ticks its box; Eva after him has neither tick.
    host.script("CriaTelaPed05300", Answer().withSlot(8, Variant("2")));
    ASSERT_TRUE(t.ValidaConsumidor("11922220000", "", ""));
    // The tick must be there before Eva is identified, for the same reason.
    ASSERT_FALSE(t.imgRetBalc->picture().isNull());
    ASSERT_TRUE(t.ValidaConsumidor("11955550000", "", ""));
    nadaDoAnterior("Eva after Bruno");

    // An unknown or inactive number after Ana: the message, and nothing of Ana beside it.
    for (const char* numero : {"11900000000", "11944440000"}) {
        // Ana is identified anew in each pass, because the refused number of the pass before left
        // the area empty.
        ASSERT_TRUE(t.ValidaConsumidor("11911110001", "", ""));
        t.edtTelefone->clear();
        digitaTelefone(numero);
        confirma();
        nadaDoAnterior(numero);
        EXPECT_EQ(texto(t.bldNmCons), "");
        EXPECT_EQ(texto(t.bldNumero), "");
        EXPECT_EQ(texto(t.lblCelular), "");
        // The box keeps the refused number as typed: 11900000000 reads "(11)900000000". After a
        // successful identification it would show the consumer's main telephone.
        EXPECT_EQ(caixa(), "(" + std::string(numero).substr(0, 2) + ")" + std::string(numero).substr(2));
    }
}

TEST_P(IdentificacaoTest, ADataServiceFailureIsAPortugueseSentenceWithTheDetailBehindTheButton) {
    // With the item table renamed, the query for the orders fails in the database itself, while
    // the consumer can still be found.
    db().execute("ALTER TABLE ITCOMANDAVEN RENAME TO ITCOMANDAVEN_FORA");
    digitaTelefone("11911110001");
    confirma();
    // The attendant gets a single message, with nothing technical in it.
    EXPECT_EQ(host.messages(),
              std::vector<std::string>{"Não foi possível carregar os pedidos do consumidor."});
    ASSERT_EQ(host.details().size(), 1u);
    const std::string detalhes = host.details()[0];
    // The details must name the service and its method, the parameters (client C1, consumer 1) and
    // the SQL that failed.
    for (const char* parte : {"getPedidos", "Cli_Ped04700", "C1-1-", "SELECT"})
        EXPECT_NE(detalhes.find(parte), std::string::npos) << parte << " in " << detalhes;
    EXPECT_EQ(texto(tela().bldNmCons), "") << "the identification ended there";
}

// The suite runs only through this instantiation, as TEST_P requires.
INSTANTIATE_DB_TEST_SUITE_P(IdentificacaoTest);

}  // namespace
}  // namespace desk_test
