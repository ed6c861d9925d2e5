// A printer on a serial port, through Qt Serial Port.
#include "transports.h"

#include "devices/device_error.h"

#include <QSerialPort>

#include <sys/ioctl.h>
#include <unistd.h>

namespace devices {
namespace {

QSerialPort::Parity parityOf(Parity parity) {
    switch (parity) {
        case Parity::Even: return QSerialPort::EvenParity;
        case Parity::Odd: return QSerialPort::OddParity;
        case Parity::Mark: return QSerialPort::MarkParity;
        case Parity::Space: return QSerialPort::SpaceParity;
        case Parity::None: break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::StopBits stopBitsOf(StopBits bits) {
    switch (bits) {
        case StopBits::OneAndHalf: return QSerialPort::OneAndHalfStop;
        case StopBits::Two: return QSerialPort::TwoStop;
        case StopBits::One: break;
    }
    return QSerialPort::OneStop;
}

QSerialPort::FlowControl flowOf(FlowControl flow) {
    switch (flow) {
        case FlowControl::RtsCts: return QSerialPort::HardwareControl;
        case FlowControl::XonXoff: return QSerialPort::SoftwareControl;
        case FlowControl::None: break;
    }
    return QSerialPort::NoFlowControl;
}

// Keeps its own copies of the settings, so it does not depend on the PrinterSettings it was built
// from.
class SerialTransport : public Transport {
  public:
    explicit SerialTransport(const PrinterSettings& printer)
        : serial_(printer.serial), timeouts_(printer.timeouts), what_(printer.describe()) {}

    // QSerialPort stores these settings while closed and applies them inside open(), so a setting
    // the driver refuses shows up as a failed open.
    void open() override {
        port_.setPortName(QString::fromStdString(serial_.portName));
        port_.setBaudRate(serial_.baudRate);
        // The enum values are the bit counts themselves, 5 to 8, the range validate() allows, so
        // the cast needs no table.
        port_.setDataBits(static_cast<QSerialPort::DataBits>(serial_.dataBits));
        port_.setParity(parityOf(serial_.parity));
        port_.setStopBits(stopBitsOf(serial_.stopBits));
        port_.setFlowControl(flowOf(serial_.flowControl));
        if (!port_.open(QIODevice::ReadWrite)) fail("open", false);
    }

    void write(const QByteArray& bytes) override {
        // One deadline covers both steps: with writeMs at 3000, a hand-over that takes 2000 ms
        // leaves 1000 ms for the drain.
        const QDeadlineTimer deadline(timeouts_.writeMs);
        const auto failure = [this](const char* step, bool expired) { fail(step, expired); };
        writeAllBlocking(port_, bytes, deadline, failure);
        // writeAllBlocking() ends when Qt's buffer is empty, which says nothing about the kernel's
        // queue.
        drainWithin(deadline);
    }

    QByteArray read(qsizetype count) override {
        return readBlocking(port_, count, QDeadlineTimer(timeouts_.readMs),
                            [this](const char* step, bool expired) { fail(step, expired); });
    }

    bool answers() const override { return true; }
    void close() override { port_.close(); }

  private:
    // The bytes must leave the kernel's queue before close(), which would
    // otherwise wait up to the driver's closing time for a printer that holds
    // the line (flow control stopped by a printer out of paper or off).
    void drainWithin(QDeadlineTimer deadline) {
        int queued = 0;
        // Polls the count of unsent bytes every 10 ms. If the ioctl fails the loop ends as if the
        // queue were empty, so a port that cannot report it is not treated as an error.
        while (ioctl(port_.handle(), TIOCOUTQ, &queued) == 0 && queued > 0) {
            if (deadline.hasExpired()) {
                // Discards the queue, so the close() that follows has nothing left to wait for.
                port_.clear(QSerialPort::Output);
                throw DeviceError(messages::kNoAnswer, what_ + ": " + std::to_string(queued) +
                                                           " bytes still queued at the write timeout");
            }
            ::usleep(10000);
        }
    }

    // Turns the port's error into one of the user messages, with the channel and step as detail.
    // An expired deadline is tested first because it need not have left an error in port_, hence
    // the fixed text instead of errorString().
    [[noreturn]] void fail(const char* step, bool deadlineExpired) {
        const QSerialPort::SerialPortError error = port_.error();
        const std::string detail = what_ + ": " + step + ": " + port_.errorString().toStdString();
        if (deadlineExpired || error == QSerialPort::TimeoutError) {
            throw DeviceError(messages::kNoAnswer, what_ + ": " + step + ": timed out");
        }
        switch (error) {
            case QSerialPort::DeviceNotFoundError:
            // Qt reports ResourceError when a device vanishes while in use, such as an unplugged
            // USB adapter.
            case QSerialPort::ResourceError:
                throw DeviceError(messages::kNotConnected, detail);
            case QSerialPort::PermissionError:
                throw DeviceError(messages::kNoPermission, detail);
            default:
                throw DeviceError(messages::kCannotCommunicate, detail);
        }
    }

    SerialSettings serial_;
    Timeouts timeouts_;
    std::string what_;
    QSerialPort port_;
};

}  // namespace

std::unique_ptr<Transport> makeSerialTransport(const PrinterSettings& printer) {
    return std::make_unique<SerialTransport>(printer);
}

}  // namespace devices
