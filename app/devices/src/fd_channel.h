#pragma once
// A file descriptor written and read with poll() against a deadline: the
// device file and the file sink share it.
#include <QByteArray>
#include <QDeadlineTimer>

#include <string>

namespace devices {

class FdChannel {
  public:
    FdChannel() = default;
    ~FdChannel();
    FdChannel(const FdChannel&) = delete;
    FdChannel& operator=(const FdChannel&) = delete;

    // what names the device in the detail of a failure ("device /dev/usb/lp0").
    void open(const std::string& path, int flags, const std::string& what);
    void writeAll(const QByteArray& bytes, QDeadlineTimer deadline);
    QByteArray readExactly(qsizetype count, QDeadlineTimer deadline);
    void close();

  private:
    // Waits for events on the descriptor; false when the deadline passed.
    bool waitFor(short events, QDeadlineTimer deadline, const char* step);
    int fd_ = -1;
    std::string what_;
};

}  // namespace devices
