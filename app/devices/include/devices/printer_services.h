#pragma once
// The printing and drawer services the host offers the desk, over the
// printers of a registry. Each call opens the printer, does its work within
// the printer's timeouts and closes it; a failure is logged with its detail
// and thrown as DeviceError (what(): the attendant's sentence).
#include "devices/printer_registry.h"

#include <functional>
#include <string>

namespace devices {

// One line for the host's log.
using DeviceLog = std::function<void(const std::string& line)>;

class PrinterServices {
  public:
    // log: where notices and failures go; empty: the "desk.devices" Qt
    // logging category.
    explicit PrinterServices(PrinterRegistry registry, DeviceLog log = {});

    // Prints text as given on the printer the desk names: line feeds kept,
    // no line cut or joined (38-column receipts fit 58 mm and 80 mm paper),
    // then feed and cut. An empty text prints nothing and is logged.
    void ImprimePadrao(const std::string& printerPort, const std::string& printerKind,
                       const std::string& text);

    // The drawer on that printer: 1 when open, 0 when closed, read from the
    // printer's status answer and the printer's drawer kind.
    int VerificaStatusGaveta(const std::string& printerKind, const std::string& printerPort);

    // The drawer of the fiscal printer as the level of connector pin 3:
    // "00" low, "01" high. The desk reads "00" as open for drawer kind "1"
    // and as closed for kind "2", the two kinds' opposite wiring. idEsquema
    // only goes into the log.
    void Estado_Gaveta_Imp(const std::string& idEsquema, std::string& status);

    // Prints a card-transaction receipt text on the printer of that port
    // (any kind). Nothing to print is a notice in the log, not a failure.
    // operation ("COMPRCRED") only goes into the log.
    void ImprimeCupomTef(const std::string& printerPort, const std::string& operation,
                         const std::string& text);

    // Opens the drawer of that printer (ESC p with its pin and pulse).
    void openDrawer(const std::string& printerPort, const std::string& printerKind);

  private:
    // Runs work, logging a DeviceError with its detail before passing it on.
    template <typename Work>
    auto logged(const std::string& service, const std::string& where, Work&& work);
    void printText(const std::string& service, const PrinterSettings& printer,
                   const std::string& text);

    PrinterRegistry registry_;
    DeviceLog log_;
};

}  // namespace devices
