/*
 * Splits a printer's byte stream into commands with one cursor that moves past each command as it
 * is recorded. A line feed, a run of printable bytes and a control sequence each take their own
 * branch, and bytes that match no known sequence are kept raw, so no input byte is lost. The
 * converter is shared state: a code page command swaps it, so text is decoded by the table in
 * force where it stands. The describe functions and printedText work on the finished commands
 * alone.
 */
#include "devices/escpos_decoder.h"

#include "devices/escpos.h"

#include <cstdio>
#include <memory>

namespace devices::sim {
namespace {

using Kind = Command::Kind;

struct Sequence {
    char prefix;
    char code;
    Kind kind;
    int argCount;
};

// The commands of ours that take a fixed count of argument bytes.
constexpr Sequence kSequences[] = {
    {escpos::ESC, '@', Kind::Initialise, 0}, {escpos::ESC, 't', Kind::CodePage, 1},
    {escpos::ESC, 'M', Kind::Font, 1},       {escpos::ESC, 'E', Kind::Bold, 1},
    {escpos::ESC, 'a', Kind::Align, 1},      {escpos::ESC, 'd', Kind::Feed, 1},
    {escpos::ESC, 'p', Kind::DrawerKick, 3}, {escpos::GS, 'V', Kind::Cut, 1},
    {escpos::DLE, escpos::EOT, Kind::StatusRequest, 1},
};

// Bytes from 0x80 up count as text because the code pages keep their accented letters there. The
// parameter is unsigned so that those bytes do not compare as negative.
bool isControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

std::string hex(QByteArrayView bytes) {
    std::string out;
    for (char c : bytes) {
        char part[4];
        // Without the cast, a byte such as 0x9B could be sign-extended and print as FFFFFF9B.
        std::snprintf(part, sizeof part, "%02X", static_cast<unsigned char>(c));
        out += (out.empty() ? "" : " ") + std::string(part);
    }
    return out;
}

class Decoder {
  public:
    Decoder(QByteArrayView bytes, CodePage page)
        : bytes_(bytes), converter_(std::make_unique<CodePageConverter>(page)) {}

    // Each branch consumes at least one byte, which ends the loop. The result is moved out, so a
    // Decoder serves for one run.
    std::vector<Command> run() {
        while (at_ < bytes_.size()) {
            const auto c = static_cast<unsigned char>(bytes_[at_]);
            if (c == static_cast<unsigned char>(escpos::LF)) {
                add(Kind::LineFeed, 1);
            } else if (!isControl(c)) {
                textRun();
            } else {
                sequence();
            }
        }
        return std::move(commands_);
    }

  private:
    // Takes length bytes at the cursor, which must still be in the input. The returned reference
    // holds only until the next add, since the vector may reallocate.
    Command& add(Kind kind, qsizetype length) {
        Command command;
        command.kind = kind;
        command.raw = bytes_.sliced(at_, length).toByteArray();
        at_ += length;
        commands_.push_back(std::move(command));
        return commands_.back();
    }

    void textRun() {
        qsizetype end = at_;
        while (end < bytes_.size() && !isControl(static_cast<unsigned char>(bytes_[end]))) ++end;
        Command& run = add(Kind::Text, end - at_);
        run.text = converter_->decode(run.raw);
    }

    int byteAt(qsizetype i) const { return static_cast<unsigned char>(bytes_[i]); }

    void sequence() {
        const qsizetype left = bytes_.size() - at_;
        for (const auto& s : kSequences) {
            // The length test comes first, so the second byte is never read past the end.
            if (left < 2 || bytes_[at_] != s.prefix || bytes_[at_ + 1] != s.code) continue;
            // GS V 65/66 carries a feed count after the mode.
            int argCount = s.argCount;
            if (s.kind == Kind::Cut && left >= 3 && (byteAt(at_ + 2) == 65 || byteAt(at_ + 2) == 66)) ++argCount;
            // A sequence without all its arguments falls through to Unknown.
            if (left < 2 + argCount) break;
            std::vector<int> args;
            for (int i = 0; i < argCount; ++i) args.push_back(byteAt(at_ + 2 + i));
            // Pin selectors 1 and 49 (the digit '1') mean pin 5, others pin 2; times arrive in 2
            // ms units, so 1, 25, 250 becomes 5, 50, 500.
            if (s.kind == Kind::DrawerKick) args = {args[0] % 48 == 1 ? 5 : 2, args[1] * 2, args[2] * 2};
            if (s.kind == Kind::CodePage) {
                // A number outside our tables is still recorded, but the current converter stays.
                if (auto page = codePageFromTableNumber(args[0])) {
                    converter_ = std::make_unique<CodePageConverter>(*page);
                }
            }
            add(s.kind, 2 + argCount).args = std::move(args);
            return;
        }
        // Unknown or cut short: ESC or GS with the byte after it, or the lone
        // control byte, stays raw.
        const qsizetype length = left >= 2 && (bytes_[at_] == escpos::ESC || bytes_[at_] == escpos::GS) ? 2 : 1;
        // Bytes after the raw part are read afresh: 1B 21 00 gives Unknown 1B 21, then Unknown 00.
        add(Kind::Unknown, std::min(length, left));
    }

    QByteArrayView bytes_;
    std::unique_ptr<CodePageConverter> converter_;
    qsizetype at_ = 0;
    std::vector<Command> commands_;
};

}  // namespace

std::vector<Command> decodeEscPos(QByteArrayView bytes, CodePage page) {
    return Decoder(bytes, page).run();
}

std::string describe(const Command& command) {
    const auto arg = [&command](std::size_t i) {
        return i < command.args.size() ? std::to_string(command.args[i]) : std::string("?");
    };
    // With no arguments, -1 matches none of the tests below, giving font A, bold off, align left
    // or a full cut.
    const int first = command.args.empty() ? -1 : command.args[0];
    switch (command.kind) {
        case Kind::Text: return "text " + command.text;
        case Kind::LineFeed: return "line feed";
        case Kind::Initialise: return "initialise";
        case Kind::CodePage: return "code page " + arg(0);
        case Kind::Font: return first % 48 == 1 ? "font B" : "font A";
        case Kind::Bold: return first % 2 == 1 ? "bold on" : "bold off";
        case Kind::Align:
            return first % 48 == 1 ? "align centre" : first % 48 == 2 ? "align right" : "align left";
        case Kind::Feed: return "feed " + arg(0);
        case Kind::Cut: {
            const bool partial = first == 1 || first == 49 || first == 66;
            return std::string("cut ") + (partial ? "partial" : "full") +
                   (command.args.size() > 1 ? " after " + arg(1) : "");
        }
        case Kind::DrawerKick:
            return "drawer kick pin " + arg(0) + " on " + arg(1) + " ms off " + arg(2) + " ms";
        case Kind::StatusRequest: return "status request " + arg(0);
        case Kind::Unknown: break;
    }
    return "unknown " + hex(command.raw);
}

std::vector<std::string> describe(const std::vector<Command>& commands) {
    std::vector<std::string> lines;
    lines.reserve(commands.size());
    for (const auto& command : commands) lines.push_back(describe(command));
    return lines;
}

// Only text and line feeds count; a feed command adds no blank lines.
std::string printedText(const std::vector<Command>& commands) {
    std::string text;
    for (const auto& command : commands) {
        if (command.kind == Kind::Text) text += command.text;
        if (command.kind == Kind::LineFeed) text += '\n';
    }
    return text;
}

}  // namespace devices::sim
