/*
 * Translates printer settings between QSettings groups and PrinterSettings, and checks them.
 * Reading opens one group per printer under kPrintersGroup, lets the struct's defaults stand for
 * absent keys and validates each result before going on; writing validates the whole list before
 * it touches the store. The name tables serve both directions, so a word written by nameOf() is
 * one that choice() accepts. A bad value ends in badSetting(), which throws a DeviceError naming
 * the printer. The small PrinterSettings methods derive layout and status behaviour from the
 * stored fields.
 */
#include "devices/printer_settings.h"

#include "devices/device_error.h"

#include <QStringList>

#include <array>
#include <utility>

namespace devices {
namespace {

// One row of a table that ties an enum value to its word in the settings. Words must be lower
// case, since choice() lowers the input before comparing.
template <typename E>
struct Named {
    E value;
    const char* name;
};

constexpr std::array kTransports{
    Named<TransportKind>{TransportKind::DeviceFile, "device"},
    Named<TransportKind>{TransportKind::Serial, "serial"},
    Named<TransportKind>{TransportKind::Tcp, "tcp"},
    Named<TransportKind>{TransportKind::File, "file"},
};
constexpr std::array kParities{
    Named<Parity>{Parity::None, "none"}, Named<Parity>{Parity::Even, "even"},
    Named<Parity>{Parity::Odd, "odd"},   Named<Parity>{Parity::Mark, "mark"},
    Named<Parity>{Parity::Space, "space"},
};
constexpr std::array kStopBits{
    Named<StopBits>{StopBits::One, "1"},
    Named<StopBits>{StopBits::OneAndHalf, "1.5"},
    Named<StopBits>{StopBits::Two, "2"},
};
constexpr std::array kFlows{
    Named<FlowControl>{FlowControl::None, "none"},
    Named<FlowControl>{FlowControl::RtsCts, "rtscts"},
    Named<FlowControl>{FlowControl::XonXoff, "xonxoff"},
};
constexpr std::array kFileFormats{
    Named<FileFormat>{FileFormat::EscPos, "escpos"},
    Named<FileFormat>{FileFormat::Text, "text"},
};
constexpr std::array kCuts{
    Named<CutKind>{CutKind::Partial, "partial"},
    Named<CutKind>{CutKind::Full, "full"},
    Named<CutKind>{CutKind::None, "none"},
};

// The inverse of choice(). A value with no row gets the first word, so the order of a table
// matters: for kCuts that would be "partial".
template <typename E, std::size_t N>
const char* nameOf(const std::array<Named<E>, N>& table, E value) {
    for (const auto& entry : table) {
        if (entry.value == value) return entry.name;
    }
    return table.front().name;
}

[[noreturn]] void badSetting(const std::string& printer, const std::string& what) {
    throw DeviceError(messages::kBadSettings, "printer '" + printer + "': " + what);
}

// Reads the keys of one printer's group, naming the key at fault.
class GroupReader {
  public:
    // Keys are read relative to the group open at the time of the call, so the reader must be used
    // while its GroupScope is alive.
    GroupReader(QSettings& settings, std::string printer)
        : settings_(settings), printer_(std::move(printer)) {}

    // The fallback serves only an absent key. A key present but blank yields an empty string,
    // which for device/path replaces the default and is left for validate() to judge.
    std::string text(const char* key, const std::string& fallback = {}) const {
        return settings_.value(key, QString::fromStdString(fallback)).toString().trimmed().toStdString();
    }

    int number(const char* key, int fallback) const {
        // An absent key gives the fallback, but a blank one is an error, since toInt() fails on an
        // empty string: "58 " is trimmed to 58, "58mm" throws.
        if (!settings_.contains(key)) return fallback;
        bool ok = false;
        const int value = settings_.value(key).toString().trimmed().toInt(&ok);
        if (!ok) badSetting(printer_, std::string(key) + " is not a whole number: '" + text(key) + "'");
        return value;
    }

    // An empty optional means the key is absent, which statusBeforePrint has to tell apart from an
    // explicit false.
    std::optional<bool> flag(const char* key) const {
        if (!settings_.contains(key)) return std::nullopt;
        const QString value = settings_.value(key).toString().trimmed().toLower();
        if (value == "true" || value == "1") return true;
        if (value == "false" || value == "0") return false;
        badSetting(printer_, std::string(key) + " is not true or false: '" + text(key) + "'");
    }

    template <typename E, std::size_t N>
    E choice(const char* key, const std::array<Named<E>, N>& table, E fallback) const {
        if (!settings_.contains(key)) return fallback;
        const std::string value = QString::fromStdString(text(key)).toLower().toStdString();
        // Collects the words passed over, so that the error can list the full table once no row
        // matched. "XonXoff" is lowered to "xonxoff" and matches the third row of kFlows.
        std::string names;
        for (const auto& entry : table) {
            if (value == entry.name) return entry.value;
            names += (names.empty() ? "" : ", ") + std::string(entry.name);
        }
        badSetting(printer_, std::string(key) + " '" + value + "' is not one of " + names);
    }

  private:
    QSettings& settings_;
    std::string printer_;
};

// A group entered for one scope, left however the scope ends.
class GroupScope {
  public:
    GroupScope(QSettings& settings, const QString& group) : settings_(settings) {
        settings_.beginGroup(group);
    }
    // Runs during unwinding too, so a bad key in a nested group still hands QSettings back with
    // the prefix it had before.
    ~GroupScope() { settings_.endGroup(); }
    // A copy would call endGroup() a second time and leave a group it never entered.
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

  private:
    QSettings& settings_;
};

// Where a field is passed as its own fallback, the default set in the struct stands when the key
// is missing. Number ranges are not checked yet; that is left to validate().
PrinterSettings readPrinter(QSettings& settings, const QString& name) {
    const GroupScope group(settings, name);
    PrinterSettings p;
    p.name = name.toStdString();
    const GroupReader read(settings, p.name);
    p.port = read.text("port");
    p.kind = read.text("kind");
    p.fiscal = read.flag("fiscal").value_or(false);
    p.transport = read.choice("transport", kTransports, p.transport);
    p.devicePath = read.text("device/path", p.devicePath);
    p.serial.portName = read.text("serial/port");
    p.serial.baudRate = read.number("serial/baud", p.serial.baudRate);
    p.serial.dataBits = read.number("serial/dataBits", p.serial.dataBits);
    p.serial.parity = read.choice("serial/parity", kParities, p.serial.parity);
    p.serial.stopBits = read.choice("serial/stopBits", kStopBits, p.serial.stopBits);
    p.serial.flowControl = read.choice("serial/flow", kFlows, p.serial.flowControl);
    p.host = read.text("tcp/host");
    p.tcpPort = read.number("tcp/port", p.tcpPort);
    p.filePath = read.text("file/path");
    p.fileFormat = read.choice("file/format", kFileFormats, p.fileFormat);
    if (settings.contains("codePage")) {
        const auto page = codePageFromName(read.text("codePage"));
        if (!page) badSetting(p.name, "codePage '" + read.text("codePage") + "' is not CP860, CP850 or CP858");
        p.codePage = *page;
    }
    p.codePageTable = read.number("codePageTable", p.codePageTable);
    p.paperWidthMm = read.number("paperWidth", p.paperWidthMm);
    p.cut = read.choice("cut", kCuts, p.cut);
    p.feedLines = read.number("feedLines", p.feedLines);
    p.drawer.kind = read.text("drawer/kind", p.drawer.kind);
    p.drawer.pin = read.number("drawer/pin", p.drawer.pin);
    p.drawer.pulseOnMs = read.number("drawer/pulseOn", p.drawer.pulseOnMs);
    p.drawer.pulseOffMs = read.number("drawer/pulseOff", p.drawer.pulseOffMs);
    p.timeouts.connectMs = read.number("timeouts/connect", p.timeouts.connectMs);
    p.timeouts.writeMs = read.number("timeouts/write", p.timeouts.writeMs);
    p.timeouts.readMs = read.number("timeouts/read", p.timeouts.readMs);
    p.statusBeforePrint = read.flag("statusBeforePrint");
    return p;
}

void checkRange(const std::string& printer, const char* key, int value, int low, int high) {
    if (value < low || value > high) {
        badSetting(printer, std::string(key) + " " + std::to_string(value) + " is outside " +
                                std::to_string(low) + ".." + std::to_string(high));
    }
}

void checkFilled(const std::string& printer, const char* key, const std::string& value) {
    if (value.empty()) badSetting(printer, std::string(key) + " is empty");
}

}  // namespace

// An explicit setting wins. Unset, serial and TCP printers are checked and a device file or file
// sink is not.
bool PrinterSettings::checksStatusBeforePrint() const {
    return statusBeforePrint.value_or(transport == TransportKind::Serial ||
                                      transport == TransportKind::Tcp);
}

bool PrinterSettings::writesText() const {
    return transport == TransportKind::File && fileFormat == FileFormat::Text;
}

// Goes with font(): 58 mm means 42 columns in font B, any other width 48 in font A. Both test the
// same width, so change them together.
int PrinterSettings::columns() const { return paperWidthMm == 58 ? 42 : 48; }

escpos::Font PrinterSettings::font() const {
    return paperWidthMm == 58 ? escpos::Font::B : escpos::Font::A;
}

escpos::DrawerPulse PrinterSettings::drawerPulse() const {
    return {drawer.pin, drawer.pulseOnMs, drawer.pulseOffMs};
}

// Names only the channel, without the printer's name, for log lines, error details and the test
// page.
std::string PrinterSettings::describe() const {
    switch (transport) {
        case TransportKind::DeviceFile:
            return "device " + devicePath;
        case TransportKind::Serial:
            return "serial " + serial.portName + " " + std::to_string(serial.baudRate) + " baud";
        case TransportKind::Tcp:
            return "tcp " + host + ":" + std::to_string(tcpPort);
        case TransportKind::File:
            break;
    }
    return "file " + filePath;
}

// Throws on the first value out of bounds. Only the chosen transport's own fields are required: a
// TCP printer may have an empty file/path, but needs a host.
void validate(const PrinterSettings& p) {
    // Checked first since later messages quote the name. The slash is the group separator of
    // QSettings: "bar/1" would be stored as group 1 inside bar and read back as a printer called
    // bar.
    if (p.name.empty() || p.name.find_first_of("/\\") != std::string::npos) {
        badSetting(p.name, "the name must be non-empty and hold no slash");
    }
    checkFilled(p.name, "port", p.port);
    switch (p.transport) {
        case TransportKind::DeviceFile:
            checkFilled(p.name, "device/path", p.devicePath);
            break;
        case TransportKind::Serial:
            checkFilled(p.name, "serial/port", p.serial.portName);
            checkRange(p.name, "serial/baud", p.serial.baudRate, 50, 4000000);
            checkRange(p.name, "serial/dataBits", p.serial.dataBits, 5, 8);
            break;
        case TransportKind::Tcp:
            checkFilled(p.name, "tcp/host", p.host);
            // The TCP transport narrows this to 16 bits, where 65537 would become 1.
            checkRange(p.name, "tcp/port", p.tcpPort, 1, 65535);
            break;
        case TransportKind::File:
            checkFilled(p.name, "file/path", p.filePath);
            break;
    }
    checkRange(p.name, "codePageTable", p.codePageTable, -1, 255);
    if (p.paperWidthMm != 58 && p.paperWidthMm != 80) {
        badSetting(p.name, "paperWidth " + std::to_string(p.paperWidthMm) + " is not 58 or 80");
    }
    checkRange(p.name, "feedLines", p.feedLines, 0, 255);
    if (p.drawer.kind != "1" && p.drawer.kind != "2") {
        badSetting(p.name, "drawer/kind '" + p.drawer.kind + "' is not 1 or 2");
    }
    if (p.drawer.pin != 2 && p.drawer.pin != 5) {
        badSetting(p.name, "drawer/pin " + std::to_string(p.drawer.pin) + " is not 2 or 5");
    }
    checkRange(p.name, "drawer/pulseOn", p.drawer.pulseOnMs, 2, 510);
    // The lower bound is the pulse-on time, checked just above: with pulseOn 100, pulseOff may be
    // 100 to 510.
    checkRange(p.name, "drawer/pulseOff", p.drawer.pulseOffMs, p.drawer.pulseOnMs, 510);
    checkRange(p.name, "timeouts/connect", p.timeouts.connectMs, 1, 120000);
    checkRange(p.name, "timeouts/write", p.timeouts.writeMs, 1, 120000);
    checkRange(p.name, "timeouts/read", p.timeouts.readMs, 1, 120000);
}

// One bad printer fails the whole read. Clashes between printers are not looked for here but in
// the PrinterRegistry constructor.
std::vector<PrinterSettings> readPrinterSettings(QSettings& settings) {
    std::vector<PrinterSettings> printers;
    const GroupScope group(settings, kPrintersGroup);
    for (const QString& name : settings.childGroups()) {
        printers.push_back(readPrinter(settings, name));
        validate(printers.back());
    }
    return printers;
}

void writePrinterSettings(QSettings& settings, const std::vector<PrinterSettings>& printers) {
    // All are checked before remove(), so a bad printer throws while the stored settings are still
    // whole.
    for (const auto& p : printers) validate(p);
    // Clearing the group drops printers no longer in the list and keys not written below, such as
    // a statusBeforePrint that is now unset.
    settings.remove(kPrintersGroup);
    const GroupScope group(settings, kPrintersGroup);
    for (const auto& p : printers) {
        const GroupScope printer(settings, QString::fromStdString(p.name));
        const auto put = [&settings](const char* key, const std::string& value) {
            settings.setValue(key, QString::fromStdString(value));
        };
        put("port", p.port);
        put("kind", p.kind);
        settings.setValue("fiscal", p.fiscal);
        put("transport", nameOf(kTransports, p.transport));
        put("device/path", p.devicePath);
        put("serial/port", p.serial.portName);
        settings.setValue("serial/baud", p.serial.baudRate);
        settings.setValue("serial/dataBits", p.serial.dataBits);
        put("serial/parity", nameOf(kParities, p.serial.parity));
        put("serial/stopBits", nameOf(kStopBits, p.serial.stopBits));
        put("serial/flow", nameOf(kFlows, p.serial.flowControl));
        put("tcp/host", p.host);
        settings.setValue("tcp/port", p.tcpPort);
        put("file/path", p.filePath);
        put("file/format", nameOf(kFileFormats, p.fileFormat));
        put("codePage", std::string(codePageName(p.codePage)));
        settings.setValue("codePageTable", p.codePageTable);
        settings.setValue("paperWidth", p.paperWidthMm);
        put("cut", nameOf(kCuts, p.cut));
        settings.setValue("feedLines", p.feedLines);
        put("drawer/kind", p.drawer.kind);
        settings.setValue("drawer/pin", p.drawer.pin);
        settings.setValue("drawer/pulseOn", p.drawer.pulseOnMs);
        settings.setValue("drawer/pulseOff", p.drawer.pulseOffMs);
        settings.setValue("timeouts/connect", p.timeouts.connectMs);
        settings.setValue("timeouts/write", p.timeouts.writeMs);
        settings.setValue("timeouts/read", p.timeouts.readMs);
        // Left out when unset, so that reading it back gives an empty optional and the
        // per-transport default stays in force.
        if (p.statusBeforePrint) settings.setValue("statusBeforePrint", *p.statusBeforePrint);
    }
}

}  // namespace devices
