// The reference host's printers and drawers: QtHost's services over the
// printers of its settings file, against the printer simulator on 127.0.0.1;
// the printer settings screen offscreen; the demo till's printer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include "app/devices/ui/printer_settings_dialog.h"
#include "app/dialogs/message_dialogs.h"
#include "app/till/demo_devices.h"
#include "app/till/qt_host.h"
#include "devices/escpos_decoder.h"
#include "devices/printer_simulator.h"
#include "host/mensagem.h"
#include "support/message_of.h"
#include "support/modal.h"
#include "support/qt_wait.h"

namespace {

using ::testing::HasSubstr;
using test_support::messageOf;
using test_support::whenModal;
using test_support::whenModalOver;

// Prints, reads drawers and edits printer settings through the host, with a simulator at the far
// end of a TCP connection. The fixture writes a settings file, QtHost loads it, and each service
// finds its printer by port and kind; the simulator keeps the jobs it receives, which the tests
// decode back into text or commands. The screen tests work on the same settings file and read it
// again from disk to see what was saved. Both configured printers lead to the one simulator, so a
// state set on it applies to both.
const std::string kReceipt =
    "--------------------------------------\n"
    "      Adiantamento da encomenda       \n"
    "--------------------------------------\n"
    "Filial: São João da Boa Vista\n"
    "Cliente: José Araújo\n"
    "Cartão de crédito R$50,00\n"
    "--------------------------------------\n";

QPushButton* buttonNamed(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

QString readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as no text, so a receipt that was never written shows up
    // as a failed comparison in the test.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A host whose settings file names two printers on the simulator: COM1 with
// drawer kind 1 (open when pin 3 is low), COM2 with drawer kind 2 (open when
// high), COM2 also the fiscal printer.
class HostPrinters : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The simulator says which port it listens on, and that number goes into both printer
        // groups below.
        const std::uint16_t port = printer.listenTcp();
        QSettings ini(settingsFile(), QSettings::IniFormat);
        for (const char* name : {"balcao", "fiscal"}) {
            const QString group = QStringLiteral("printers/%1/").arg(name);
            const bool fiscal = std::string(name) == "fiscal";
            ini.setValue(group + "port", fiscal ? "COM2" : "COM1");
            // Both printers have the same kind, so it is the port that tells them apart. The test
            // on duplicate settings relies on this too.
            ini.setValue(group + "kind", "1");
            ini.setValue(group + "fiscal", fiscal);
            ini.setValue(group + "transport", "tcp");
            ini.setValue(group + "tcp/host", "127.0.0.1");
            ini.setValue(group + "tcp/port", port);
            ini.setValue(group + "drawer/kind", fiscal ? "2" : "1");
            ini.setValue(group + "timeouts/read", 300);
        }
        // Writes the values out to the file, because the screen and several tests open it again by
        // its path.
        ini.sync();
        // Set before the printers are loaded, so that lines logged during loading would be kept
        // too.
        qtHost.log = [this](const std::string& line) { log.push_back(line); };
        qtHost.loadPrinters(ini);
    }

    QString settingsFile() const { return folder.filePath("desk-host.ini"); }
    std::string lastJobText() const {
        const auto jobs = printer.jobs();
        // The newest job is the last one. Without a job the result is an empty text, so a test
        // that forgot to wait fails on the comparison and does not read from an empty list.
        return jobs.empty() ? std::string()
                            : devices::sim::printedText(devices::sim::decodeEscPos(jobs.back()));
    }

    QTemporaryDir folder;
    devices::sim::PrinterSimulator printer;
    // The host is built from this connection, so it has to be declared first: members are created
    // in this order and destroyed in reverse.
    platform::db::Connection db;
    app::QtHost qtHost{db, "/tmp"};
    std::vector<std::string> log;
};

TEST_F(HostPrinters, ImprimePadraoPrintsTheTextOnThePrinterOfThePortAndKind) {
    qtHost.ImprimePadrao("COM1", "1", kReceipt);
    // The job travels through a socket, so it can arrive after the call has returned; reading the
    // jobs without waiting could find none.
    ASSERT_TRUE(printer.waitForJobs(1, test_support::kPatienceMs));
    // Comparing the whole decoded text covers the accented letters as well, which have to survive
    // the way to printer bytes and back.
    EXPECT_EQ(lastJobText(), kReceipt);
    EXPECT_THAT(log.back(), HasSubstr("ImprimePadrao"));
}

TEST_F(HostPrinters, DrawerStateFollowsThePinAndTheDrawerKind) {
    struct Case {
        const char* port;
        bool pinHigh;
        int open;
    };
    // The same pin level means opposite things on the two ports: low is open on COM1 and closed on
    // COM2, and high is the reverse.
    const Case cases[] = {{"COM1", false, 1}, {"COM1", true, 0}, {"COM2", true, 1}, {"COM2", false, 0}};
    for (const Case& c : cases) {
        printer.setState({c.pinHigh});
        EXPECT_EQ(qtHost.VerificaStatusGaveta("1", c.port), c.open)
            << c.port << (c.pinHigh ? " high" : " low");
    }
    // The fiscal printer's pin level as the desk reads it.
    std::string status;
    printer.setState({true});
    // This service answers the level as text and not whether the drawer is open: 01 for high and
    // 00 for low.
    qtHost.Estado_Gaveta_Imp("002", status);
    EXPECT_EQ(status, "01");
    printer.setState({false});
    qtHost.Estado_Gaveta_Imp("002", status);
    EXPECT_EQ(status, "00");
}

// The desk shows a host failure with its own text through the message
// dialog; the dialog puts the technical detail behind "Detalhes".
TEST_F(HostPrinters, AnUnknownPortReachesTheDeskAsItsSentenceWithTheDetailBehindDetalhes) {
    app::QtDialogs dialogs;
    // The dialog knows only the sentence it shows, so the sentence itself is the key by which the
    // host looks up the technical detail.
    dialogs.detailsFor = [this](const QString& text) { return qtHost.deviceFailureDetail(text); };
    host::HostServices services = app::servicesOf(qtHost, dialogs);
    // Installs a pointer to a local object for code that finds the services globally, which is why
    // it is taken out again before the test ends.
    host::installHostServices(&services);

    const std::string failure = messageOf([&] { qtHost.ImprimePadrao("COM9", "1", kReceipt); });
    EXPECT_EQ(failure, "Nenhuma impressora configurada na porta COM9.");
    QString shown, details;
    QStringList buttons;
    whenModal([&](QWidget* box) {
        auto* mb = qobject_cast<QMessageBox*>(box);
        shown = mb->text();
        for (QAbstractButton* b : mb->findChildren<QPushButton*>()) buttons << b->text();
        details = mb->detailedText();
        mb->defaultButton()->click();
    });
    // The failure passes through here as plain text, as the desk would send it; the detail reaches
    // the box through the detailsFor hook.
    host::Mensagem(failure, {}, "N", "N", 3, {}, "002", 0, nullptr);
    host::installHostServices(nullptr);

    EXPECT_EQ(shown, QString::fromStdString(failure));
    EXPECT_TRUE(buttons.contains("Detalhes")) << buttons.join(",").toStdString();
    EXPECT_TRUE(details.contains("COM1 (balcao)")) << details.toStdString();  // what there is
    // An unknown port must not fall back to one of the printers that are configured.
    EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(HostPrinters, APrinterThatDoesNotAnswerEndsInItsSentence) {
    printer.setState({false, false, false, false, /*silent*/ true});
    EXPECT_EQ(messageOf([&] { qtHost.VerificaStatusGaveta("1", "COM1"); }),
              "A impressora não respondeu.");
    // Printing fails with the same sentence as the drawer query, so a silent printer is noticed
    // even when the host only has text to send.
    EXPECT_EQ(messageOf([&] { qtHost.ImprimePadrao("COM1", "1", kReceipt); }),
              "A impressora não respondeu.");
    // The detail can still be asked for after the exception has been caught, which the dialog
    // needs because it opens later.
    EXPECT_FALSE(qtHost.deviceFailureDetail("A impressora não respondeu.").isEmpty());
}

TEST_F(HostPrinters, ImprimeCupomTefPrintsTheTextItIsGivenAndLogsWhenThereIsNone) {
    platform::ClientDataSet ultTef;
    qtHost.ImprimeCupomTef(ultTef, 0, platform::Variant("CARTAO APROVADO\n"), 0, "N", "N", "COM1", 0,
                           0, "COMPRCRED", 2, "N");
    ASSERT_TRUE(printer.waitForJobs(1, test_support::kPatienceMs));
    EXPECT_EQ(lastJobText(), "CARTAO APROVADO\n");

    // The same call without a text: nothing is printed, no error is raised, and the log says why.
    qtHost.ImprimeCupomTef(ultTef, 0, platform::Variant(), 0, "N", "N", "COM1", 0, 0, "COMPRCRED", 2,
                           "N");
    EXPECT_EQ(printer.jobs().size(), 1u);
    EXPECT_THAT(log.back(), HasSubstr("no card terminal in the reference host"));
}

TEST_F(HostPrinters, ASettingsGroupThatCannotBeReadFailsEveryServiceWithItsReason) {
    QSettings ini(settingsFile(), QSettings::IniFormat);
    // Only one of the two groups is spoiled, by a paper width the reader refuses, and the host is
    // then made to load the file again.
    ini.setValue("printers/balcao/paperWidth", "76");
    qtHost.loadPrinters(ini);
    EXPECT_EQ(messageOf([&] { qtHost.ImprimePadrao("COM1", "1", kReceipt); }),
              "A configuração da impressora é inválida.");
    // The detail names the key at fault, which the sentence for the attendant leaves out.
    EXPECT_TRUE(qtHost.deviceFailureDetail("A configuração da impressora é inválida.")
                    .contains("paperWidth"));
}

// --- the settings screen

TEST_F(HostPrinters, TheScreenEditsAPrinterPrintsATestPageToAFileAndSavesIt) {
    // The folder recibos does not exist yet, so printing the test page has to create it.
    const QString sink = folder.filePath("recibos/teste.txt");
    app::PrinterSettingsDialog dialog(settingsFile());
    std::vector<devices::PrinterSettings> saved;
    dialog.onSaved = [&](const std::vector<devices::PrinterSettings>& p) { saved = p; };
    ASSERT_EQ(dialog.findChild<QListWidget*>("lstImpressoras")->count(), 2);

    buttonNamed(&dialog, "btnNova")->click();
    // Replaces the content of a field by typing, so the input rules and edit signals of the field
    // take part as they do for a user.
    auto edit = [&](const char* name, const QString& text) {
        auto* e = dialog.findChild<QLineEdit*>(name);
        e->clear();
        QTest::keyClicks(e, text);
    };
    edit("edtNome", "cozinha");
    edit("edtPorta", "LPT1");
    edit("edtTipo", "3");
    dialog.findChild<QComboBox*>("cmbTransporte")->setCurrentIndex(0);  // Arquivo
    edit("edtArquivo", sink);
    dialog.findChild<QComboBox*>("cmbPapel")->setCurrentIndex(1);  // 58 mm
    dialog.findChild<QComboBox*>("cmbTipoGaveta")->setCurrentIndex(1);

    // Pressed before saving: the test page has to use the values now on the screen, including a
    // printer the settings file does not know yet.
    buttonNamed(&dialog, "btnImprimirTeste")->click();
    // The page as the screen built it, but for the moment it was printed.
    const QString printed = readFile(sink);
    // The same page is built again with an invalid date, which leaves the date line empty and
    // gives a text to compare with that does not depend on the clock.
    const QString page =
        QString::fromStdString(app::testPageText(dialog.editedPrinters().back(), QDateTime()));
    const qsizetype date = page.indexOf("Data: \n");
    ASSERT_GT(date, 0);
    // "Data: " has six characters, so the first part ends just before the printed moment. The
    // second check starts at 7, after the line break, and covers the rest of the page; only the
    // moment itself is skipped.
    EXPECT_TRUE(printed.startsWith(page.left(date + 6))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(page.mid(date + 7))) << printed.toStdString();
    EXPECT_TRUE(printed.contains("Maiúsculas: Á À Â Ã É Ê Í Ó Ô Õ Ú Ü Ç"));
    EXPECT_TRUE(printed.contains("Impressora: cozinha"));
    buttonNamed(&dialog, "btnTestarGaveta")->click();
    EXPECT_EQ(dialog.situation(), "Gaveta fechada.");  // a file sink has no drawer open

    buttonNamed(&dialog, "btnSalvar")->click();
    EXPECT_EQ(dialog.situation(), "Configuração das impressoras salva.");
    QSettings again(settingsFile(), QSettings::IniFormat);
    const auto printers = devices::readPrinterSettings(again);
    ASSERT_EQ(printers.size(), 3u);
    // In name order the groups are balcao, cozinha and fiscal, so the new printer comes back at
    // index 1 although it was added last.
    const devices::PrinterSettings& p = printers[1];  // groups read back by name
    EXPECT_EQ(p.name, "cozinha");
    EXPECT_EQ(p.port, "LPT1");
    EXPECT_EQ(p.kind, "3");
    EXPECT_EQ(p.transport, devices::TransportKind::File);
    EXPECT_EQ(p.filePath, sink.toStdString());
    // The test never chooses a format, so this is what a new file printer is given.
    EXPECT_EQ(p.fileFormat, devices::FileFormat::Text);
    EXPECT_EQ(p.paperWidthMm, 58);
    // The second entry of the drawer list stands for kind 2, so the index chosen on the screen and
    // the stored kind are not the same number.
    EXPECT_EQ(p.drawer.kind, "2");
    EXPECT_EQ(printers[0].tcpPort, printers[2].tcpPort);  // the others kept whole
    // The callback gets the whole list, with the two untouched printers, and not just the edited
    // one.
    EXPECT_EQ(saved.size(), 3u);
}

TEST_F(HostPrinters, TheScreenReadsTheDrawerAndKicksIt) {
    app::PrinterSettingsDialog dialog(settingsFile());
    dialog.findChild<QListWidget*>("lstImpressoras")->setCurrentRow(0);  // balcao, drawer kind 1
    // A low pin means open for drawer kind 1; the high pin set further down must turn the answer
    // of the same button round.
    printer.setState({false});
    buttonNamed(&dialog, "btnTestarGaveta")->click();
    EXPECT_EQ(dialog.situation(), "Gaveta aberta.");
    printer.setState({true});
    buttonNamed(&dialog, "btnTestarGaveta")->click();
    EXPECT_EQ(dialog.situation(), "Gaveta fechada.");

    buttonNamed(&dialog, "btnAbrirGaveta")->click();
    ASSERT_TRUE(printer.waitForJobs(1, test_support::kPatienceMs));
    // The decoded job must consist of this single command, so opening the drawer may not send
    // text, a feed or a cut with it.
    EXPECT_EQ(devices::sim::describe(devices::sim::decodeEscPos(printer.jobs().back())),
              std::vector<std::string>{"drawer kick pin 2 on 50 ms off 500 ms"});
    EXPECT_EQ(dialog.situation(), "Pulso de abertura da gaveta enviado.");
}

TEST_F(HostPrinters, TheScreenRefusesToSaveTwoPrintersOnOnePortAndKind) {
    app::PrinterSettingsDialog dialog(settingsFile());
    dialog.findChild<QListWidget*>("lstImpressoras")->setCurrentRow(1);  // fiscal, COM2
    auto* port = dialog.findChild<QLineEdit*>("edtPorta");
    port->clear();
    // With COM1 typed in, fiscal has the same port and kind as balcao, and a service could no
    // longer tell which of them is meant.
    QTest::keyClicks(port, "COM1");
    QString refusal;
    // Registered before the save button is clicked, because the refusal box keeps that click from
    // returning until it is closed.
    whenModal([&](QWidget* box) {
        refusal = qobject_cast<QMessageBox*>(box)->text();
        qobject_cast<QMessageBox*>(box)->buttons().first()->click();
    });
    buttonNamed(&dialog, "btnSalvar")->click();
    EXPECT_EQ(refusal, "A configuração da impressora é inválida.");
    QSettings again(settingsFile(), QSettings::IniFormat);
    EXPECT_EQ(again.value("printers/fiscal/port").toString(), "COM2");  // nothing written
}

// --- the demo till

TEST(DemoTillPrinter, AnswersToTheDemoTillsPortAndKeepsReadableReceipts) {
    QTemporaryDir folder;
    const QString file = folder.filePath("desk-host.ini");
    app::writeDemoDeviceSettings(file, folder.path());
    platform::db::Connection db;
    app::QtHost qtHost(db, "/tmp");
    qtHost.log = [](const std::string&) {};
    QSettings ini(file, QSettings::IniFormat);
    qtHost.loadPrinters(ini);

    qtHost.ImprimePadrao(app::kDemoPrinterPort, app::kDemoPrinterKind, kReceipt);
    // Only the beginning is compared, so the file may hold more after the receipt text.
    EXPECT_TRUE(readFile(folder.filePath(app::kDemoPrinterFile)).startsWith(
        QString::fromStdString(kReceipt)));
    // This printer writes to a file and has no drawer to read, and the answer is 0, closed, not an
    // error.
    EXPECT_EQ(qtHost.VerificaStatusGaveta(app::kDemoPrinterKind, app::kDemoPrinterPort), 0);
    // Caller ID is there to turn on, and off.
    EXPECT_EQ(ini.value("callerId/source").toString(), "none");
    EXPECT_EQ(ini.value("callerId/linePort").toInt(), 7200);

    // A second call keeps what the file has.
    ini.setValue("printers/demo/port", "COM3");
    ini.setValue("callerId/source", "line");
    ini.sync();
    app::writeDemoDeviceSettings(file, folder.path());
    // A fresh object reads the file after the second call, so the check does not look at values
    // set through the first one.
    QSettings again(file, QSettings::IniFormat);
    EXPECT_EQ(again.value("printers/demo/port").toString(), "COM3");
    EXPECT_EQ(again.value("callerId/source").toString(), "line");
}

}  // namespace
