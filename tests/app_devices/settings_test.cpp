/*
 * Follows printer settings through an INI file and into the registry that picks a printer. One
 * test writes two printers, reads them through a second QSettings and compares the fields. A
 * parameterised group spoils one key of a small TCP printer and expects a DeviceError whose detail
 * names that key. The registry tests build their printers in memory and look them up by port and
 * kind, without connecting to anything.
 */
#include "devices/device_error.h"
#include "devices/printer_registry.h"
#include "devices/printer_settings.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace devices;

namespace {

// Code page, paper width and drawer differ from the defaults checked on the second printer, so a
// key lost in writing or reading shows up as a default.
PrinterSettings serialPrinter() {
    PrinterSettings p;
    p.name = "balcao";
    p.port = "COM1";
    p.kind = "1";
    p.fiscal = true;
    p.transport = TransportKind::Serial;
    p.serial = {"/dev/ttyUSB0", 19200, 7, Parity::Even, StopBits::Two, FlowControl::RtsCts};
    p.codePage = CodePage::CP858;
    p.paperWidthMm = 58;
    p.cut = CutKind::Full;
    p.feedLines = 6;
    // Filled by position: kind, pin, pulse on, pulse off. The timeouts below are connect, write,
    // read. Reordering either struct's integer fields would still compile and swap the values.
    p.drawer = {"2", 5, 100, 300};
    p.timeouts = {1500, 4000, 700};
    p.statusBeforePrint = false;
    return p;
}

PrinterSettings tcpPrinter(std::string name, std::string port, std::string kind) {
    PrinterSettings p;
    p.name = std::move(name);
    p.port = std::move(port);
    p.kind = std::move(kind);
    p.transport = TransportKind::Tcp;
    p.host = "127.0.0.1";
    return p;
}

class PrinterSettingsFile : public ::testing::Test {
  protected:
    // Must stay declared before settings, whose initialiser uses its path. Members are destroyed
    // in reverse, so settings also writes its last changes while the directory still exists.
    QTemporaryDir dir;
    QSettings settings{dir.filePath("host.ini"), QSettings::IniFormat};
};

}  // namespace

TEST_F(PrinterSettingsFile, WrittenPrintersReadBackAlike) {
    PrinterSettings file;
    file.name = "demo";
    file.port = "USB";
    file.filePath = "/tmp/recibos.prn";
    file.fileFormat = FileFormat::Text;
    writePrinterSettings(settings, {serialPrinter(), file});
    // Writes the pending changes out now instead of leaving them to the event loop or the
    // destructor.
    settings.sync();

    QSettings again(dir.filePath("host.ini"), QSettings::IniFormat);
    const auto printers = readPrinterSettings(again);
    ASSERT_EQ(printers.size(), 2u);
    const PrinterSettings& p = printers[0];
    EXPECT_EQ(p.name, "balcao");
    EXPECT_EQ(p.port, "COM1");
    EXPECT_EQ(p.kind, "1");
    EXPECT_TRUE(p.fiscal);
    EXPECT_EQ(p.transport, TransportKind::Serial);
    EXPECT_EQ(p.serial.portName, "/dev/ttyUSB0");
    EXPECT_EQ(p.serial.baudRate, 19200);
    EXPECT_EQ(p.serial.dataBits, 7);
    EXPECT_EQ(p.serial.parity, Parity::Even);
    EXPECT_EQ(p.serial.stopBits, StopBits::Two);
    EXPECT_EQ(p.serial.flowControl, FlowControl::RtsCts);
    EXPECT_EQ(p.codePage, CodePage::CP858);
    EXPECT_EQ(p.paperWidthMm, 58);
    EXPECT_EQ(p.cut, CutKind::Full);
    EXPECT_EQ(p.feedLines, 6);
    EXPECT_EQ(p.drawer.kind, "2");
    EXPECT_EQ(p.drawer.pin, 5);
    EXPECT_EQ(p.drawer.pulseOnMs, 100);
    EXPECT_EQ(p.drawer.pulseOffMs, 300);
    EXPECT_EQ(p.timeouts.connectMs, 1500);
    EXPECT_EQ(p.timeouts.writeMs, 4000);
    EXPECT_EQ(p.timeouts.readMs, 700);
    // Compared as an optional: a setting that was not read back would be empty, which is not equal
    // to false.
    EXPECT_EQ(p.statusBeforePrint, std::optional<bool>(false));

    // Unset keys take the defaults: CP860, 80 mm, drawer kind 1 on pin 2.
    const PrinterSettings& d = printers[1];
    EXPECT_EQ(d.transport, TransportKind::File);
    EXPECT_EQ(d.fileFormat, FileFormat::Text);
    EXPECT_EQ(p.fileFormat, FileFormat::EscPos);
    EXPECT_EQ(d.codePage, CodePage::CP860);
    EXPECT_EQ(d.paperWidthMm, 80);
    EXPECT_EQ(d.drawer.kind, "1");
    // This printer does not set statusBeforePrint, and for a file sink the check then stays off.
    EXPECT_FALSE(d.checksStatusBeforePrint());
}

struct BadValue {
    const char* key;
    const char* value;
    const char* named;  // what the detail must name
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PrinterSettingsBadValue : public PrinterSettingsFile,
                                public ::testing::WithParamInterface<BadValue> {};

TEST_P(PrinterSettingsBadValue, IsRefusedNamingTheKey) {
    settings.setValue("printers/balcao/port", "COM1");
    settings.setValue("printers/balcao/transport", "tcp");
    settings.setValue("printers/balcao/tcp/host", "127.0.0.1");
    // Written last, so that it can replace one of the three good values above, as "transport" and
    // "tcp/host" do; other keys are added beside them.
    settings.setValue(QString("printers/balcao/") + GetParam().key, GetParam().value);
    try {
        readPrinterSettings(settings);
        FAIL() << "accepted " << GetParam().key << "=" << GetParam().value;
    } catch (const DeviceError& e) {
        EXPECT_STREQ(e.what(), messages::kBadSettings);
        EXPECT_NE(e.detail().find(GetParam().named), std::string::npos) << e.detail();
    }
    // The reader must leave any group it entered even when it throws, or the caller's later keys
    // would resolve below that group.
    EXPECT_EQ(settings.group(), QString());
}

// Covers unknown names, text where a number is due, numbers out of range and an empty host. A port
// of 70000 exceeds 65535. A pulse of 600 ms would need 300 units of 2 ms, more than the single
// byte of the drawer command can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, PrinterSettingsBadValue,
    ::testing::Values(BadValue{"transport", "usb", "transport 'usb'"},
                      BadValue{"codePage", "CP437", "codePage 'CP437'"},
                      BadValue{"tcp/port", "nove", "tcp/port"},
                      BadValue{"tcp/port", "70000", "tcp/port 70000"},
                      BadValue{"paperWidth", "76", "paperWidth 76"},
                      BadValue{"drawer/kind", "3", "drawer/kind '3'"},
                      BadValue{"drawer/pin", "3", "drawer/pin 3"},
                      BadValue{"drawer/pulseOn", "600", "drawer/pulseOn 600"},
                      BadValue{"timeouts/read", "0", "timeouts/read 0"},
                      BadValue{"statusBeforePrint", "talvez", "statusBeforePrint"},
                      BadValue{"file/format", "pdf", "file/format 'pdf'"},
                      BadValue{"tcp/host", "", "tcp/host is empty"}));

TEST(PrinterRegistryFind, ByPortAndKind) {
    const PrinterRegistry registry({tcpPrinter("caixa1", "COM1", "1"), tcpPrinter("caixa2", "COM1", "2"),
                                    tcpPrinter("cozinha", "LPT1", "")});
    EXPECT_EQ(registry.find("COM1", "2").name, "caixa2");
    // The port is matched without regard to case or surrounding spaces.
    EXPECT_EQ(registry.find(" com1 ", "1").name, "caixa1");
    // An empty kind takes the first printer configured on the port.
    EXPECT_EQ(registry.find("COM1", "").name, "caixa1");
    // A printer configured without a kind answers for whatever kind is asked.
    EXPECT_EQ(registry.find("LPT1", "7").name, "cozinha");

    // Returns "found" when nothing is thrown, so an unexpected match fails the comparison with a
    // readable value.
    const auto messageOf = [&registry](const std::string& port, const std::string& kind) {
        try {
            registry.find(port, kind);
        } catch (const DeviceError& e) {
            return std::string(e.what());
        }
        return std::string("found");
    };
    EXPECT_EQ(messageOf("COM9", "1"), "Nenhuma impressora configurada na porta COM9.");
    EXPECT_EQ(messageOf("COM1", "3"), "A impressora da porta COM1 não é do tipo 3.");
    // A port of spaces alone is trimmed to nothing and reported as no port, not as an unknown one.
    EXPECT_EQ(messageOf("  ", "1"), messages::kNoPort);
    try {
        registry.fiscal();
        FAIL() << "no printer is fiscal";
    } catch (const DeviceError& e) {
        EXPECT_STREQ(e.what(), messages::kNoFiscalPrinter);
    }
}

TEST(PrinterRegistryFind, TwoPrintersOnOnePortAndKindAreRefused) {
    // Ports are compared without case here too, so "COM1" and "com1" clash. The refusal comes from
    // the constructor, so no lookup has to choose between the two. The same port with different
    // kinds is accepted, as in the test above.
    EXPECT_THROW(PrinterRegistry({tcpPrinter("a", "COM1", "1"), tcpPrinter("b", "com1", "1")}),
                 DeviceError);
}
