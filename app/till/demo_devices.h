#pragma once
// The demo till's devices in the host's settings file (first start).
#include <QString>

namespace app {

// The printer port and kind the demo till files name (CDPORTIMPNF3,
// IDTIPOIMPNF3).
extern const char* const kDemoPrinterPort;  // "USB"
extern const char* const kDemoPrinterKind;  // "0"
// The receipts of the demo printer, in the host's data folder.
extern const char* const kDemoPrinterFile;  // "impressora-demo.txt"

// Adds what the settings file lacks: the printer "demo" on the demo till's
// port and kind, writing readable receipts to dataFolder/impressora-demo.txt,
// and the caller-ID group with the line input on 127.0.0.1:7200, off
// (source=none) until a setting turns it on. Groups already there are kept.
// Throws std::runtime_error when the file cannot be written.
void writeDemoDeviceSettings(const QString& settingsFile, const QString& dataFolder);

}  // namespace app
