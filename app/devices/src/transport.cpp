/*
 * Picks the channel for a printer's transport and gives the Qt-based channels blocking writes and
 * reads. Both loops wait against one deadline and report trouble through fail, which has to throw:
 * were it to return, the loops would carry on.
 */
#include "transports.h"

#include <algorithm>

namespace devices {
namespace {

// A wait of at least 1 ms: Qt reads 0 as "do not wait" and -1 as "forever".
int waitMs(QDeadlineTimer deadline) {
    return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1));
}

}  // namespace

std::unique_ptr<Transport> makeTransport(const PrinterSettings& printer) {
    switch (printer.transport) {
        case TransportKind::DeviceFile:
            return makeDeviceFileTransport(printer);
        case TransportKind::Serial:
            return makeSerialTransport(printer);
        case TransportKind::Tcp:
            return makeTcpTransport(printer);
        case TransportKind::File:
            break;
    }
    return makeFileSinkTransport(printer);
}

void writeAllBlocking(QIODevice& device, const QByteArray& bytes, QDeadlineTimer deadline,
                      const IoFailure& fail) {
    // A short or refused write fails at once; what write() accepted may still sit in Qt's buffer,
    // which the loop below empties.
    if (device.write(bytes) != bytes.size()) fail("write", false);
    while (device.bytesToWrite() > 0) {
        if (deadline.hasExpired()) fail("write", true);
        if (!device.waitForBytesWritten(waitMs(deadline))) fail("write", deadline.hasExpired());
    }
}

QByteArray readBlocking(QIODevice& device, qsizetype count, QDeadlineTimer deadline,
                        const IoFailure& fail) {
    while (device.bytesAvailable() < count) {
        if (deadline.hasExpired()) fail("read", true);
        if (!device.waitForReadyRead(waitMs(deadline))) fail("read", deadline.hasExpired());
    }
    // Takes no more than count bytes; any extra stay buffered for the next read.
    return device.read(count);
}

}  // namespace devices
