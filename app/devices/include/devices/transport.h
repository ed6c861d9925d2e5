#pragma once
// The byte channels to a printer. Every step is bounded by the printer's
// timeouts and fails with a DeviceError; nothing here blocks for longer.
#include "devices/printer_settings.h"

#include <QByteArray>

#include <memory>

namespace devices {

class Transport {
  public:
    virtual ~Transport() = default;
    // Opens the channel (connects, within timeouts.connectMs, for TCP).
    virtual void open() = 0;
    // Sends every byte within timeouts.writeMs, or fails.
    virtual void write(const QByteArray& bytes) = 0;
    // Exactly count bytes within timeouts.readMs, or fails.
    virtual QByteArray read(qsizetype count) = 0;
    // False for the file sink, which has no printer behind it to answer.
    virtual bool answers() const = 0;
    virtual void close() = 0;
};

// The channel the settings name: device file, serial port, TCP or file sink.
std::unique_ptr<Transport> makeTransport(const PrinterSettings& printer);

}  // namespace devices
