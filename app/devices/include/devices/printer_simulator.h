#pragma once
// A receipt printer for tests and demos: it records the bytes of every job
// and answers DLE EOT with the state it is given. It listens on 127.0.0.1
// (TCP) or sits behind a pseudo-terminal (serial port, device file).
#include <QByteArray>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace devices::sim {

struct SimulatedState {
    bool drawerPinHigh = false;  // level of drawer connector pin 3
    bool coverOpen = false;      // each of these three makes the printer offline
    bool paperEnd = false;
    bool error = false;
    bool silent = false;  // takes every byte, answers nothing
};

class PrinterSimulator {
  public:
    PrinterSimulator();
    ~PrinterSimulator();
    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    // Listens on 127.0.0.1 (port 0: any free port) and returns the port.
    // A job is what one connection sent.
    std::uint16_t listenTcp(std::uint16_t port = 0);
    // Opens a pseudo-terminal in raw mode and returns its device path
    // ("/dev/pts/7"). A job ends after 100 ms without bytes, or where an
    // initialise (ESC @) follows other bytes.
    std::string attachPseudoTerminal();

    void setState(const SimulatedState& state);
    SimulatedState state() const;

    // The finished jobs, status requests (DLE EOT n) left out; a connection
    // that only asked for status is no job.
    std::vector<QByteArray> jobs() const;
    // True once at least count jobs are finished, false after timeoutMs.
    bool waitForJobs(std::size_t count, int timeoutMs) const;
    // Status requests received, answered or not.
    int statusRequests() const;

    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

}  // namespace devices::sim
