#pragma once
// What the host knows of each receipt printer: how to reach it, its code
// page, paper, cutter, drawer and timeouts. Read from and written to a
// QSettings group (docs/devices.md gives every key).
#include "devices/code_page.h"
#include "devices/escpos.h"

#include <QSettings>

#include <optional>
#include <string>
#include <vector>

namespace devices {

enum class TransportKind { DeviceFile, Serial, Tcp, File };
enum class Parity { None, Even, Odd, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
enum class FlowControl { None, RtsCts, XonXoff };
enum class CutKind { Partial, Full, None };
// What the file sink keeps: the printer's bytes, or the text the paper would
// show (UTF-8, one receipt after another), for a demo till read by people.
enum class FileFormat { EscPos, Text };

struct SerialSettings {
    std::string portName;  // "/dev/ttyS0", "/dev/ttyUSB0"
    int baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    FlowControl flowControl = FlowControl::None;
};

struct DrawerSettings {
    // Which level of connector pin 3 an open drawer gives, with the same
    // codes as the till's drawer kind: "1" open when low, "2" open when high.
    std::string kind = "1";
    int pin = 2;  // kick pulse on connector pin 2 or 5
    int pulseOnMs = 50;
    int pulseOffMs = 500;
};

// Milliseconds. connect: reaching the printer (TCP); write: the whole job;
// read: each status answer.
struct Timeouts {
    int connectMs = 3000;
    int writeMs = 5000;
    int readMs = 2000;
};

struct PrinterSettings {
    std::string name;  // the settings group; for messages and the log
    // The port and printer kind the desk names this printer by (the till's
    // CDPORTIMPNF3 and IDTIPOIMPNF3); an empty kind answers to any kind.
    std::string port;
    std::string kind;
    bool fiscal = false;  // the printer whose drawer Estado_Gaveta_Imp reads

    TransportKind transport = TransportKind::File;
    std::string devicePath = "/dev/usb/lp0";
    SerialSettings serial;
    std::string host;
    int tcpPort = 9100;
    std::string filePath;  // the file sink: every job appended
    FileFormat fileFormat = FileFormat::EscPos;

    CodePage codePage = CodePage::CP860;
    int codePageTable = -1;  // ESC t number when the printer numbers its tables its own way
    int paperWidthMm = 80;   // 58 or 80
    CutKind cut = CutKind::Partial;
    int feedLines = 4;  // fed before the cut so the last line clears the cutter
    DrawerSettings drawer;
    Timeouts timeouts;
    // Ask the printer's state before each job, so that a printer without
    // paper or with the cover open is reported instead of swallowing the job.
    // Unset: on for serial and TCP, off for device files (many answer
    // nothing there) and for the file sink.
    std::optional<bool> statusBeforePrint;

    bool checksStatusBeforePrint() const;
    // A file sink that keeps the paper's text instead of the printer's bytes.
    bool writesText() const;
    // Columns of one line at the font the paper gets: 42 on 58 mm (font B),
    // 48 on 80 mm (font A); the desk's 38-column receipts fit both.
    int columns() const;
    escpos::Font font() const;
    escpos::DrawerPulse drawerPulse() const;
    // "tcp 192.168.0.50:9100", "serial /dev/ttyS0", for details and the log.
    std::string describe() const;
};

// Throws DeviceError(kBadSettings) naming the printer and the key at fault.
void validate(const PrinterSettings& printer);

// The group holding one child group per printer.
inline constexpr const char* kPrintersGroup = "printers";

// Every printer of the group, validated; throws DeviceError(kBadSettings)
// on a value that cannot be read.
std::vector<PrinterSettings> readPrinterSettings(QSettings& settings);
// Replaces the group with these printers.
void writePrinterSettings(QSettings& settings, const std::vector<PrinterSettings>& printers);

}  // namespace devices
