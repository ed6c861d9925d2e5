#pragma once
// Turns the bytes a printer received back into commands and UTF-8 text, so
// that tests and the simulator tool can say what would have been printed.
#include "devices/code_page.h"

#include <QByteArrayView>

#include <string>
#include <vector>

namespace devices::sim {

struct Command {
    enum class Kind {
        Text,           // text: the run of printable bytes, in UTF-8
        LineFeed,       // LF
        Initialise,     // ESC @
        CodePage,       // ESC t n: args {n}
        Font,           // ESC M n: args {n}
        Bold,           // ESC E n: args {n}
        Align,          // ESC a n: args {n}
        Feed,           // ESC d n: args {n}
        Cut,            // GS V m [n]: args {m} or {m, n}
        DrawerKick,     // ESC p m t1 t2: args {pin 2 or 5, on ms, off ms}
        StatusRequest,  // DLE EOT n: args {n}
        Unknown,        // any other control byte or sequence: raw
    };
    Kind kind = Kind::Unknown;
    std::string text;
    std::vector<int> args;
    QByteArray raw;
};

// Text is read in `page` until an ESC t selects another of our tables.
std::vector<Command> decodeEscPos(QByteArrayView bytes, CodePage page = CodePage::CP860);

// One readable line per command: "initialise", "code page 3", "font B",
// "bold on", "align centre", "text São João", "line feed", "feed 4",
// "cut partial", "drawer kick pin 2 on 50 ms off 500 ms", "status request 1",
// "unknown 1B 21 00".
std::string describe(const Command& command);
std::vector<std::string> describe(const std::vector<Command>& commands);

// The text and line feeds of the commands, as the paper would show them.
std::string printedText(const std::vector<Command>& commands);

}  // namespace devices::sim
