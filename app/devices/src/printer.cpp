/*
 * Turns text into printer jobs, sends them and asks for the printer's and the drawer's state. Each
 * operation opens its own transport through OpenTransport and closes it at the end, so no
 * connection is held between calls. statusOver() works on a transport that is already open, which
 * lets print() check the status and send the job over the same channel. Settings that write text
 * get a readable picture of the receipt instead of ESC/POS commands.
 */
#include "devices/printer.h"

#include "devices/device_error.h"
#include "devices/escpos.h"
#include "devices/transport.h"

#include <cstdio>

namespace devices {
namespace {

std::string hexByte(std::uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

// The channel of one operation, closed however the operation ends.
class OpenTransport {
  public:
    // If open() throws, the destructor does not run and close() is not called; the unique_ptr
    // still frees the transport.
    explicit OpenTransport(const PrinterSettings& printer) : transport_(makeTransport(printer)) {
        transport_->open();
    }
    ~OpenTransport() { transport_->close(); }
    OpenTransport(const OpenTransport&) = delete;
    OpenTransport& operator=(const OpenTransport&) = delete;
    Transport& operator*() { return *transport_; }
    Transport* operator->() { return transport_.get(); }

  private:
    std::unique_ptr<Transport> transport_;
};

std::uint8_t askStatus(Transport& transport, escpos::StatusRequest kind, const PrinterSettings& printer) {
    transport.write(escpos::statusRequest(kind));
    // Relies on read(1) returning the byte or throwing, as at(0) needs one to be there.
    const auto answer = static_cast<std::uint8_t>(transport.read(1).at(0));
    // A byte without the fixed status bits is refused, so that stray data is not read as a drawer
    // or paper state.
    if (!escpos::isStatusAnswer(answer)) {
        throw DeviceError(messages::kBadAnswer, printer.describe() + ": status " +
                                                    std::to_string(static_cast<int>(kind)) +
                                                    " answered " + hexByte(answer));
    }
    return answer;
}

// The drawer kind says how pin 3 reads: "1" open when low, "2" open when high.
bool pinHighWhenOpen(const std::string& drawerKind) { return drawerKind == "2"; }

}  // namespace

Printer::Printer(PrinterSettings settings) : settings_(std::move(settings)) {}

QByteArray Printer::textJob(std::string_view utf8) const {
    if (settings_.writesText()) return paperText(utf8);
    escpos::Encoder job(settings_.codePage, settings_.codePageTable);
    // Initialising comes first because it resets the printer; a code page or font chosen before it
    // would be lost.
    job.initialise().selectCodePage().font(settings_.font()).text(utf8);
    // The last line needs its line feed to be printed before the paper is fed and cut. Empty text
    // gets none.
    if (!utf8.empty() && utf8.back() != '\n') job.text("\n");
    if (settings_.feedLines > 0) job.feed(settings_.feedLines);
    if (settings_.cut != CutKind::None) {
        job.cut(settings_.cut == CutKind::Full ? escpos::Cut::Full : escpos::Cut::Partial);
    }
    return job.bytes();
}

QByteArray Printer::paperText(std::string_view utf8) const {
    // Through the code page and back: the letters the paper would show, and
    // no control character but the line feed.
    const CodePageConverter converter(settings_.codePage);
    // The round trip shows what the code page loses: a character it cannot hold appears here as
    // its transliteration or as '?'.
    std::string text = converter.decode(converter.encode(utf8));
    if (!text.empty() && text.back() != '\n') text += '\n';
    // A row of '=' as wide as the paper separates one receipt from the next.
    text += std::string(static_cast<std::size_t>(settings_.columns()), '=') + "\n\n";
    return QByteArray::fromStdString(text);
}

PrinterStatus Printer::statusOver(Transport& transport) {
    PrinterStatus status;
    // A transport that cannot answer is taken as online with the drawer closed. For drawer kind
    // "2" the pin is then reported low, for the others high, so isDrawerOpen() gives false.
    if (!transport.answers()) {
        status.drawerPinHigh = !pinHighWhenOpen(settings_.drawer.kind);  // a closed drawer
        return status;
    }
    const auto printer =
        escpos::parsePrinterStatus(askStatus(transport, escpos::StatusRequest::Printer, settings_));
    status.drawerPinHigh = printer.drawerPinHigh;
    status.offline = printer.offline;
    // The cause is asked for when the printer says it is offline; otherwise the cover, paper and
    // error fields keep their defaults.
    if (status.offline) {
        const auto cause = escpos::parseOfflineCause(
            askStatus(transport, escpos::StatusRequest::OfflineCause, settings_));
        status.coverOpen = cause.coverOpen;
        status.paperEnd = cause.paperEnd;
        status.error = cause.error;
    }
    return status;
}

void Printer::print(const QByteArray& job) {
    OpenTransport transport(settings_);
    if (settings_.checksStatusBeforePrint() && transport->answers()) {
        const PrinterStatus state = statusOver(*transport);
        // Throws before the write, so an offline printer gets no part of the job, and the
        // transport is closed on the way out.
        if (state.offline) throwOffline(settings_, state);
    }
    transport->write(job);
}

PrinterStatus Printer::status() {
    OpenTransport transport(settings_);
    return statusOver(*transport);
}

bool Printer::isDrawerOpen() {
    // The pin level alone does not tell open from closed. With kind "2" a high pin means open;
    // with another kind a low one does.
    return status().drawerPinHigh == pinHighWhenOpen(settings_.drawer.kind);
}

void Printer::kickDrawer() {
    if (settings_.writesText()) {
        OpenTransport transport(settings_);
        transport->write(QByteArrayLiteral("[gaveta: pulso de abertura]\n\n"));
        return;
    }
    OpenTransport transport(settings_);
    transport->write(escpos::drawerKickCommand(settings_.drawerPulse()));
}

// Does not return. One message is chosen, paper before cover before error, while the detail lists
// every cause: with no paper and the cover open the message is kPaperOut and the detail ends in
// "offline (paper end, cover open)".
void throwOffline(const PrinterSettings& printer, const PrinterStatus& status) {
    const char* message = status.paperEnd    ? messages::kPaperOut
                          : status.coverOpen ? messages::kCoverOpen
                          : status.error     ? messages::kPrinterFault
                                             : messages::kOffline;
    std::string causes;
    for (const auto& [set, name] : {std::pair{status.paperEnd, "paper end"},
                                    std::pair{status.coverOpen, "cover open"},
                                    std::pair{status.error, "error"}}) {
        if (set) causes += std::string(causes.empty() ? "" : ", ") + name;
    }
    throw DeviceError(message, printer.describe() + ": offline" +
                                   (causes.empty() ? std::string() : " (" + causes + ")"));
}

}  // namespace devices
