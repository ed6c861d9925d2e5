#pragma once
// ESC/POS: the commands a receipt needs, and the status bytes a printer
// answers to DLE EOT.
#include "devices/code_page.h"

#include <QByteArray>

#include <cstdint>
#include <string_view>

namespace devices::escpos {

inline constexpr char ESC = 0x1B;
inline constexpr char GS = 0x1D;
inline constexpr char DLE = 0x10;
inline constexpr char EOT = 0x04;
inline constexpr char LF = 0x0A;

enum class Align { Left = 0, Centre = 1, Right = 2 };
// Font A is 12 dots wide (48 columns on 80 mm paper), font B 9 dots
// (42 columns on 58 mm paper).
enum class Font { A = 0, B = 1 };
enum class Cut { Full, Partial };

// Drawer kick pulse: connector pin 2 or 5, on and off times in milliseconds
// (sent in units of 2 ms, up to 510 ms).
struct DrawerPulse {
    int pin = 2;
    int onMs = 50;
    int offMs = 500;
};

// Builds one job. Texts go through the converter of the encoder's code page
// (see CodePageConverter for what happens to a letter the table lacks).
class Encoder {
  public:
    // tableNumber: the ESC t number for the page; -1 for the standard one.
    explicit Encoder(CodePage page, int tableNumber = -1);

    Encoder& initialise();      // ESC @
    Encoder& selectCodePage();  // ESC t n
    Encoder& font(Font f);      // ESC M n
    Encoder& bold(bool on);     // ESC E n
    Encoder& align(Align a);    // ESC a n
    Encoder& text(std::string_view utf8);  // line feeds inside are kept
    Encoder& line(std::string_view utf8);  // text, then LF
    Encoder& feed(int lines);              // ESC d n (0..255)
    Encoder& cut(Cut kind);                // GS V 0 (full) or GS V 1 (partial)
    Encoder& drawerKick(const DrawerPulse& pulse);  // drawerKickCommand(pulse)

    const QByteArray& bytes() const { return bytes_; }

  private:
    CodePageConverter converter_;
    int tableNumber_;
    QByteArray bytes_;
};

// ESC p m t1 t2: a command of its own, sent without a job around it.
QByteArray drawerKickCommand(const DrawerPulse& pulse);

// DLE EOT n, the real-time status requests.
enum class StatusRequest : std::uint8_t { Printer = 1, OfflineCause = 2, ErrorCause = 3, Paper = 4 };
QByteArray statusRequest(StatusRequest kind);

// Every status answer has bit 1 and bit 4 set, bit 0 and bit 7 clear.
bool isStatusAnswer(std::uint8_t byte);

// Answer to DLE EOT 1.
struct PrinterStatusByte {
    bool drawerPinHigh = false;  // bit 2: level of drawer connector pin 3
    bool offline = false;        // bit 3
};
PrinterStatusByte parsePrinterStatus(std::uint8_t byte);
std::uint8_t makePrinterStatus(const PrinterStatusByte& status);

// Answer to DLE EOT 2.
struct OfflineCauseByte {
    bool coverOpen = false;   // bit 2
    bool feedButton = false;  // bit 3: paper being fed by the button
    bool paperEnd = false;    // bit 5: printing stopped for lack of paper
    bool error = false;       // bit 6
};
OfflineCauseByte parseOfflineCause(std::uint8_t byte);
std::uint8_t makeOfflineCause(const OfflineCauseByte& cause);

}  // namespace devices::escpos
