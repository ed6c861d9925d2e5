// A network printer on raw TCP (port 9100 by default).
#include "transports.h"

#include "devices/device_error.h"

#include <QTcpSocket>

namespace devices {
namespace {

class TcpTransport : public Transport {
  public:
    explicit TcpTransport(const PrinterSettings& printer)
        : host_(printer.host), port_(static_cast<quint16>(printer.tcpPort)),
          timeouts_(printer.timeouts), what_(printer.describe()) {}

    void open() override {
        socket_.connectToHost(QString::fromStdString(host_), port_);
        if (!socket_.waitForConnected(timeouts_.connectMs)) fail("connect", false);
    }

    void write(const QByteArray& bytes) override {
        writeAllBlocking(socket_, bytes, QDeadlineTimer(timeouts_.writeMs),
                         [this](const char* step, bool expired) { fail(step, expired); });
    }

    QByteArray read(qsizetype count) override {
        return readBlocking(socket_, count, QDeadlineTimer(timeouts_.readMs),
                            [this](const char* step, bool expired) { fail(step, expired); });
    }

    bool answers() const override { return true; }

    void close() override {
        // Everything written has reached the system by now; closing lets it
        // finish sending on its own. Unread bytes from the printer would make
        // the close a reset that drops what is still queued: read them first.
        socket_.readAll();
        socket_.disconnectFromHost();
        socket_.abort();
    }

  private:
    [[noreturn]] void fail(const char* step, bool deadlineExpired) {
        const QAbstractSocket::SocketError error = socket_.error();
        const std::string detail = what_ + ": " + step + ": " + socket_.errorString().toStdString();
        if (deadlineExpired || error == QAbstractSocket::SocketTimeoutError ||
            error == QAbstractSocket::RemoteHostClosedError) {
            throw DeviceError(messages::kNoAnswer, detail);
        }
        throw DeviceError(messages::kCannotCommunicate, detail);
    }

    std::string host_;
    quint16 port_;
    Timeouts timeouts_;
    std::string what_;
    QTcpSocket socket_;
};

}  // namespace

std::unique_ptr<Transport> makeTcpTransport(const PrinterSettings& printer) {
    return std::make_unique<TcpTransport>(printer);
}

}  // namespace devices
