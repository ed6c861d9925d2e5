/*
 * Holds the configured printers and picks one by port and kind, or the fiscal one. The constructor
 * validates the whole list first, so lookups can rely on no two printers sharing both port and
 * kind. A lookup that fails throws a DeviceError whose detail lists what is configured.
 */
#include "devices/printer_registry.h"

#include "devices/device_error.h"

#include <QString>

namespace devices {
namespace {

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

bool samePort(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).trimmed().compare(QString::fromStdString(b).trimmed(),
                                                       Qt::CaseInsensitive) == 0;
}

std::string portList(const std::vector<PrinterSettings>& printers) {
    std::string list;
    for (const auto& p : printers) list += (list.empty() ? "" : ", ") + p.port + " (" + p.name + ")";
    return list.empty() ? "no printer is configured" : "configured: " + list;
}

}  // namespace

PrinterRegistry::PrinterRegistry(std::vector<PrinterSettings> printers)
    : printers_(std::move(printers)) {
    // Comparing each printer with the earlier ones covers every pair once. Ports match without
    // regard to case, kinds with it: at one port, a blank kind and "2" may coexist, two blank
    // kinds may not.
    for (std::size_t i = 0; i < printers_.size(); ++i) {
        validate(printers_[i]);
        for (std::size_t j = 0; j < i; ++j) {
            if (samePort(printers_[i].port, printers_[j].port) &&
                trimmed(printers_[i].kind) == trimmed(printers_[j].kind)) {
                throw DeviceError(messages::kBadSettings,
                                  "printers '" + printers_[j].name + "' and '" + printers_[i].name +
                                      "' both answer to port " + printers_[i].port + " kind '" +
                                      printers_[i].kind + "'");
            }
        }
    }
}

PrinterRegistry PrinterRegistry::fromSettings(QSettings& settings) {
    return PrinterRegistry(readPrinterSettings(settings));
}

// The returned reference points into printers_, so it lasts only as long as this registry. With
// kinds "" and "2" on one port, asking for "2" gives the second, "9" falls back to the blank one,
// and a blank request takes the first listed.
const PrinterSettings& PrinterRegistry::find(const std::string& port, const std::string& kind) const {
    if (trimmed(port).empty()) throw DeviceError(messages::kNoPort, "empty printer port; " + portList(printers_));
    const PrinterSettings* anyKind = nullptr;
    bool portKnown = false;
    for (const auto& p : printers_) {
        if (!samePort(p.port, port)) continue;
        portKnown = true;
        if (trimmed(kind).empty() || trimmed(p.kind) == trimmed(kind)) return p;
        if (trimmed(p.kind).empty() && !anyKind) anyKind = &p;
    }
    if (anyKind) return *anyKind;
    const std::string shown = trimmed(port);
    if (!portKnown) throw DeviceError(unknownPortMessage(shown), portList(printers_));
    throw DeviceError(wrongKindMessage(shown, trimmed(kind)), portList(printers_));
}

const PrinterSettings& PrinterRegistry::fiscal() const {
    for (const auto& p : printers_) {
        if (p.fiscal) return p;
    }
    throw DeviceError(messages::kNoFiscalPrinter, portList(printers_));
}

}  // namespace devices
