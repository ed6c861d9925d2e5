/*
 * Plays a printer behind a loopback socket or a pseudo terminal: a single serving thread reads
 * bytes, answers status requests found among them and collects the rest into jobs. listenTcp and
 * attachPseudoTerminal prepare the descriptors first and start the thread last, because it uses
 * them without a lock. The mutex guards the state, the job list and the request counter, which
 * callers reach from their own threads; the parser and the descriptors belong to the serving
 * thread until stop() has joined it. A job ends with its connection on TCP, and at a pause or a
 * new ESC @ on the terminal.
 */
#include "devices/printer_simulator.h"

#include "devices/escpos.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace devices::sim {
namespace {

// A terminal has no end of connection, so this much silence after data closes the job there.
constexpr int kStreamJobGapMs = 100;

// Reads errno, so it has to be called straight after the step that failed.
[[noreturn]] void fail(const std::string& step) {
    throw std::runtime_error("printer simulator: " + step + ": " + std::strerror(errno));
}

// The reset to -1 makes a second call harmless; without it the same number, perhaps reused by
// then, would be closed again. serve() also reads a negative clientFd as "no client yet".
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace

struct PrinterSimulator::Impl {
    // How much of a DLE EOT n request has been seen. It is kept between reads, so a request split
    // over two reads is still recognised.
    enum class Parse { Data, Dle, DleEot };

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    SimulatedState state;
    std::vector<QByteArray> jobs;
    int statusRequests = 0;

    // Owned by the serving thread while it runs.
    QByteArray current;
    Parse parse = Parse::Data;
    int listenFd = -1;
    int clientFd = -1;  // the accepted connection, or the pty master
    int ptySlaveFd = -1;  // kept open so the master never reads as hung up
    bool stream = false;
    // A pipe that stop() writes to, so that a poll() without timeout returns.
    int wake[2] = {-1, -1};
    std::thread thread;

    void start() {
        if (thread.joinable()) throw std::logic_error("printer simulator: already started");
        if (::pipe2(wake, O_CLOEXEC) != 0) fail("pipe");
        thread = std::thread([this] { serve(); });
    }

    // Closes the job in hand. With nothing collected it adds no job, so a connection that merely
    // asked for the status leaves no trace in the list.
    void finishJob() {
        // A DLE still waiting for its second byte turned out to be data and belongs to this job.
        if (parse == Parse::Dle) current.append(escpos::DLE);
        parse = Parse::Data;
        if (current.isEmpty()) return;
        std::lock_guard lock(mutex);
        jobs.push_back(current);
        current.clear();
        changed.notify_all();
    }

    void answer(int request) {
        // The state is copied under the lock and the reply is written after it is released, so a
        // slow client cannot block setState() or jobs(). A silent printer still counts the
        // request.
        SimulatedState now;
        {
            std::lock_guard lock(mutex);
            ++statusRequests;
            now = state;
            changed.notify_all();
        }
        if (now.silent) return;
        const bool offline = now.coverOpen || now.paperEnd || now.error;
        // The fixed bits that isStatusAnswer() looks for; a request other than 1 and 2 starts from
        // this value. Request 4 at paper end gives 0x12 | 0x60 = 0x72.
        std::uint8_t reply = 0x12;
        if (request == 1) reply = escpos::makePrinterStatus({now.drawerPinHigh, offline});
        if (request == 2) reply = escpos::makeOfflineCause({now.coverOpen, false, now.paperEnd, now.error});
        if (request == 4 && now.paperEnd) reply |= 0x60;
        const char byte = static_cast<char>(reply);
        if (::write(clientFd, &byte, 1) != 1) {
            // The client went away; its job ends with the connection.
        }
    }

    // On a stream an ESC @ after data also starts a new job: two jobs sent
    // back to back need not leave a gap between them.
    void append(char c) {
        current.append(c);
        // The size test keeps an ESC @ that opens a job from splitting it. With "A", LF, ESC, @
        // collected, the job becomes "A", LF and the next one starts with ESC @.
        if (stream && current.size() > 2 && current.endsWith("\x1b@")) {
            current.chop(2);
            finishJob();
            current = "\x1b@";
        }
    }

    void take(const char* data, ssize_t size) {
        for (ssize_t i = 0; i < size; ++i) {
            const char c = data[i];
            switch (parse) {
                case Parse::Data:
                    if (c == escpos::DLE) parse = Parse::Dle;
                    else append(c);
                    break;
                case Parse::Dle:
                    if (c == escpos::EOT) {
                        parse = Parse::DleEot;
                    } else {
                        append(escpos::DLE);
                        parse = Parse::Data;
                        // The byte after a lone DLE may itself be a DLE: in DLE DLE EOT 1 the
                        // first is data and the second opens the request.
                        --i;  // read c again as data
                    }
                    break;
                case Parse::DleEot:
                    parse = Parse::Data;
                    answer(static_cast<unsigned char>(c));
                    break;
            }
        }
    }

    void serve() {
        for (;;) {
            // The second slot is the listening socket until a client is accepted, then that client
            // alone. Further connections wait in the backlog until it leaves.
            pollfd fds[2] = {{wake[0], POLLIN, 0}, {clientFd >= 0 ? clientFd : listenFd, POLLIN, 0}};
            // The timeout applies while a terminal job is open; otherwise poll() sleeps until
            // there is something to do.
            const bool waitingForGap = stream && !current.isEmpty();
            const int ready = ::poll(fds, 2, waitingForGap ? kStreamJobGapMs : -1);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || (fds[0].revents & POLLIN) != 0) break;
            if (ready == 0) {
                finishJob();
                continue;
            }
            if (clientFd < 0) {
                clientFd = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(clientFd, buffer, sizeof buffer);
            if (n > 0) {
                take(buffer, n);
            } else if (!stream && !(n < 0 && errno == EINTR)) {
                closeFd(clientFd);
                finishJob();
            }
        }
        // Bytes collected before the stop still become a job.
        finishJob();
    }
};

PrinterSimulator::PrinterSimulator() : d_(std::make_unique<Impl>()) {}

PrinterSimulator::~PrinterSimulator() { stop(); }

std::uint16_t PrinterSimulator::listenTcp(std::uint16_t port) {
    d_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (d_->listenFd < 0) fail("socket");
    const int yes = 1;
    ::setsockopt(d_->listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(d_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) fail("bind");
    if (::listen(d_->listenFd, 4) != 0) fail("listen");
    // Reads back the bound address, so that a request for port 0 returns the port the kernel
    // chose.
    socklen_t length = sizeof address;
    if (::getsockname(d_->listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) fail("getsockname");
    d_->start();
    return ntohs(address.sin_port);
}

std::string PrinterSimulator::attachPseudoTerminal() {
    char name[256] = {};
    termios raw{};
    // Raw mode passes bytes unchanged: no echo of the job and no LF turned into CR LF.
    cfmakeraw(&raw);
    if (::openpty(&d_->clientFd, &d_->ptySlaveFd, name, &raw, nullptr) != 0) fail("openpty");
    ::fcntl(d_->clientFd, F_SETFD, FD_CLOEXEC);
    ::fcntl(d_->ptySlaveFd, F_SETFD, FD_CLOEXEC);
    d_->stream = true;
    d_->start();
    return name;
}

void PrinterSimulator::setState(const SimulatedState& state) {
    std::lock_guard lock(d_->mutex);
    d_->state = state;
}

SimulatedState PrinterSimulator::state() const {
    std::lock_guard lock(d_->mutex);
    return d_->state;
}

std::vector<QByteArray> PrinterSimulator::jobs() const {
    std::lock_guard lock(d_->mutex);
    return d_->jobs;
}

bool PrinterSimulator::waitForJobs(std::size_t count, int timeoutMs) const {
    std::unique_lock lock(d_->mutex);
    // The count is a total since the object was made, not a number of new jobs. answer() notifies
    // the same condition, and the predicate sends those wakeups back to waiting.
    return d_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&] { return d_->jobs.size() >= count; });
}

int PrinterSimulator::statusRequests() const {
    std::lock_guard lock(d_->mutex);
    return d_->statusRequests;
}

// Wakes the thread, joins it and then closes the descriptors, in this order because the thread
// polls them until it ends. A second call finds no thread and no open descriptor; the destructor
// relies on this. Collected jobs stay readable.
void PrinterSimulator::stop() {
    if (d_->thread.joinable()) {
        const char byte = 1;
        if (::write(d_->wake[1], &byte, 1) != 1) {
            // The pipe cannot be full: one byte, written once.
        }
        d_->thread.join();
    }
    closeFd(d_->clientFd);
    closeFd(d_->listenFd);
    closeFd(d_->ptySlaveFd);
    closeFd(d_->wake[0]);
    closeFd(d_->wake[1]);
}

}  // namespace devices::sim
