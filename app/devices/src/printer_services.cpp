/*
 * Runs the print and drawer services on top of the registry. A call looks up its printer, builds a
 * short-lived Printer from the settings and does its work inside logged(), so a DeviceError leaves
 * a line in the log before it reaches the caller. Both text services share printText().
 */
#include "devices/printer_services.h"

#include "devices/device_error.h"
#include "devices/printer.h"

#include <QLoggingCategory>

namespace devices {
namespace {

Q_LOGGING_CATEGORY(lcDevices, "desk.devices")

DeviceLog defaultLog() {
    // The line goes through "%s" so that a percent sign in a printer name or path is not read as a
    // format.
    return [](const std::string& line) { qCInfo(lcDevices, "%s", line.c_str()); };
}

std::string portAndKind(const std::string& port, const std::string& kind) {
    return kind.empty() ? "port " + port : "port " + port + " kind " + kind;
}

}  // namespace

PrinterServices::PrinterServices(PrinterRegistry registry, DeviceLog log)
    : registry_(std::move(registry)), log_(log ? std::move(log) : defaultLog()) {}

// Returns whatever work returns, void included. The bare rethrow hands on the same exception, and
// other exception types pass through with no log line.
template <typename Work>
auto PrinterServices::logged(const std::string& service, const std::string& where, Work&& work) {
    try {
        return work();
    } catch (const DeviceError& e) {
        log_(service + " " + where + ": " + e.what() + " (" + e.detail() + ")");
        throw;
    }
}

void PrinterServices::printText(const std::string& service, const PrinterSettings& settings,
                                const std::string& text) {
    Printer printer(settings);
    const QByteArray job = printer.textJob(text);
    printer.print(job);
    // Reached only when print() has returned, so this line reports a job that was handed over; a
    // DeviceError is logged by the surrounding logged() instead.
    log_(service + ": " + std::to_string(job.size()) + " bytes to '" + settings.name + "' (" +
         settings.describe() + ")");
}

void PrinterServices::ImprimePadrao(const std::string& printerPort, const std::string& printerKind,
                                    const std::string& text) {
    logged("ImprimePadrao", portAndKind(printerPort, printerKind), [&] {
        // The lookup comes first, so an unknown port is an error even with nothing to print.
        const PrinterSettings& printer = registry_.find(printerPort, printerKind);
        if (text.empty()) {
            log_("ImprimePadrao: empty text, nothing printed on '" + printer.name + "'");
            return;
        }
        printText("ImprimePadrao", printer, text);
    });
}

int PrinterServices::VerificaStatusGaveta(const std::string& printerKind,
                                          const std::string& printerPort) {
    return logged("VerificaStatusGaveta", portAndKind(printerPort, printerKind), [&] {
        Printer printer(registry_.find(printerPort, printerKind));
        return printer.isDrawerOpen() ? 1 : 0;
    });
}

void PrinterServices::Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status) {
    // status is assigned only after the lambda returns, so on an exception the caller's string
    // keeps its old value.
    status = logged("Estado_Gaveta_Imp", "scheme " + idEsquema, [&] {
        Printer printer(registry_.fiscal());
        return std::string(printer.status().drawerPinHigh ? "01" : "00");
    });
}

void PrinterServices::ImprimeCupomTef(const std::string& printerPort, const std::string& operation,
                                      const std::string& text) {
    logged("ImprimeCupomTef", portAndKind(printerPort, {}), [&] {
        // Blank text ends here before the lookup, so the port is not checked: a lone line break
        // sent to an unknown port is no error.
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
            log_("ImprimeCupomTef " + operation + ": no card-transaction receipt to print");
            return;
        }
        printText("ImprimeCupomTef " + operation, registry_.find(printerPort, {}), text);
    });
}

void PrinterServices::openDrawer(const std::string& printerPort, const std::string& printerKind) {
    logged("openDrawer", portAndKind(printerPort, printerKind),
           [&] { Printer(registry_.find(printerPort, printerKind)).kickDrawer(); });
}

}  // namespace devices
