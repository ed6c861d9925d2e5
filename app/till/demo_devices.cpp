/*
 * Fills in the printer and caller-ID groups of the settings file where they are absent, then
 * forces the file to disk so that a failure shows at once.
 */
#include "app/till/demo_devices.h"

#include <QDir>
#include <QSettings>
#include <stdexcept>

#include "devices/printer_settings.h"

namespace app {

// The header's extern declarations give these const pointers external linkage; writeDemoTillFiles
// puts the same port and kind in the till parameters.
const char* const kDemoPrinterPort = "USB";
const char* const kDemoPrinterKind = "0";
const char* const kDemoPrinterFile = "impressora-demo.txt";

void writeDemoDeviceSettings(const QString& settingsFile, const QString& dataFolder) {
    QSettings ini(settingsFile, QSettings::IniFormat);
    ini.beginGroup(QString::fromLatin1(devices::kPrintersGroup));
    // childGroups looks only inside the current group, so any printer at all, whatever its name,
    // keeps the demo one out.
    const bool hasPrinters = !ini.childGroups().isEmpty();
    ini.endGroup();
    if (!hasPrinters) {
        devices::PrinterSettings demo;
        demo.name = "demo";
        demo.port = kDemoPrinterPort;
        demo.kind = kDemoPrinterKind;
        demo.transport = devices::TransportKind::File;
        demo.fileFormat = devices::FileFormat::Text;
        demo.filePath = QDir(dataFolder).filePath(QString::fromLatin1(kDemoPrinterFile)).toStdString();
        devices::writePrinterSettings(ini, {demo});
    }
    if (!ini.childGroups().contains(QStringLiteral("callerId"))) {
        ini.beginGroup(QStringLiteral("callerId"));
        ini.setValue(QStringLiteral("source"), QStringLiteral("none"));
        ini.setValue(QStringLiteral("lineMode"), QStringLiteral("listen"));
        ini.setValue(QStringLiteral("lineHost"), QStringLiteral("127.0.0.1"));
        ini.setValue(QStringLiteral("linePort"), 7200);
        ini.endGroup();
    }
    // QSettings may delay writing; status tells of a failed write only after this.
    ini.sync();
    if (ini.status() != QSettings::NoError)
        throw std::runtime_error("Cannot write the settings file " + settingsFile.toStdString());
}

}  // namespace app
