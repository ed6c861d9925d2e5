// The pieces every adapter reads with: lines out of noise, the number out of
// a report line, repeats.
#include <gtest/gtest.h>

#include "app/callerid/line_reader.h"
#include "app/callerid/number_pattern.h"
#include "app/callerid/repeat_filter.h"
#include "support/qt_printers.h"

namespace callerid {
namespace {

// Feeds the bytes in chunks of at most the given size, as reads from a port would cut them, and
// joins the lines. The last chunk may be shorter.
QStringList feedInPieces(LineReader& reader, const QByteArray& bytes, qsizetype piece) {
    QStringList lines;
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        lines += reader.feed(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    return lines;
}

// With pieces of 1 a CR and its LF arrive in separate feeds: the CR ends the line, and the LF must
// then not add an empty one. The one "" expected comes from the second CR LF after "RING".
TEST(LineReader, EndsLinesAtCrLfCrOrLfWhereverTheBytesAreCut) {
    const QByteArray bytes = "RING\r\n\r\nNMBR = 1\rNAME\nlast\r\n";
    const QStringList expected{"RING", "", "NMBR = 1", "NAME", "last"};
    for (qsizetype piece : {1, 2, 3, 64}) {
        LineReader reader(256);
        EXPECT_EQ(feedInPieces(reader, bytes, piece), expected) << "pieces of " << piece;
    }
}

// With a limit of 16 the 40 digits are over-long. Each bad line is dropped whole and counted once,
// making four. Without the reset the next line would read "halfok 3". The last line shows that
// bytes above ASCII pass when they are valid UTF-8.
TEST(LineReader, DropsNoiseAndKeepsTheLinesAroundIt) {
    LineReader reader(16);
    const QByteArray bytes = QByteArray("ok 1\n") + QByteArray("NM\0BR\n", 6) +  // NUL
                             "\x01\x02\x1b[0m\n" +                               // control bytes
                             "\xff\xfe\xfd\n" +                                  // not UTF-8
                             QByteArray(40, '7') + "\n" +                        // over-long
                             "ok 2\n" + "half";
    EXPECT_EQ(reader.feed(bytes), (QStringList{"ok 1", "ok 2"}));
    EXPECT_EQ(reader.droppedLines(), 4);
    reader.reset();  // the half line goes with its connection
    EXPECT_EQ(reader.feed("ok 3\n"), QStringList{"ok 3"});
    EXPECT_EQ(reader.feed("ma\xc3\xa7\xc3\xa3\n"), QStringList{QStringLiteral("maçã")});
}

struct PatternCase {
    const char* line;
    const char* number;  // "" when the line holds none
};

class ModemPatternTest : public ::testing::TestWithParam<PatternCase> {};

// Finding keeps the punctuation, as in "(11) 98765-4321"; reducing a number to digits is a
// separate step.
TEST_P(ModemPatternTest, FindsTheNumberInTheCommonReports) {
    const NumberPattern pattern(defaultModemPattern());
    ASSERT_TRUE(pattern.isValid());
    EXPECT_EQ(pattern.find(QString::fromUtf8(GetParam().line)),
              QString::fromUtf8(GetParam().number))
        << GetParam().line;
}

// The garbled number must give nothing rather than its first part: 11987654 has eight digits and
// would pass as a number without area code. "DDN_NMBR" shows that the field name may not be the
// tail of a longer one.
INSTANTIATE_TEST_SUITE_P(
    Reports, ModemPatternTest,
    ::testing::Values(PatternCase{"NMBR = 11987654321", "11987654321"},
                      PatternCase{"NMBR=1130305050", "1130305050"},
                      PatternCase{"nmbr: (11) 98765-4321", "(11) 98765-4321"},
                      PatternCase{"  NMBR : 1130305050  ", "1130305050"},
                      PatternCase{"DATE=0115 TIME=1430 NMBR=11987654321 NAME=MARIA", "11987654321"},
                      PatternCase{"CALLER NUMBER: 11987654321", "11987654321"},
                      PatternCase{"DDN_NMBR = 1133334444", ""},  // the number dialled
                      PatternCase{"NMBR = P", ""}, PatternCase{"NMBR = O", ""},
                      PatternCase{"NMBR = 11987654é321", ""},  // cut by noise
                      PatternCase{"DATE = 0115", ""}, PatternCase{"RING", ""}));

// "^CID,(\d+)," yields its first group and matches "cid" too, as case is ignored; "\d{10}" has no
// group, so the whole match counts. The default line pattern has to fit the whole line, hence
// nothing for "tel 1130305050". A pattern that doesn't compile finds nothing.
TEST(NumberPattern, TakesTheNamedGroupElseTheFirstElseTheMatch) {
    EXPECT_EQ(NumberPattern(defaultLinePattern()).find(" (11) 3030-5050 "), "(11) 3030-5050");
    EXPECT_EQ(NumberPattern(defaultLinePattern()).find("tel 1130305050"), "");
    EXPECT_EQ(NumberPattern("^CID,(\\d+),").find("cid,1130305050,x"), "1130305050");
    EXPECT_EQ(NumberPattern("\\d{10}").find("a1130305050"), "1130305050");
    EXPECT_FALSE(NumberPattern("(unclosed").isValid());
    EXPECT_EQ(NumberPattern("(unclosed").find("(unclosed"), "");
}

// A refused sighting renews the window too. With 5000 ms, the ring at 8000 is 4000 after the one
// at 4000 and is refused, though 8000 after the accepted one. At 13000 exactly 5000 have passed,
// which is enough for a new call. Numbers are timed separately, so the call at 4500 doesn't
// disturb the first, and a window of 0 turns the filter off.
TEST(RepeatFilter, DropsTheSameNumberWithinTheWindowOfItsLastSighting) {
    RepeatFilter filter(5000);
    EXPECT_TRUE(filter.accept("11987654321", 0));
    EXPECT_FALSE(filter.accept("11987654321", 4000));  // the second ring
    EXPECT_TRUE(filter.accept("1130305050", 4500));    // another call meanwhile
    EXPECT_FALSE(filter.accept("11987654321", 8000));  // still ringing: 4 s after the last
    EXPECT_TRUE(filter.accept("11987654321", 13000));  // a new call
    RepeatFilter none(0);
    EXPECT_TRUE(none.accept("11987654321", 0));
    EXPECT_TRUE(none.accept("11987654321", 0));
}

}  // namespace
}  // namespace callerid
