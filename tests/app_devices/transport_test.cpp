// Every transport against the printer simulator: TCP on 127.0.0.1, a serial
// port and a device file on pseudo-terminals, and the file sink.
#include "devices/device_error.h"
#include "devices/escpos_decoder.h"
#include "devices/printer.h"
#include "devices/printer_services.h"
#include "devices/printer_simulator.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/message_of.h"

using namespace devices;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The advance receipt the desk prints: 38 columns, every line ended.
const std::string kReceipt =
    "--------------------------------------\n"
    "      Adiantamento da encomenda       \n"
    "--------------------------------------\n"
    "Filial: São João da Boa Vista\n"
    "Caixa: 001\n"
    "Operador: Conceição\n"
    " \n"
    "Nr.: 0000000042\n"
    "Agendado para: 24/12/2024 18:30:00\n"
    "Cliente: José Araújo\n"
    " \n"
    "Cartão de crédito R$50,00\n"
    "--------------------------------------\n";

// A failure of the devices layer; any other goes on to the test.
constexpr auto messageOf = &test_support::messageOf<DeviceError>;

// How the desk reads Estado_Gaveta_Imp for its drawer kind: "00" is open
// for kind "1"; otherwise a second read, where "00" is closed and anything
// else is open for kind "2".
bool deskReadsOpen(PrinterServices& services, const std::string& drawerKind) {
    std::string status;
    services.Estado_Gaveta_Imp("002", status);
    if (status == "00" && drawerKind == "1") return true;
    // For kind "1" this read cannot change the result: past the first check the answer is closed
    // whatever comes back, since the last line is true for kind "2" alone.
    services.Estado_Gaveta_Imp("002", status);
    if (status == "00") return false;
    return drawerKind == "2";
}

class PrinterOverChannel : public ::testing::TestWithParam<TransportKind> {
  protected:
    // Runs in SetUp because attach() needs the test's parameter and opens the simulator's end of
    // the channel, whose port or device name goes into the settings.
    void SetUp() override { base = attach(); }

    PrinterSettings attach() {
        PrinterSettings p;
        p.name = "balcao";
        p.port = "COM1";
        p.kind = "1";
        p.fiscal = true;
        p.transport = GetParam();
        switch (GetParam()) {
            case TransportKind::Tcp:
                p.host = "127.0.0.1";
                p.tcpPort = printer.listenTcp();
                break;
            case TransportKind::Serial:
                p.serial.portName = printer.attachPseudoTerminal();
                p.serial.baudRate = 115200;
                break;
            case TransportKind::DeviceFile:
                p.devicePath = printer.attachPseudoTerminal();
                break;
            // The file sink has no channel to the simulator and is not among the instantiated
            // values; the case keeps the switch complete.
            case TransportKind::File:
                break;
        }
        // Connect, write and read limits in milliseconds. The short read limit lets the
        // silent-printer test finish quickly.
        p.timeouts = {1000, 2000, 200};
        // Makes each job start with a status question. The tests for paper, cover and silence
        // depend on it: they expect ImprimePadrao itself to fail.
        p.statusBeforePrint = true;
        return p;
    }

    PrinterServices services(const PrinterSettings& p) {
        // The log callback captures this, so the returned object must not outlive the fixture; the
        // tests keep it in a local variable.
        return PrinterServices(PrinterRegistry({p}), [this](const std::string& line) { log.push_back(line); });
    }

    sim::PrinterSimulator printer;
    PrinterSettings base;  // the printer behind the simulator
    std::vector<std::string> log;
};

// Supplies the suffix of each test's name. GoogleTest needs these to be unique and free of spaces
// and punctuation.
std::string channelName(const ::testing::TestParamInfo<TransportKind>& info) {
    switch (info.param) {
        case TransportKind::Tcp: return "Tcp";
        case TransportKind::Serial: return "Serial";
        case TransportKind::DeviceFile: return "DeviceFile";
        // Leaves the switch for the return below, which also gives the function a value for an
        // enumerator outside the list.
        case TransportKind::File: break;
    }
    return "File";
}

}  // namespace

TEST_P(PrinterOverChannel, ReceiptArrivesWhole) {
    auto desk = services(base);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += kReceipt;  // beyond any pipe or socket buffer
    desk.ImprimePadrao("COM1", "1", kReceipt);
    desk.ImprimePadrao("COM1", "1", longText);

    // The simulator's end is waited for, not assumed to be done when the print call returns. The
    // assertions also protect jobs[0] and jobs[1].
    ASSERT_TRUE(printer.waitForJobs(2, 5000));
    const auto jobs = printer.jobs();
    ASSERT_EQ(jobs.size(), 2u);
    const auto commands = sim::decodeEscPos(jobs[0]);
    // Decoding undoes the code page, so the printed text can be compared directly with the UTF-8
    // receipt.
    EXPECT_EQ(sim::printedText(commands), kReceipt);
    // The first and last commands show that the job kept its head and its tail.
    EXPECT_THAT(sim::describe(commands).front(), "initialise");
    EXPECT_THAT(sim::describe(commands).back(), "cut partial");
    EXPECT_EQ(sim::printedText(sim::decodeEscPos(jobs[1])), longText);
    EXPECT_EQ(printer.statusRequests(), 2);  // one status check before each job
}

TEST_P(PrinterOverChannel, SilentPrinterEndsInTheTimeoutMessage) {
    printer.setState({.silent = true});
    auto desk = services(base);
    // Asking for the drawer and printing both wait for an answer, so both must end in the same
    // message once the read limit passes.
    EXPECT_EQ(messageOf([&] { desk.VerificaStatusGaveta("1", "COM1"); }), messages::kNoAnswer);
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM1", "1", kReceipt); }), messages::kNoAnswer);
    ASSERT_FALSE(log.empty());
    EXPECT_THAT(log.back(), HasSubstr("ImprimePadrao port COM1 kind 1: A impressora não respondeu."));
}

TEST_P(PrinterOverChannel, PrinterOutOfPaperRefusesTheJob) {
    printer.setState({.paperEnd = true});
    auto desk = services(base);
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM1", "1", kReceipt); }), messages::kPaperOut);
    // This state names coverOpen alone, so paperEnd is back at its default and the second refusal
    // can only concern the cover.
    printer.setState({.coverOpen = true});
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM1", "1", kReceipt); }), messages::kCoverOpen);
    // Both refusals must come before any part of the job is sent. A passing run spends the full
    // 300 ms here, because it waits for something that must not happen.
    EXPECT_FALSE(printer.waitForJobs(1, 300));
}

struct DrawerCase {
    const char* kind;
    bool pinHigh;  // what the drawer's switch puts on connector pin 3
    bool open;
};

TEST_P(PrinterOverChannel, DrawerReadsRightForBothKinds) {
    // The two kinds have opposite polarity: a low pin means open for kind "1" and closed for kind
    // "2".
    for (const DrawerCase c : {DrawerCase{"1", false, true}, DrawerCase{"1", true, false},
                               DrawerCase{"2", true, true}, DrawerCase{"2", false, false}}) {
        SCOPED_TRACE(std::string("kind ") + c.kind + (c.open ? " open" : " closed"));
        // Copied from base to keep the channel already attached; only the drawer's kind changes.
        // The services are then built anew, since the registry receives its settings on
        // construction.
        PrinterSettings p = base;
        p.drawer.kind = c.kind;
        printer.setState({.drawerPinHigh = c.pinHigh});
        auto desk = services(p);
        // The first argument stays "1" in all four cases while the expected result follows
        // p.drawer.kind, so the polarity comes from the settings. The next line checks that the
        // desk's own reading of the status text agrees.
        EXPECT_EQ(desk.VerificaStatusGaveta("1", "COM1"), c.open ? 1 : 0);
        EXPECT_EQ(deskReadsOpen(desk, c.kind), c.open);
    }
}

INSTANTIATE_TEST_SUITE_P(Channels, PrinterOverChannel,
                         ::testing::Values(TransportKind::Tcp, TransportKind::Serial,
                                           TransportKind::DeviceFile),
                         channelName);

TEST(PrinterOnFileSink, JobsAreAppendedWholeAndTheDrawerReadsClosed) {
    QTemporaryDir dir;
    PrinterSettings p;
    p.name = "demo";
    p.port = "USB";
    // The directory "till" does not exist yet in the new temporary directory, so the sink has to
    // create it.
    p.filePath = dir.filePath("till/recibos.prn").toStdString();
    p.fiscal = true;
    std::vector<std::string> log;
    PrinterServices desk(PrinterRegistry({p}), [&log](const std::string& line) { log.push_back(line); });

    desk.ImprimePadrao("USB", "1", kReceipt);
    desk.ImprimeCupomTef("USB", "COMPRCRED", "CARTAO APROVADO\n");
    // A receipt of blanks writes nothing to the file and leaves a line in the log instead, hence
    // only two jobs in the expected bytes.
    desk.ImprimeCupomTef("USB", "COMPRCRED", "  \n");
    EXPECT_EQ(desk.VerificaStatusGaveta("1", "USB"), 0);
    EXPECT_FALSE(deskReadsOpen(desk, "1"));

    QFile file(QString::fromStdString(p.filePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    const Printer sink(p);
    // The expected bytes come from a Printer with the same settings, so this checks that jobs are
    // appended whole and in order, not how they are encoded.
    EXPECT_EQ(written, sink.textJob(kReceipt) + sink.textJob("CARTAO APROVADO\n"));
    EXPECT_THAT(log, ::testing::Contains(HasSubstr("COMPRCRED: no card-transaction receipt to print")));
}

// A text sink keeps what the paper would show, in UTF-8, so that a person
// can read the demo till's receipts.
TEST(PrinterOnFileSink, ATextSinkKeepsThePapersTextReceiptAfterReceipt) {
    QTemporaryDir dir;
    PrinterSettings p;
    p.name = "demo";
    p.port = "USB";
    p.paperWidthMm = 58;
    p.filePath = dir.filePath("impressora-demo.txt").toStdString();
    p.fileFormat = FileFormat::Text;
    PrinterServices desk(PrinterRegistry({p}), [](const std::string&) {});

    // The text sink applies the same replacements as the paper: the tab becomes a space, ESC
    // becomes '?', the euro sign becomes EUR, and the missing final newline is added.
    desk.ImprimePadrao("USB", "", "São João\tR$ 10,00\x1B@\nAçaí €");
    // The pulse is kept as a bracketed line, in its place between the two receipts.
    desk.openDrawer("USB", "");
    desk.ImprimePadrao("USB", "", "Segundo\n");

    QFile file(QString::fromStdString(p.filePath));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The rule after each receipt is as wide as the paper: 42 columns at 58 mm.
    const std::string rule(42, '=');
    EXPECT_EQ(file.readAll().toStdString(),
              "São João R$ 10,00?@\nAçaí EUR\n" + rule + "\n\n" +
                  "[gaveta: pulso de abertura]\n\n" + "Segundo\n" + rule + "\n\n");
}

TEST(PrinterUnreachable, EndsInAClearMessage) {
    sim::PrinterSimulator closed;
    // Borrowing a port from the simulator and closing it avoids a hard-coded number that some
    // other program might be using.
    const std::uint16_t freePort = closed.listenTcp();
    closed.stop();  // nothing listens there any more

    PrinterSettings tcp;
    tcp.name = "rede";
    tcp.port = "COM1";
    tcp.transport = TransportKind::Tcp;
    tcp.host = "127.0.0.1";
    tcp.tcpPort = freePort;
    // Copies keep the TCP host and port, but the transport decides which fields count. Each copy
    // needs a port name of its own, because the registry refuses two printers with the same port
    // and kind.
    PrinterSettings usb = tcp;
    usb.name = "usb";
    usb.port = "COM2";
    usb.transport = TransportKind::DeviceFile;
    usb.devicePath = "/dev/usb/lp-desconectada";
    PrinterSettings serial = tcp;
    serial.name = "serial";
    serial.port = "COM3";
    serial.transport = TransportKind::Serial;
    serial.serial.portName = "/dev/ttyS-desconectada";
    PrinterServices desk(PrinterRegistry({tcp, usb, serial}), [](const std::string&) {});

    // A refused connection and a missing device end in different messages. COM4 fails earlier, in
    // the registry lookup, before any transport is tried.
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM1", "", "x"); }), messages::kCannotCommunicate);
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM2", "", "x"); }), messages::kNotConnected);
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM3", "", "x"); }), messages::kNotConnected);
    EXPECT_EQ(messageOf([&] { desk.ImprimePadrao("COM4", "", "x"); }),
              "Nenhuma impressora configurada na porta COM4.");
}
