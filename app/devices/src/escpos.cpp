/*
 * Builds ESC/POS byte sequences and reads and writes the status bytes a printer answers with.
 * Encoder methods append to one buffer and return the encoder, so the order of the calls is the
 * order on the wire. The make and parse functions mirror each other bit for bit: the simulator
 * uses the first, the printer code the second.
 */
#include "devices/escpos.h"

#include <algorithm>

namespace devices::escpos {
namespace {

// Holds a value at the limits of a byte; without the clamp 300 would wrap round to 44.
char byteOf(int value) { return static_cast<char>(std::clamp(value, 0, 255)); }

// Pulse times travel in units of 2 ms.
char pulseUnits(int ms) { return byteOf((std::max(ms, 0) + 1) / 2); }

}  // namespace

// A negative number means the page's usual table. Zero is kept, being a table number like any
// other.
Encoder::Encoder(CodePage page, int tableNumber)
    : converter_(page), tableNumber_(tableNumber >= 0 ? tableNumber : escPosTableNumber(page)) {}

Encoder& Encoder::initialise() {
    bytes_.append(ESC).append('@');
    return *this;
}

Encoder& Encoder::selectCodePage() {
    bytes_.append(ESC).append('t').append(byteOf(tableNumber_));
    return *this;
}

Encoder& Encoder::font(Font f) {
    bytes_.append(ESC).append('M').append(static_cast<char>(f));
    return *this;
}

Encoder& Encoder::bold(bool on) {
    // Appended as a char, so the zero is sent as a byte; an empty string would add nothing.
    bytes_.append(ESC).append('E').append(on ? '\1' : '\0');
    return *this;
}

Encoder& Encoder::align(Align a) {
    bytes_.append(ESC).append('a').append(static_cast<char>(a));
    return *this;
}

// Adds no line end; line() does.
Encoder& Encoder::text(std::string_view utf8) {
    bytes_.append(converter_.encode(utf8));
    return *this;
}

Encoder& Encoder::line(std::string_view utf8) {
    text(utf8);
    bytes_.append(LF);
    return *this;
}

Encoder& Encoder::feed(int lines) {
    bytes_.append(ESC).append('d').append(byteOf(lines));
    return *this;
}

Encoder& Encoder::cut(Cut kind) {
    bytes_.append(GS).append('V').append(kind == Cut::Full ? '\0' : '\1');
    return *this;
}

Encoder& Encoder::drawerKick(const DrawerPulse& pulse) {
    bytes_.append(drawerKickCommand(pulse));
    return *this;
}

QByteArray drawerKickCommand(const DrawerPulse& pulse) {
    QByteArray command;
    // A pin other than 5 selects the first connector.
    command.append(ESC).append('p').append(pulse.pin == 5 ? '\1' : '\0');
    // Times are rounded up: 25 ms becomes 13 units, that is 26 ms. From 509 ms on the byte stays
    // at 255.
    command.append(pulseUnits(pulse.onMs)).append(pulseUnits(pulse.offMs));
    return command;
}

QByteArray statusRequest(StatusRequest kind) {
    QByteArray request;
    request.append(DLE).append(EOT).append(static_cast<char>(kind));
    return request;
}

// Bits 1 and 4 must be set and bits 0 and 7 clear. 0x1A passes, since 0x1A & 0x93 is 0x12; 0x00
// does not.
bool isStatusAnswer(std::uint8_t byte) { return (byte & 0x93) == 0x12; }

PrinterStatusByte parsePrinterStatus(std::uint8_t byte) {
    return {(byte & 0x04) != 0, (byte & 0x08) != 0};
}

std::uint8_t makePrinterStatus(const PrinterStatusByte& status) {
    return static_cast<std::uint8_t>(0x12 | (status.drawerPinHigh ? 0x04 : 0) |
                                     (status.offline ? 0x08 : 0));
}

// Bit 0x04 is the cover here but the drawer pin in the printer status, so a byte has to be parsed
// according to the request it answers.
OfflineCauseByte parseOfflineCause(std::uint8_t byte) {
    return {(byte & 0x04) != 0, (byte & 0x08) != 0, (byte & 0x20) != 0, (byte & 0x40) != 0};
}

std::uint8_t makeOfflineCause(const OfflineCauseByte& cause) {
    return static_cast<std::uint8_t>(0x12 | (cause.coverOpen ? 0x04 : 0) |
                                     (cause.feedButton ? 0x08 : 0) | (cause.paperEnd ? 0x20 : 0) |
                                     (cause.error ? 0x40 : 0));
}

}  // namespace devices::escpos
