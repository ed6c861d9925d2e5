#pragma once
// The four channels behind makeTransport().
#include "devices/transport.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QIODevice>

#include <functional>

namespace devices {

std::unique_ptr<Transport> makeDeviceFileTransport(const PrinterSettings& printer);
std::unique_ptr<Transport> makeFileSinkTransport(const PrinterSettings& printer);
std::unique_ptr<Transport> makeSerialTransport(const PrinterSettings& printer);
std::unique_ptr<Transport> makeTcpTransport(const PrinterSettings& printer);

// Blocking I/O on a Qt device (serial port, TCP socket) against a deadline.
// fail(step, deadlineExpired) throws the transport's DeviceError.
using IoFailure = std::function<void(const char* step, bool deadlineExpired)>;
void writeAllBlocking(QIODevice& device, const QByteArray& bytes, QDeadlineTimer deadline,
                      const IoFailure& fail);
QByteArray readBlocking(QIODevice& device, qsizetype count, QDeadlineTimer deadline,
                        const IoFailure& fail);

}  // namespace devices
