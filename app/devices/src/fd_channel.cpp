/*
 * Writes and reads a non-blocking descriptor, waiting with poll() up to a deadline. Both transfer
 * loops try the call first and wait when the device is not ready, and the deadline covers the
 * whole transfer, not each step. Failures leave as DeviceError, with what_ at the head of the
 * detail.
 */
#include "fd_channel.h"

#include "devices/device_error.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace devices {

FdChannel::~FdChannel() { close(); }

void FdChannel::open(const std::string& path, int flags, const std::string& what) {
    // Lets the object be opened again without leaking the earlier descriptor.
    close();
    what_ = what;
    // Non-blocking, so that a printer that takes no data cannot hold open()
    // or write() beyond the deadline.
    fd_ = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0) throw systemError(errno, what_ + ": open");
}

bool FdChannel::waitFor(short events, QDeadlineTimer deadline, const char* step) {
    for (;;) {
        pollfd entry{fd_, events, 0};
        // Worked out again on each turn, so interruptions do not extend the wait. A deadline
        // already passed gives 0, and poll() still reports a device that is ready now.
        const qint64 left = deadline.remainingTime();
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<qint64>(left, 0)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) throw systemError(errno, what_ + ": " + step);
        if (ready == 0) return false;
        // A hang-up that comes together with the awaited event is no error yet: data may still be
        // there to read.
        if ((entry.revents & (POLLERR | POLLNVAL)) != 0 ||
            ((entry.revents & POLLHUP) != 0 && (entry.revents & events) == 0)) {
            throw DeviceError(messages::kNotConnected, what_ + ": " + step + ": the device hung up");
        }
        return true;
    }
}

// A device may take part of the bytes, so the next write starts at sent. On a timeout the detail
// tells how many had gone, since part of a job may already be on paper.
void FdChannel::writeAll(const QByteArray& bytes, QDeadlineTimer deadline) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent));
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) throw systemError(errno, what_ + ": write");
        if (!waitFor(POLLOUT, deadline, "write")) {
            throw DeviceError(messages::kNoAnswer,
                              what_ + ": took " + std::to_string(sent) + " of " +
                                  std::to_string(bytes.size()) + " bytes before the write timeout");
        }
    }
}

QByteArray FdChannel::readExactly(qsizetype count, QDeadlineTimer deadline) {
    QByteArray answer;
    while (answer.size() < count) {
        char buffer[64];
        // Asks for no more than is missing, so bytes of a later answer stay in the device.
        const auto wanted = static_cast<size_t>(std::min<qsizetype>(count - answer.size(), sizeof buffer));
        const ssize_t n = ::read(fd_, buffer, wanted);
        if (n > 0) {
            answer.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) throw systemError(errno, what_ + ": read");
        // End of data (a device that sends nothing back reads as empty): wait
        // a little rather than spin until the deadline.
        const bool ready = n == 0 ? !deadline.hasExpired() && ::usleep(10000) == 0
                                  : waitFor(POLLIN, deadline, "read");
        if (!ready) {
            throw DeviceError(messages::kNoAnswer, what_ + ": no answer before the read timeout");
        }
    }
    return answer;
}

// The -1 makes repeated calls harmless, as open() and the destructor both call it.
void FdChannel::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace devices
