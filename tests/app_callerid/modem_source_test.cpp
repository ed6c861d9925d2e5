/*
 * Tests ModemCallerIdSource on the pseudo-terminal of FakeModem. Starting the source opens the
 * link and sends the initialisation commands, which the fake records and answers; the test then
 * plays transcripts and compares the reported numbers, or silences or unplugs the modem and
 * follows the state. The recorded commands run on across reopenings, so a second initialisation
 * shows as the same list twice.
 */
#include "app/callerid/modem_source.h"

#include <gtest/gtest.h>

#include "fake_modem.h"
#include "source_test_support.h"

namespace callerid::test {
namespace {

using State = CallerIdSource::State;

// Tests that leave settings.init alone expect exactly these, so the list has to match the default
// in ModemSettings.
const QStringList kInit{"ATZ", "AT+VCID=1"};
// Ends every transcript, so that a test knows the modem's lines before it were read.
const QByteArray kLastCall = "RING\r\n\r\nNMBR = 11900001111\r\n";

class ModemSourceTest : public SourceTest<ModemCallerIdSource, ModemSettings> {
  protected:
    // Checks are off at 0, so no "AT" gets into the recorded commands and tests can compare them
    // exactly. With no settling time an unasked "OK" counts as a restart at once. Tests that need
    // either change it before the source is made.
    ModemSourceTest() {
        settings.port = modem.portName();
        settings.checkIntervalMs = 0;
        settings.resetSettleMs = 0;
    }

    FakeModem modem;
};

TEST_F(ModemSourceTest, InitialisesTheModemOnOpening) {
    settings.init = QStringList{"ATZ", "AT+VCID=1", "AT+FCLASS=0"};
    startReady();
    EXPECT_EQ(modem.commands(), settings.init);
    EXPECT_EQ(source->statusText(), QStringLiteral("Identificador de chamadas (modem) pronto"));
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct Transcript {
    const char* name;
    QByteArray bytes;
    QStringList numbers;  // before the closing call
};

class ModemTranscriptTest : public ModemSourceTest,
                            public ::testing::WithParamInterface<Transcript> {};

// Bytes are read in order, so once the closing call is reported the whole transcript has been
// handled. An extra number would stand before it in the list, and a missing one would keep the
// count from being reached.
TEST_P(ModemTranscriptTest, ReportsEachCallOnceAndNothingElse) {
    startReady();
    modem.play(GetParam().bytes + kLastCall);
    const QStringList expected = GetParam().numbers + QStringList{"11900001111"};
    ASSERT_TRUE(calls->waitFor(expected.size()));
    EXPECT_EQ(calls->numbers(), expected);
}

// "WithheldAndOutOfArea" expects no number of its own, so the closing call alone is reported.
// "OneLineWithCountryCode" has 13 digits starting with 55, which leaves 11987654321. In
// "LineNoise" the length 22 is 3 noise bytes, 17 of text and the line end, given because of the
// NUL. Its literals are split where digits follow a hex escape, which would otherwise swallow
// them.
INSTANTIATE_TEST_SUITE_P(
    Recorded, ModemTranscriptTest,
    ::testing::Values(
        Transcript{"SpacedFields",
                   "RING\r\n\r\nDATE = 0115\r\nTIME = 1430\r\nNMBR = 11987654321\r\n"
                   "NAME = MARIA SILVA\r\n\r\nRING\r\n\r\nRING\r\n",
                   {"11987654321"}},
        Transcript{"CompactFields",
                   "RING\r\nDATE=0115\r\nTIME=1430\r\nNMBR=1130305050\r\n",
                   {"1130305050"}},
        Transcript{"FormattedReport",
                   "\r\n--------------------------\r\n DATE: 01/15   TIME: 14:30\r\n"
                   " NMBR: (11) 98765-4321\r\n NAME: JOAO\r\n--------------------------\r\n",
                   {"11987654321"}},
        Transcript{"OneLineWithCountryCode",
                   "DATE=0115 TIME=1430 NMBR=5511987654321 NAME=ANA\n",
                   {"11987654321"}},
        Transcript{"ReportRepeatedOnEveryRing",
                   "RING\r\nNMBR = 11987654321\r\nRING\r\nNMBR = 11987654321\r\nRING\r\n"
                   "RING\r\nNMBR = 1130305050\r\n",
                   {"11987654321", "1130305050"}},
        Transcript{"WithheldAndOutOfArea", "RING\r\nNMBR = P\r\nRING\r\nNMBR = O\r\n", {}},
        Transcript{"LineNoise",
                   QByteArray("\xff\xfe\x00NMBR = 1133334444\r\n", 22) +  // NUL and bytes not text
                       "NMBR = 11987654\xc3\xa9"
                       "321\r\n" +  // a number cut by noise
                       "NMBR = " +
                       QByteArray(400, '9') + "\r\n" +  // over-long
                       "NMBR = 1198\x01"
                       "7654321\r\n" +  // a control byte
                       "NMBR = 1130305050\r\n",
                   {"1130305050"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ModemSourceTest, InitialisesAgainWhenTheModemRestarts) {
    startReady();
    modem.play("RING\r\nNMBR = 11987654321\r\n");
    ASSERT_TRUE(calls->waitFor(1));
    // An "OK" that answers no command is the sign of a restart. The length, 8, is needed because
    // the literal starts with a NUL.
    modem.play(QByteArray("\x00\xff\r\nOK\r\n", 8));  // the modem came back from a reset
    // Four commands are two initialisations of two. Waiting for them first lets the closing call
    // arrive after the modem is set up again.
    ASSERT_TRUE(eventually([&] { return modem.commands().size() == 4; }));
    EXPECT_EQ(modem.commands(), kInit + kInit);
    modem.play(kLastCall);
    ASSERT_TRUE(calls->waitFor(2));
    EXPECT_EQ(calls->numbers(), (QStringList{"11987654321", "11900001111"}));
    EXPECT_EQ(source->state(), State::Connected);
}

// Within the settling time an "OK" must not start a new initialisation. If it did, the third
// command would be "ATZ"; instead the periodic "AT" comes third. The reported call proves that the
// "OK" before it had been read.
TEST_F(ModemSourceTest, AnOkRightAfterTheInitialisationIsALateAnswer) {
    settings.resetSettleMs = 60000;
    settings.checkIntervalMs = 100;  // its "AT" comes after anything sent for the "OK"
    startReady();
    modem.play("OK\r\n" + kLastCall);
    ASSERT_TRUE(calls->waitFor(1));
    ASSERT_TRUE(eventually([&] { return modem.commands().contains("AT"); }));
    EXPECT_EQ(modem.commands().mid(0, 3), kInit + QStringList{"AT"});
}

TEST_F(ModemSourceTest, ReopensTheLostPortAndInitialisesAgain) {
    startReady();
    // Made after the source is ready, so it records just the changes the unplugging causes. The
    // signal carries the state and the status text.
    QSignalSpy states(source.get(), &CallerIdSource::stateChanged);
    modem.unplug();
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().at(0).value<State>(), State::Reconnecting);
    EXPECT_EQ(states.last().at(1).toString(), source->statusText());
    EXPECT_TRUE(source->statusText().startsWith(
        QStringLiteral("Identificador de chamadas (modem) sem conexão; nova tentativa em")));
    modem.plugIn();
    ASSERT_TRUE(waitForState(*source, State::Connected));
    // The same link now leads to a new terminal, and the first kInit is still in the fake's list
    // from before the unplugging.
    EXPECT_EQ(modem.commands(), kInit + kInit);
    modem.play(kLastCall);
    EXPECT_TRUE(calls->waitFor(1));
}

// The source can't become ready here, so it is built and started by hand. An attempt gets no
// further than the unanswered "ATZ", so a second recorded command means a second attempt.
TEST_F(ModemSourceTest, ASilentModemIsLostAndTriedAgain) {
    modem.setAnswering(false);
    timing.timeoutMs = 300;
    source = std::make_unique<ModemCallerIdSource>(settings, timing);
    source->start();
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    EXPECT_EQ(source->detail(), QStringLiteral("the modem did not answer ATZ"));
    ASSERT_TRUE(eventually([&] { return modem.commands().size() >= 2; }));  // tried again
    modem.setAnswering(true);
    EXPECT_TRUE(waitForState(*source, State::Connected));
}

// Silence starts after a first "AT" has been seen, so the initialisation is over and the detail
// names "AT", not "ATZ".
TEST_F(ModemSourceTest, AModemThatStopsAnsweringTheCheckIsLost) {
    settings.checkIntervalMs = 20;
    timing.timeoutMs = 300;
    startReady();
    ASSERT_TRUE(eventually([&] { return modem.commands().contains("AT"); }));
    modem.setAnswering(false);
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    EXPECT_EQ(source->detail(), QStringLiteral("the modem did not answer AT"));
}

// A device that isn't there may still be plugged in, so it is retried; an empty port name can't
// mend itself and fails within start().
TEST_F(ModemSourceTest, AMissingPortIsRetriedAndAMissingNameFails) {
    settings.port = modem.portName() + "-none";
    source = std::make_unique<ModemCallerIdSource>(settings, quickTiming());
    source->start();
    ASSERT_TRUE(waitForState(*source, State::Reconnecting));
    EXPECT_TRUE(source->detail().startsWith(QStringLiteral("cannot open ")));

    settings.port.clear();
    source = std::make_unique<ModemCallerIdSource>(settings, quickTiming());
    source->start();
    EXPECT_EQ(source->state(), State::Failed);
    EXPECT_EQ(source->statusText(),
              QStringLiteral("Identificador de chamadas (modem) com configuração inválida"));
}

}  // namespace
}  // namespace callerid::test
