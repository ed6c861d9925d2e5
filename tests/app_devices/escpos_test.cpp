/*
 * Checks ESC/POS streams from both ends: expected bytes are written out by hand, and the decoder
 * turns a stream back into readable commands. Text jobs go through Printer::textJob, which wraps
 * the text in initialise, code page, font, feed and cut commands chosen by PrinterSettings, while
 * the Encoder cases build commands directly. A table drives the code page converter alone. No
 * device is opened: each result is compared in memory.
 */
#include "devices/escpos.h"
#include "devices/escpos_decoder.h"
#include "devices/printer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace devices;
using ::testing::ElementsAre;

namespace {

// Bytes of a literal, embedded zero bytes included.
template <std::size_t N>
QByteArray bytes(const char (&literal)[N]) {
    // N counts the literal's terminating zero, so N - 1 drops it. The explicit length keeps inner
    // zeros, as in "\x1bM\x00", where a plain const char* would end the array.
    return QByteArray(literal, N - 1);
}

PrinterSettings printer80() {
    PrinterSettings p;
    p.name = "balcao";
    p.port = "COM1";
    p.filePath = "/tmp/unused";
    return p;
}

}  // namespace

TEST(EscPosEncoder, AccentedReceiptEncodesInCp860) {
    const QByteArray job = Printer(printer80()).textJob(
        "Adiantamento da encomenda\n"
        "Filial: São João\n"
        "Cliente: Conceição Araújo\n"
        "Pão de queijo R$ 5,00");
    // Some literals are split after an escape because a hex escape takes every hex digit that
    // follows: "\x1bd" would be one oversized escape, not ESC and 'd'. The text had no final
    // newline, and the job adds one before the feed.
    const QByteArray expected = bytes(
        "\x1b@" "\x1bt\x03" "\x1bM\x00"
        "Adiantamento da encomenda\n"
        "Filial: S\x84o Jo\x84o\n"
        "Cliente: Concei\x87\x84o Ara\xa3jo\n"
        "P\x84o de queijo R$ 5,00\n"
        "\x1b" "d\x04" "\x1dV\x01");
    EXPECT_EQ(job.toHex(' '), expected.toHex(' '));
}

TEST(EscPosEncoder, BoldCentredTitleAndFiftyEightMillimetrePaper) {
    PrinterSettings narrow = printer80();
    narrow.paperWidthMm = 58;
    narrow.cut = CutKind::Full;
    // With no lines to feed, the job has no feed command: the cut directly follows the text's own
    // line feed.
    narrow.feedLines = 0;
    EXPECT_EQ(narrow.columns(), 42);
    const auto commands = sim::decodeEscPos(Printer(narrow).textJob("Olá\n"));
    EXPECT_THAT(sim::describe(commands), ElementsAre("initialise", "code page 3", "font B", "text Olá",
                                                     "line feed", "cut full"));

    escpos::Encoder title(CodePage::CP860);
    title.align(escpos::Align::Centre).bold(true).line("Ação").bold(false).align(escpos::Align::Left);
    EXPECT_EQ(title.bytes(), bytes("\x1b" "a\x01" "\x1b" "E\x01" "A\x87\x84o\n"
                                   "\x1b" "E\x00" "\x1b" "a\x00"));
}

struct Replacement {
    CodePage page;
    const char* text;
    const char* printed;
};

class CharacterOutsideCodePage : public ::testing::TestWithParam<Replacement> {};

TEST_P(CharacterOutsideCodePage, PrintsTheDocumentedReplacement) {
    const auto& c = GetParam();
    EXPECT_EQ(CodePageConverter(c.page).encode(c.text), QByteArray(c.printed));
}

// An accent missing from the page falls back to the bare letter, and what has no equivalent
// becomes '?'. The byte 0xff is invalid UTF-8 and becomes '?' too. Control bytes in the text must
// not reach the printer as commands: ESC @ prints as "?@". A carriage return is dropped and a tab
// becomes a space.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterOutsideCodePage,
    ::testing::Values(Replacement{CodePage::CP850, "ã õ", "\xc6 \xe4"},
                      Replacement{CodePage::CP858, "5 €", "5 \xd5"},
                      Replacement{CodePage::CP860, "5 €", "5 EUR"},
                      Replacement{CodePage::CP850, "5 €", "5 EUR"},
                      Replacement{CodePage::CP860, "Erdős", "Erdos"},
                      Replacement{CodePage::CP860, "“sim” — não", "\"sim\" -- n\x84o"},
                      Replacement{CodePage::CP860, "ok 😀", "ok ?"},
                      Replacement{CodePage::CP860, "a\xff" "b", "a?b"},
                      Replacement{CodePage::CP860, "a\x1b@b\x10\x04\x01", "a?@b???"},
                      Replacement{CodePage::CP860, "a\r\nb\tc", "a\nb c"}));

TEST(EscPosCommands, DrawerKickAndStatusBytes) {
    escpos::Encoder kick(CodePage::CP860);
    // Times are sent in units of 2 ms: 50 / 2 = 25 (0x19) and 500 / 2 = 250 (0xfa). Pin 2 is sent
    // as 0 and pin 5 as 1.
    kick.drawerKick({2, 50, 500}).drawerKick({5, 100, 200});
    EXPECT_EQ(kick.bytes().toHex(' '), QByteArray("1b 70 00 19 fa 1b 70 01 32 64"));
    EXPECT_EQ(escpos::statusRequest(escpos::StatusRequest::Printer).toHex(' '), QByteArray("10 04 01"));
    EXPECT_EQ(escpos::statusRequest(escpos::StatusRequest::OfflineCause).toHex(' '), QByteArray("10 04 02"));

    // Answers to DLE EOT 1: fixed bits 0x12, pin 3 in bit 2, offline in bit 3.
    EXPECT_TRUE(escpos::isStatusAnswer(0x12));
    EXPECT_FALSE(escpos::parsePrinterStatus(0x12).drawerPinHigh);
    EXPECT_TRUE(escpos::parsePrinterStatus(0x16).drawerPinHigh);
    EXPECT_TRUE(escpos::parsePrinterStatus(0x1a).offline);
    EXPECT_FALSE(escpos::isStatusAnswer(0x00));
    // 0xff has both fixed bits of 0x12 set, so refusing it means the check also covers bits that
    // must be clear.
    EXPECT_FALSE(escpos::isStatusAnswer(0xff));
    // The same byte reads differently per request: 0x16 is a high drawer pin in a printer status,
    // but an open cover in an offline cause.
    EXPECT_TRUE(escpos::parseOfflineCause(0x32).paperEnd);
    EXPECT_TRUE(escpos::parseOfflineCause(0x16).coverOpen);
}

TEST(EscPosDecoder, ReadsTextInTheSelectedPageAndUnknownBytesRaw) {
    // 0xc6 under page 2 and 0x84 under page 3 both give "ã", so the decoder must switch tables
    // mid-stream. For an unknown command it takes two bytes, and the parameter 00 then shows up as
    // an unknown of its own.
    const QByteArray received = bytes(
        "\x1b@" "\x1bt\x02" "\xc6" "\x1bt\x03" "\x84" "\x1b!\x00" "\x10\x04\x01" "\x1bp\x00\x19\xfa");
    EXPECT_THAT(sim::describe(sim::decodeEscPos(received)),
                ElementsAre("initialise", "code page 2", "text ã", "code page 3", "text ã",
                            "unknown 1B 21", "unknown 00", "status request 1",
                            "drawer kick pin 2 on 50 ms off 500 ms"));
}
