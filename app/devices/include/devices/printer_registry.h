#pragma once
// The printers the host knows, found by the port and kind the desk names.
#include "devices/printer_settings.h"

#include <QSettings>

#include <string>
#include <vector>

namespace devices {

class PrinterRegistry {
  public:
    PrinterRegistry() = default;
    // Validates every printer; two printers answering to the same port and
    // kind are a settings fault. Throws DeviceError(kBadSettings).
    explicit PrinterRegistry(std::vector<PrinterSettings> printers);
    // The printers of the settings' "printers" group.
    static PrinterRegistry fromSettings(QSettings& settings);

    // The printer on that port (blanks around it ignored, any case) whose kind
    // is that kind, else the one on that port that answers to any kind; an
    // empty kind takes the first printer on the port.
    // Throws DeviceError: no port given, no printer on the port
    // (unknownPortMessage), or none of that kind there (wrongKindMessage).
    const PrinterSettings& find(const std::string& port, const std::string& kind) const;
    // The printer marked fiscal; throws DeviceError(kNoFiscalPrinter).
    const PrinterSettings& fiscal() const;

  private:
    std::vector<PrinterSettings> printers_;
};

}  // namespace devices
