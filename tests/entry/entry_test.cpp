// The module entry and the screen's start-up, end to end: CriaTelaPed04700
// as the host calls it, on the demo branch, with the till files in a
// temporary program folder and the modal screen driven by a queued callback.
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "desk/tfrmpedido.h"
#include "entry/pkg_ped04700.h"
#include "platform/data/packetfile.h"
#include "schema/demo.h"
#include "schema/schema.h"
#include "service/rdmvendas.h"
#include "support/db_test.h"
#include "support/scripted_host.h"

namespace {

namespace fs = std::filesystem;
using platform::DataPacket;
using platform::DateTime;
using platform::FieldDef;
using platform::FieldType;
using platform::Row;
using platform::Variant;
using platform::VariantArray;

// The till's parameter file of the demo till, keyed as the start-up reads it.
struct Parametro {
    // Points at a string literal, so comparing two keys with == would compare addresses; one side
    // has to become a std::string first.
    const char* key;
    // Becomes the column type in the file. A replacement carries its own type, which is how a test
    // can store INCOR1 as text.
    FieldType type;
    Variant value;
};

// Builds a new list on each call, so a test that drops or replaces a key never changes what the
// next one starts from. The tests on the screen's context compare against these values, for
// example INCOR1 = 11 and ctCancItemGen = 77.
std::vector<Parametro> parametrosDemo() {
    return {
        {"INCOR1", FieldType::Integer, Variant(11)},   {"INCOR2", FieldType::Integer, Variant(12)},
        {"INCOR3", FieldType::Integer, Variant(13)},   {"INCOR4", FieldType::Integer, Variant(14)},
        {"INCOR5", FieldType::Integer, Variant(15)},   {"INCOR6", FieldType::Integer, Variant(16)},
        {"NRCONFTELA", FieldType::String, Variant("1")},
        {"CDLOJA", FieldType::String, Variant("02")},
        {"NMLOJA", FieldType::String, Variant("Delivery Centro")},
        {"CDCLIENTE", FieldType::String, Variant("1001")},
        {"CDCCUSCLIE", FieldType::String, Variant("CC-CENTRO")},
        {"CDTIPOCONS", FieldType::String, Variant("01")},
        {"IDCONTROPROD", FieldType::String, Variant("N")},
        {"CDCAIXA", FieldType::String, Variant("002")},
        {"CDFILIAL", FieldType::String, Variant("0001")},
        {"IDESQUEMA", FieldType::String, Variant("002")},
        {"DSLOGOTELA", FieldType::String, Variant("")},
        {"UTILIZAIMPFIS", FieldType::Boolean, Variant(true)},
        {"SISTEMAMOLBRASTIC", FieldType::Boolean, Variant(false)},
        {"SISTEMAQORNFCE", FieldType::Boolean, Variant(false)},
        {"IDTIPOGAVETA", FieldType::String, Variant("1")},
        {"ctCancItemGen", FieldType::Integer, Variant(77)},
        {"SISTEMAQORSAT", FieldType::Boolean, Variant(false)},
        {"IDTIPOIMPNF3", FieldType::String, Variant("0")},
        {"CDPORTIMPNF3", FieldType::String, Variant("COM1")},
        {"IDVERGAVETANFIS", FieldType::String, Variant("N")},
        {"IDZERAPEDDLVMEN", FieldType::String, Variant("N")},
        {"IDTRATTAXAENTR", FieldType::String, Variant("P")},
        {"IDEXTCONSCENTRAL", FieldType::String, Variant("N")},
        {"DTABERCAIX", FieldType::DateTime, Variant(DateTime::fromDateTime(2026, 12, 18, 8, 0, 0))},
        {"DSENDEFILI", FieldType::String, Variant("Rua Treze de Maio, 850")},
        {"NMMUNICIPIOFILI", FieldType::String, Variant("São Paulo")},
        {"CDINSCMUNIFILI", FieldType::String, Variant("")},
        {"IDUTILTEF", FieldType::String, Variant("N")},
        {"IDIMPRCUPTEFRED", FieldType::String, Variant("N")},
        {"IDIMPRTEF", FieldType::String, Variant("N")},
        {"NMFILIAL", FieldType::String, Variant("Cantina Bom Sabor - Centro")},
        {"IDPERCADCONSFCXA", FieldType::String, Variant("S")},
        {"IDPEREDTCONSFCXA", FieldType::String, Variant("N")},
    };
}

// The size matters for text columns; the other types leave it at 0. Members of FieldDef not set
// here keep their defaults.
FieldDef campo(const char* name, FieldType type, int size = 0) {
    FieldDef f;
    f.name = name;
    f.type = type;
    f.size = size;
    return f;
}

// The cells of each row must follow the order of the fields, since a row carries no names of its
// own. Folders that already exist are left as they are, so several files can go into the same one.
void gravaPacote(const fs::path& path, std::vector<FieldDef> fields, std::vector<Row> rows) {
    fs::create_directories(path.parent_path());
    platform::savePacketFile(path.string(), DataPacket(std::move(fields), std::move(rows)));
}

// The result array as the host prepares it: eleven slots holding its own marks.
Variant resultadoDoHost() {
    VariantArray marcas;
    // Each slot gets a different mark, "host-0" to "host-10", so a test can tell a slot the entry
    // wrote from one it left alone.
    for (int i = 0; i < 11; ++i) marcas.push_back(Variant("host-" + std::to_string(i)));
    return Variant(marcas);
}

// Builds the six-slot array the entry takes: order in slot 0, telephone in 1, consumer code in 4
// and type in 5. Slots 2 and 3 stay empty in these tests, and a call without arguments gives six
// empty texts.
VariantArray parametros(const std::string& nrVendaRest = "", const std::string& telefone = "",
                        const std::string& cdConsumidor = "", const std::string& tipo = "") {
    return {Variant(nrVendaRest), Variant(telefone), Variant(""), Variant(""),
            Variant(cdConsumidor), Variant(tipo)};
}

class Entrada : public test_support::DbTest {
  protected:
    test_support::ScriptedHost host;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked here before db() is used.
        if (IsSkipped() || HasFatalFailure()) return;
        schema::createSchema(db(), false);
        schema::loadDemo(db());
        // The last argument replaces a value already in the environment, so the run uses this
        // case's database and not one set outside. TearDown removes the variable again.
        setenv("DESK_DB_URL", connectionString().c_str(), 1);
        host.install();
        // The host reports the same folder that the helpers write into; the files a test saves
        // there are the ones the start-up reads.
        host.folder = tempDir();
        gravaParametros();
    }
    void TearDown() override {
        // This also runs when SetUp returned early; removing a variable that was not set does no
        // harm.
        unsetenv("DESK_DB_URL");
        DbTest::TearDown();
    }

    // Writes the whole parameter file as one row with a column per key. semChave leaves that
    // column out altogether, and trocas replaces entries of the same key; a replacement whose key
    // is not in the demo list has no effect. Each call starts from the demo values again, so
    // changes from an earlier call do not add up.
    void gravaParametros(const std::string& semChave = {},
                         const std::vector<Parametro>& trocas = {}) {
        std::vector<FieldDef> fields;
        Row row;
        // Taken by value because a replacement below overwrites the entry.
        for (Parametro p : parametrosDemo()) {
            if (p.key == semChave) continue;
            for (const Parametro& t : trocas)
                if (std::string(t.key) == p.key) p = t;
            fields.push_back(campo(p.key, p.type, p.type == FieldType::String ? 100 : 0));
            row.push_back(p.value);
        }
        gravaPacote(fs::path(tempDir()) / "PARAMETROSQOR.CDS", fields, {row});
    }

    // Calls the entry; `naTela` runs on the shown screen (it must close it).
    // Returns whether the screen was shown.
    bool chama(const VariantArray& params, Variant& result,
               const std::function<void(desk::TfrmPedido&)>& naTela = {}) {
        // Stays false when the entry returns without a modal order screen, which is what the tests
        // of failed starts expect.
        bool mostrada = false;
        QTimer timer;
        // CriaTelaPed04700 does not return while the modal screen is open, so the test can reach
        // the screen only from inside the event loop. An interval of 0 fires on each pass of that
        // loop, and passes before the screen is up simply return and wait for the next.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* frm = qobject_cast<desk::TfrmPedido*>(QApplication::activeModalWidget());
            if (!frm) return;
            // Stopped before naTela runs, since key events or dialogs there may process events and
            // would otherwise enter this callback a second time.
            timer.stop();
            mostrada = true;
            EXPECT_EQ(frm, frmPedido);
            if (naTela) naTela(*frm);
            // A screen the callback left open is closed here; otherwise the entry would stay in
            // its modal loop and the test would hang.
            if (frm->isVisible()) QTest::keyClick(frm->edtTelefone, Qt::Key_Escape);
        });
        timer.start();
        // The second argument is the highest index, not the count: six parameters give 5.
        CriaTelaPed04700(params, static_cast<int>(params.size()) - 1, result);
        // Needed when no screen came up, as the callback then never stopped the timer.
        timer.stop();
        return mostrada;
    }

    // Holds after both a shown screen and a failed start. The two host counts must be exactly 1,
    // so a test that runs the entry more than once has to call host.clear() before each run it
    // checks.
    void esperaLimpeza() {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(host.count("showTaskbar"), 1);
        EXPECT_EQ(host.count("clearDeactivationHandler"), 1);
        EXPECT_EQ(rdmVendas, nullptr);
        EXPECT_EQ(frmPedido, nullptr);
    }
};

// Checks the slots after a run that got past its start-up. Only slot 10 varies: true when the run
// ended without showing the screen, false when the attendant closed it.
void esperaSaida(const Variant& result, bool fechaTela) {
    EXPECT_EQ(result[0].asString(), "VENDA_DELIVERY");
    for (size_t i = 1; i <= 6; ++i) EXPECT_EQ(result[i], Variant("")) << "slot " << i;
    EXPECT_EQ(result[7], Variant("B"));
    EXPECT_EQ(result[8], Variant(""));
    EXPECT_EQ(result[9], Variant(false));
    EXPECT_EQ(result[10], Variant(fechaTela));
}

TEST_P(Entrada, SixEmptyParametersShowTheScreenReadyForATelephone) {
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros(), result, [&](desk::TfrmPedido& frm) {
        EXPECT_FALSE(frm.FFechaTela);
        EXPECT_EQ(frm.edtTelefone->text(), "");
        EXPECT_EQ(frm.bldNmCons->caption(), "");
        EXPECT_NE(frm.adqConsumidor, nullptr);          // the consumer list is open
        EXPECT_EQ(frm.cdsEndeFili.recordCount(), 1);   // the branch address
        EXPECT_EQ(frm.FIdOrigemPadrao, "DLV_QOR");
        EXPECT_EQ(frm.FIdRetBalLoja, "N");
        EXPECT_TRUE(frm.FTrataTelefone);
        EXPECT_EQ(frm.FCdCliente, "");  // replaced by the client of the (absent) order
        EXPECT_EQ(frm.FCdLojaPedido, "02");
        EXPECT_FALSE(frm.dxfNovoPedido->isEnabled());
        EXPECT_TRUE(frm.sbtNovoCons->isEnabled());
        EXPECT_FALSE(frm.sbtEditarConsumidor->isEnabled());
        EXPECT_EQ(frm.focusWidget(), frm.edtTelefone);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no hourglass while shown
    });
    EXPECT_TRUE(mostrada);
    esperaSaida(result, false);
    EXPECT_TRUE(host.messages().empty());
    esperaLimpeza();
}

// An unknown order is an ordinary outcome and not a failed start: the message appears, but the
// slots are still written, with true in slot 10.
TEST_P(Entrada, AnOrderWhoseConsumerIsNotFoundEndsTheRunWithoutShowingTheScreen) {
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros("9999999999"), result);
    EXPECT_FALSE(mostrada);
    esperaSaida(result, true);
    EXPECT_EQ(host.messages(), std::vector<std::string>{"Nenhum consumidor encontrado com este número"});
    esperaLimpeza();
}

TEST_P(Entrada, AnOrderOpensTheScreenOnThatOrderOfItsConsumer) {
    // Order 1 is Roberto's older order (delivered, status "5"); order 2 is his newest.
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros("0000000001", "1134447777"), result,
                                [&](desk::TfrmPedido& frm) {
        EXPECT_FALSE(frm.FFechaTela);
        EXPECT_EQ(frm.bldNmCons->caption(), "Roberto Nascimento");
        EXPECT_EQ(frm.FCdCliente, "1001");
        // The history stands on the requested order, although the consumer has a newer one.
        EXPECT_EQ(frm.cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000001");
        EXPECT_FALSE(frm.dxfAlterarPedido->isEnabled());  // not an open status
        EXPECT_TRUE(frm.dxfNovoPedido->isEnabled());
        EXPECT_TRUE(frm.dxfPesqCons->isEnabled());
    });
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(host.messages().empty());
    esperaSaida(result, false);
}

TEST_P(Entrada, AHostTelephoneWrittenWithADashIdentifiesItsConsumer) {
    // Maria's mobile 11987654321 with its order: 14 characters, one past the mask.
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros("0000000003", "(11)98765-4321"), result,
                                [&](desk::TfrmPedido& frm) {
        EXPECT_EQ(frm.bldNmCons->caption(), "Maria Aparecida dos Santos");
        EXPECT_EQ(frm.cdsHistoricoVendas.fieldByName("NRVENDAREST").asString(), "0000000003");
    });
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(host.messages().empty());
}

TEST_P(Entrada, APrintedOrderOpensWithSearchAndKeypadDisabled) {
    // Changed before the entry runs, so the screen already finds the order printed when it opens.
    db().execute("UPDATE COMANDAVEN SET IDSTCOMANDA = 'P' WHERE NRVENDAREST = '0000000003'");
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros("0000000003", "1132145678", "1"), result,
                                [&](desk::TfrmPedido& frm) {
        EXPECT_EQ(frm.bldNmCons->caption(), "Maria Aparecida dos Santos");
        EXPECT_FALSE(frm.dxfPesqCons->isEnabled());
        EXPECT_FALSE(frm.dxfTelefone->isEnabled());
        // The rules set the other ten again.
        EXPECT_TRUE(frm.dxfHistoricoPedidos->isEnabled());
        EXPECT_TRUE(frm.dxfNovoPedido->isEnabled());
        EXPECT_TRUE(frm.dxfDataEntrega->isEnabled());  // the order has items
        EXPECT_TRUE(frm.sbtNovoCons->isEnabled());
        EXPECT_FALSE(frm.dxfRecebimento->isEnabled());
        EXPECT_FALSE(frm.dxfAlterarPedido->isEnabled());
        EXPECT_FALSE(frm.sbtEndEntrega->isEnabled());
        // F2 still runs the search.
        host.clear();
        QTest::keyClick(frm.edtTelefone, Qt::Key_F2);
        EXPECT_EQ(host.count("Pesquisa"), 1);
    });
    EXPECT_TRUE(mostrada);
}

TEST_P(Entrada, ATelephoneWithAConsumerCodeIdentifiesThatConsumer) {
    // Maria (1) and João (2) share the home telephone; the code picks João.
    Variant result = resultadoDoHost();
    const bool mostrada =
        chama(parametros("", "1132145678", "2"), result, [&](desk::TfrmPedido& frm) {
            EXPECT_EQ(frm.bldNmCons->caption(), "João Carlos Pereira");
            // The ten digits passed in come out in the box's mask, with the area code in brackets.
            EXPECT_EQ(frm.edtTelefone->text(), "(11)32145678");
        });
    EXPECT_TRUE(mostrada);
    EXPECT_EQ(host.count("CriaTelaPed05300"), 0);  // no chooser
}

TEST_P(Entrada, EnterWithTwelveCharactersIdentifiesTheCaller) {
    Variant result = resultadoDoHost();
    chama(parametros(), result, [&](desk::TfrmPedido& frm) {
        QTest::keyClicks(frm.edtTelefone, "1134447777");
        // Ten typed digits become twelve characters, because the mask adds the two brackets: 2 + 8
        // digits + 2.
        EXPECT_EQ(frm.edtTelefone->text(), "(11)34447777");
        QTest::keyClick(frm.edtTelefone, Qt::Key_Return);
        EXPECT_EQ(frm.bldNmCons->caption(), "Roberto Nascimento");
        EXPECT_TRUE(host.messages().empty());
    });
}

// Leaving out one required key makes the start-up fail. The single message must name both the key
// and the file, and the host's marks must survive in all eleven slots.
TEST_P(Entrada, AFailingStartUpShowsOneMessageAndLeavesTheSlotsUntouched) {
    gravaParametros("CDLOJA");
    Variant result = resultadoDoHost();
    EXPECT_FALSE(chama(parametros(), result));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_NE(host.messages()[0].find("CDLOJA"), std::string::npos) << host.messages()[0];
    EXPECT_NE(host.messages()[0].find("PARAMETROSQOR.CDS"), std::string::npos);
    // Argument 1 of a recorded Mensagem call is the message kind.
    EXPECT_EQ(host.callsOf("Mensagem").at(0).args.at(1), Variant(3));
    for (size_t i = 0; i < 11; ++i) EXPECT_EQ(result[i], Variant("host-" + std::to_string(i)));
    esperaLimpeza();
}

TEST_P(Entrada, UnreadableStartUpInputsEndTheRunWithAClearMessage) {
    const struct {
        const char* caso;
        // Runs after the valid files have been written again, so it spoils just one thing per
        // case.
        std::function<void()> prepara;
        const char* trecho;  // part of the message
    } casos[] = {
        {"integer key holding a word",
         [this] { gravaParametros({}, {{"INCOR1", FieldType::String, Variant("azul")}}); },
         "INCOR1"},
        {"damaged cached file",
         [this] {
             fs::create_directories(fs::path(tempDir()) / "Dados" / "Cadastros");
             std::FILE* f = std::fopen(
                 (fs::path(tempDir()) / "Dados" / "Cadastros" / "EcfCaixa.cds").c_str(), "w");
             // Starts like a JSON object but cannot be parsed, so reading the packet fails.
             std::fputs("{ not a packet", f);
             std::fclose(f);
         },
         "EcfCaixa.cds"},
        {"cached file without a declared column",
         [this] {
             // A well-formed packet that has only the operator code; the message is expected to
             // name the absent column NMOPERADOR.
             gravaPacote(fs::path(tempDir()) / "Dados" / "Cadastros" / "ControleAcess.cds",
                         {campo("CDOPERADOR", FieldType::String, 12)}, {{Variant("01")}});
         },
         "NMOPERADOR"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Removes the files of the previous case, which would otherwise make the start-up fail for
        // the wrong reason.
        fs::remove_all(fs::path(tempDir()) / "Dados");
        gravaParametros();
        c.prepara();
        // Without this the calls of earlier cases would add to the counts that esperaLimpeza()
        // expects to be 1.
        host.clear();
        Variant result = resultadoDoHost();
        EXPECT_FALSE(chama(parametros(), result));
        ASSERT_EQ(host.messages().size(), 1u);
        EXPECT_NE(host.messages()[0].find(c.trecho), std::string::npos) << host.messages()[0];
        EXPECT_EQ(result[10], Variant("host-10"));
        esperaLimpeza();
    }
}

TEST_P(Entrada, AResultThatIsNotAnElevenSlotArrayIsReportedNotWritten) {
    // Five slots instead of eleven; the array must still have five afterwards, so the entry may
    // not enlarge it to fit.
    Variant result = Variant::array(5);
    EXPECT_FALSE(chama(parametros(), result));
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(result.asArray().size(), 5u);
    esperaLimpeza();
}

TEST_P(Entrada, TwoCallsInARowEachStartFresh) {
    Variant first = resultadoDoHost();
    TrdmVendas* servicoAnterior = nullptr;
    chama(parametros(), first, [&](desk::TfrmPedido& frm) {
        QTest::keyClicks(frm.edtTelefone, "11321");
        // Marks are left on the screen and on the data service, and the second run must not see
        // them. Comparing addresses would prove nothing, since a new object may be given the
        // memory of the freed one.
        frm.setProperty("marca", 1);
        rdmVendas->cdsEndereco.name = "marca";
        servicoAnterior = rdmVendas;
    });
    // The service is already gone between the calls, not merely replaced by the second one.
    EXPECT_EQ(rdmVendas, nullptr);
    Variant second = resultadoDoHost();
    const bool mostrada = chama(parametros(), second, [&](desk::TfrmPedido& frm) {
        EXPECT_EQ(frm.edtTelefone->text(), "");
        EXPECT_FALSE(frm.property("marca").isValid());
        ASSERT_NE(rdmVendas, nullptr);
        EXPECT_NE(rdmVendas->cdsEndereco.name, "marca");
    });
    EXPECT_TRUE(mostrada);
    esperaSaida(second, false);
    (void)servicoAnterior;
}

TEST_P(Entrada, TheScreenOverhangsASmallDisplayEquallyOnBothSides) {
    const struct {
        // The position is half the difference between display and screen size, 798 by 598: (640 -
        // 798) / 2 = -79 and (480 - 598) / 2 = -59. A display exactly 798 wide gives 0.
        int w, h;
        QPoint expected;
    } telas[] = {{640, 480, {-79, -59}}, {798, 500, {0, -49}}};
    for (const auto& t : telas) {
        host.display = {t.w, t.h};
        Variant result = resultadoDoHost();
        chama(parametros(), result, [&](desk::TfrmPedido& frm) {
            EXPECT_EQ(frm.size(), QSize(798, 598));
            EXPECT_EQ(frm.pos(), t.expected) << t.w << "x" << t.h;
        });
    }
}

TEST_P(Entrada, TillFilesFillTheScreenContext) {
    const fs::path cadastros = fs::path(tempDir()) / "Dados" / "Cadastros";
    gravaPacote(cadastros / "DataMovimento.cds", {campo("DATAMOVIMENTO", FieldType::DateTime)},
                {{Variant(DateTime::fromDate(2026, 12, 17))}});
    // The last column is present but its value is null, which the start-up accepts; leaving a
    // declared column out makes it fail.
    gravaPacote(cadastros / "ControleAcess.cds",
                {campo("CDOPERADOR", FieldType::String, 12),
                 campo("NMOPERADOR", FieldType::String, 50),
                 campo("DSSENHACAIXA", FieldType::String, 50)},
                {{Variant("0007"), Variant("Atendente Sete"), Variant::null()}});
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros(), result, [&](desk::TfrmPedido& frm) {
        EXPECT_EQ(frm.FCdFilial, "0001");
        EXPECT_EQ(frm.FCdCaixa, "002");
        EXPECT_EQ(frm.FCor1, 11);
        EXPECT_EQ(frm.FCor6, 16);
        EXPECT_EQ(frm.FCtCancItemGen, 77);
        EXPECT_TRUE(frm.FUtilizaImpFis);
        EXPECT_EQ(frm.FIdTratTaxaEntr, "P");
        // The time of day must survive the file, not just the date.
        EXPECT_EQ(frm.FDtAberCaix, DateTime::fromDateTime(2026, 12, 18, 8, 0, 0));
        EXPECT_EQ(frm.FNmMunicipioFili, "São Paulo");
        EXPECT_EQ(frm.FDataMovimento, DateTime::fromDate(2026, 12, 17));
        EXPECT_EQ(frm.FCdOperador, "0007");
        EXPECT_EQ(frm.FNmOperador, "Atendente Sete");
        EXPECT_FALSE(frm.cdsControleAcess.logChanges);
        EXPECT_TRUE(frm.cdsParametrosQor.active());  // kept open for the payment dialog
        EXPECT_FALSE(frm.cdsCliente.active());       // a missing file is skipped
    });
    EXPECT_TRUE(mostrada);
    EXPECT_TRUE(host.messages().empty());
}

TEST_P(Entrada, WithoutAParameterFileTheContextKeepsItsStartValues) {
    // Removes the file SetUp wrote. A file that is absent altogether is no error, unlike one that
    // lacks a key: the screen opens with empty, zero and false values.
    fs::remove(fs::path(tempDir()) / "PARAMETROSQOR.CDS");
    Variant result = resultadoDoHost();
    const bool mostrada = chama(parametros(), result, [&](desk::TfrmPedido& frm) {
        EXPECT_EQ(frm.FCdFilial, "");
        EXPECT_EQ(frm.FCor1, 0);
        EXPECT_FALSE(frm.FUtilizaImpFis);
        EXPECT_FALSE(frm.cdsParametrosQor.active());
    });
    EXPECT_TRUE(mostrada);
}

TEST_P(Entrada, PicturesFollowTheEditionAndTheTillsLogo) {
    const fs::path logo = fs::path(tempDir()) / "logo.png";
    QPixmap desenho(40, 20);
    desenho.fill(Qt::red);
    ASSERT_TRUE(desenho.save(QString::fromStdString(logo.string())));
    const struct {
        const char* caso;
        std::vector<Parametro> trocas;
        const char* edicao;  // the hidden picture the edition picture takes
        bool logoDoCaixa;
    } casos[] = {
        {"standard edition, logo file missing",
         {{"DSLOGOTELA", FieldType::String, Variant("/nao/existe.png")}}, "imgZentalo", false},
        {"fiscal coupon edition, till logo",
         {{"SISTEMAQORNFCE", FieldType::Boolean, Variant(true)},
          {"DSLOGOTELA", FieldType::String, Variant(logo.string())}},
         "ImgQorNFCe", true},
        {"SAT edition", {{"SISTEMAQORSAT", FieldType::Boolean, Variant(true)}}, "ImgQorNFCe", false},
        {"other edition wins over the fiscal ones",
         {{"SISTEMAMOLBRASTIC", FieldType::Boolean, Variant(true)},
          {"SISTEMAQORSAT", FieldType::Boolean, Variant(true)}},
         "imgMolbrastic", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        gravaParametros({}, c.trocas);
        Variant result = resultadoDoHost();
        chama(parametros(), result, [&](desk::TfrmPedido& frm) {
            auto* fonte = frm.findChild<desk::Picture*>(c.edicao);
            ASSERT_NE(fonte, nullptr);
            EXPECT_EQ(frm.imgCorvane->picture().cacheKey(), fonte->picture().cacheKey());
            EXPECT_EQ(frm.imgLogo->picture().size() == QSize(40, 20), c.logoDoCaixa);
            EXPECT_EQ(frm.imgLogoPadrao->picture().size() == QSize(40, 20), c.logoDoCaixa);
            EXPECT_EQ(frm.imgLogo->stretch(), !c.logoDoCaixa);
        });
    }
}

TEST(Pacote, FinalizeReleasesTheOriginTablesAndTheInfoNamesThePackage) {
    // Codes and names are expected to pair up by position, so both lists must have the same
    // length. This is checked before Finalize() releases the tables.
    EXPECT_EQ(desk::codigosOrigem().size(), desk::nomesOrigem().size());
    EXPECT_TRUE(desk::tabelasOrigemCarregadas());
    Initialize();
    Finalize();
    EXPECT_FALSE(desk::tabelasOrigemCarregadas());
    EXPECT_STREQ(GetPackageInfoTable()->name, "Pkg_ped04700");
}

// TEST_P only defines the cases; this line makes them run, once for each database parameter.
INSTANTIATE_DB_TEST_SUITE_P(Entrada);

}  // namespace
