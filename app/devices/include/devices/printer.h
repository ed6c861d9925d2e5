#pragma once
// One receipt printer: jobs, status and the drawer, each over a channel
// opened for that operation and closed after it.
#include "devices/printer_settings.h"

#include <QByteArray>

#include <string_view>

namespace devices {

class Transport;

struct PrinterStatus {
    bool drawerPinHigh = false;  // level of drawer connector pin 3
    bool offline = false;
    // Why the printer is offline; all false while it is online.
    bool coverOpen = false;
    bool paperEnd = false;
    bool error = false;
};

class Printer {
  public:
    explicit Printer(PrinterSettings settings);
    const PrinterSettings& settings() const { return settings_; }

    // The job for a plain text: initialise, code page, the paper's font, the
    // text as given (line feeds kept, a last line without one ended), feed
    // and cut as the settings say. A text file sink gets the paper's text
    // in UTF-8 instead, ended by a line of "=".
    QByteArray textJob(std::string_view utf8) const;
    // Sends one job whole. With statusBeforePrint, an offline printer is
    // refused with its cause (no paper, cover open, error) before any byte
    // of the job is sent.
    void print(const QByteArray& job);
    // DLE EOT 1, then DLE EOT 2 when offline. A file sink has no printer
    // behind it: it reads as online with the drawer closed.
    PrinterStatus status();
    // The drawer's state through the status answer and the drawer kind.
    bool isDrawerOpen();
    // ESC p with the settings' pin and pulse (a line saying so in a text
    // file sink).
    void kickDrawer();

  private:
    QByteArray paperText(std::string_view utf8) const;
    PrinterStatus statusOver(Transport& transport);
    PrinterSettings settings_;
};

// The refusal for an offline printer: its cause as the attendant's sentence.
[[noreturn]] void throwOffline(const PrinterSettings& printer, const PrinterStatus& status);

}  // namespace devices
