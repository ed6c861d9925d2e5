// The settings as docs/caller-id.md shows them, and the source they choose.
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "app/callerid/caller_id_settings.h"
#include "support/qt_printers.h"

namespace callerid {
namespace {

using Kind = CallerIdSettings::Kind;

// Writes the text to a real file, because QSettings reads from a path, and closes it first so that
// the bytes are on disk. The directory and the QSettings are gone on return, so the result must
// hold its own values. EXPECT is used since ASSERT needs a function returning void.
CallerIdSettings loadIni(const QByteArray& text) {
    QTemporaryDir dir;
    const QString path = dir.filePath("desk-host.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QSettings ini(path, QSettings::IniFormat);
    return CallerIdSettings::load(ini);
}

// QSettings splits an unquoted value at its commas, which makes modemInit a list. The pattern
// contains commas itself and is therefore quoted, and its backslash is doubled because the format
// treats one as an escape: "\\d" in the file is read as "\d".
TEST(CallerIdSettings, ReadsTheModemExampleOfTheDocument) {
    const CallerIdSettings s = loadIni(R"([callerId]
source=modem
repeatWindowMs=8000
modemPort=/dev/ttyACM0
modemBaudRate=115200
modemInit=ATZ, AT+VCID=1, AT+FCLASS=0
modemPattern="^CID,(\\d+),"
)");
    EXPECT_EQ(s.kind, Kind::Modem);
    EXPECT_EQ(s.timing.repeatWindowMs, 8000);
    EXPECT_EQ(s.timing.retryMaxMs, 30000);  // not given: the default
    EXPECT_EQ(s.modem.port, "/dev/ttyACM0");
    EXPECT_EQ(s.modem.baudRate, 115200);
    EXPECT_EQ(s.modem.init, (QStringList{"ATZ", "AT+VCID=1", "AT+FCLASS=0"}));
    EXPECT_EQ(s.modem.pattern, R"(^CID,(\d+),)");
    EXPECT_EQ(s.modem.resetPattern, ModemSettings().resetPattern);
}

TEST(CallerIdSettings, ReadsTheExchangeAndLineExamplesOfTheDocument) {
    const CallerIdSettings x = loadIni(R"([callerId]
source=exchange
exchangeHost=192.168.0.10
exchangePort=5038
exchangeUsername=caixa
exchangeSecretFile=/etc/desk-host/exchange.secret
exchangeContexts=entrada, tronco
exchangeSecret=ignored
)");
    EXPECT_EQ(x.kind, Kind::Exchange);
    EXPECT_EQ(x.exchange.host, "192.168.0.10");
    EXPECT_EQ(x.exchange.username, "caixa");
    EXPECT_EQ(x.exchange.secretFile, "/etc/desk-host/exchange.secret");
    EXPECT_EQ(x.exchange.contexts, (QStringList{"entrada", "tronco"}));
    // Not in the text above, so these are the defaults.
    EXPECT_EQ(x.exchange.events, (QStringList{"Newchannel", "NewCallerid"}));

    const CallerIdSettings l = loadIni(
        "[callerId]\nsource=line\nlineMode=connect\n"
        "lineHost=192.168.0.20\nlinePort=7300\n");
    EXPECT_EQ(l.kind, Kind::Line);
    EXPECT_EQ(l.line.mode, LineSettings::Mode::Connect);
    EXPECT_EQ(l.line.host, "192.168.0.20");
    EXPECT_EQ(l.line.port, 7300);
}

// Bad values are replaced one by one, not clamped, and the rest of the section still counts: 99999
// is beyond the highest port, 65535, and gives 7200, and -5 gives 30000, while source=line is
// kept. An unknown source means none at all.
TEST(CallerIdSettings, NoneUnknownOrBadValuesKeepTheDefaults) {
    EXPECT_EQ(loadIni("").kind, Kind::None);
    EXPECT_EQ(loadIni("[callerId]\nsource=fax\n").kind, Kind::None);
    const CallerIdSettings s = loadIni("[callerId]\nsource=line\nlinePort=99999\nretryMaxMs=-5\n");
    EXPECT_EQ(s.line.port, 7200);
    EXPECT_EQ(s.line.mode, LineSettings::Mode::Listen);
    EXPECT_EQ(s.timing.retryMaxMs, 30000);
}

// Kind::None yields a null pointer, so callers have to check before using the result. Creating an
// adapter doesn't start it: the state stays Stopped until start() is called.
TEST(CreateCallerIdSource, MakesTheChosenAdapterStopped) {
    CallerIdSettings s;
    EXPECT_EQ(createCallerIdSource(s), nullptr);
    s.kind = Kind::Modem;
    auto modem = createCallerIdSource(s);
    ASSERT_NE(dynamic_cast<ModemCallerIdSource*>(modem.get()), nullptr);
    EXPECT_EQ(modem->state(), CallerIdSource::State::Stopped);
    EXPECT_EQ(modem->statusText(), QStringLiteral("Identificador de chamadas (modem) desligado"));
    s.kind = Kind::Exchange;
    // The source is a temporary that lives to the end of the statement, so its pointer may be
    // compared here but not kept.
    EXPECT_NE(dynamic_cast<ExchangeCallerIdSource*>(createCallerIdSource(s).get()), nullptr);
    s.kind = Kind::Line;
    EXPECT_NE(dynamic_cast<LineCallerIdSource*>(createCallerIdSource(s).get()), nullptr);
}

}  // namespace
}  // namespace callerid
