// The device file (/dev/usb/lp0) and the file sink: both a descriptor.
#include "fd_channel.h"
#include "transports.h"

#include "devices/device_error.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>

namespace devices {
namespace {

// The parts both channels share: timed writes and closing. Opening, reading and answers() are left
// to the derived classes.
class FdTransport : public Transport {
  public:
    explicit FdTransport(const PrinterSettings& printer)
        : timeouts_(printer.timeouts), what_(printer.describe()) {}

    void write(const QByteArray& bytes) override {
        // The timer starts anew for each call, so writeMs limits one write() and not the life of
        // the channel.
        channel_.writeAll(bytes, QDeadlineTimer(timeouts_.writeMs));
    }
    void close() override { channel_.close(); }

  protected:
    Timeouts timeouts_;
    std::string what_;
    FdChannel channel_;
};

class DeviceFileTransport : public FdTransport {
  public:
    explicit DeviceFileTransport(const PrinterSettings& printer)
        : FdTransport(printer), path_(printer.devicePath) {}

    // Opened for reading as well as writing, since read() fetches the printer's answers through
    // the same channel.
    void open() override { channel_.open(path_, O_RDWR, what_); }
    QByteArray read(qsizetype count) override {
        return channel_.readExactly(count, QDeadlineTimer(timeouts_.readMs));
    }
    bool answers() const override { return true; }

  private:
    std::string path_;
};

// Every job appended to one file, for a demo till without a printer.
class FileSinkTransport : public FdTransport {
  public:
    explicit FileSinkTransport(const PrinterSettings& printer)
        : FdTransport(printer), path_(printer.filePath) {}

    void open() override {
        const QString folder = QFileInfo(QString::fromStdString(path_)).absolutePath();
        // O_CREAT below makes the file but not its folders, so missing ones are made first,
        // parents included.
        QDir().mkpath(folder);
        channel_.open(path_, O_WRONLY | O_APPEND | O_CREAT, what_);
    }
    // Throws instead of returning no bytes, which a caller could take for an answer; answers() is
    // false so that it can be asked first.
    QByteArray read(qsizetype) override {
        throw DeviceError(messages::kCannotCommunicate, what_ + ": a file sink answers nothing");
    }
    bool answers() const override { return false; }

  private:
    std::string path_;
};

}  // namespace

std::unique_ptr<Transport> makeDeviceFileTransport(const PrinterSettings& printer) {
    return std::make_unique<DeviceFileTransport>(printer);
}

std::unique_ptr<Transport> makeFileSinkTransport(const PrinterSettings& printer) {
    return std::make_unique<FileSinkTransport>(printer);
}

}  // namespace devices
