// printer-sim: a receipt printer on 127.0.0.1 for a demo till. Prints what
// each job would put on paper, with its commands, until interrupted.
#include "devices/escpos_decoder.h"
#include "devices/printer_simulator.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// A signal handler may do very little; setting a volatile sig_atomic_t is allowed. The loop in
// main tests this flag between waits, so all printing stays outside the handler.
volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

// Hands back the code it is given, so a caller can print the help and leave main in one statement.
// Code 0 writes to stdout, other codes to stderr.
int usage(int code) {
    std::fputs("usage: printer-sim [--port N] [--code-page CP860|CP850|CP858] [--drawer-high]\n"
               "                   [--paper-end] [--cover-open] [--silent] [--commands]\n"
               "Listens on 127.0.0.1 (default port 9100) and prints every job received.\n",
               code == 0 ? stdout : stderr);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 9100;
    bool commands = false;
    devices::CodePage page = devices::CodePage::CP860;
    devices::sim::SimulatedState state;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        // An option that needs a value but stands last fails the hasValue test, falls through the
        // chain and ends in usage(2).
        if (arg == "--port" && hasValue) port = std::atoi(argv[++i]);
        else if (arg == "--code-page" && hasValue) {
            const auto chosen = devices::codePageFromName(argv[++i]);
            if (!chosen) return usage(2);
            page = *chosen;
        } else if (arg == "--drawer-high") state.drawerPinHigh = true;
        else if (arg == "--paper-end") state.paperEnd = true;
        else if (arg == "--cover-open") state.coverOpen = true;
        else if (arg == "--silent") state.silent = true;
        else if (arg == "--commands") commands = true;
        else if (arg == "--help" || arg == "-h") return usage(0);
        else return usage(2);
    }
    // Port 0 passes: the kernel then picks a free port, and listenTcp returns the number that is
    // printed.
    if (port < 0 || port > 65535) return usage(2);

    devices::sim::PrinterSimulator printer;
    // Set before listening, so that the first status request already sees the chosen state.
    printer.setState(state);
    try {
        std::printf("printer-sim: listening on 127.0.0.1:%u\n",
                    printer.listenTcp(static_cast<std::uint16_t>(port)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // stdout into a pipe is block buffered; without the flush a script waiting for the port line
    // would not see it yet.
    std::fflush(stdout);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::size_t shown = 0;
    while (!stopRequested) {
        // Waits for one job more than already shown: after 3 printed jobs it asks for 4. The 200
        // ms timeout brings the loop back to stopRequested, so a signal is noticed even when no
        // job comes.
        if (!printer.waitForJobs(shown + 1, 200)) continue;
        const auto jobs = printer.jobs();
        for (; shown < jobs.size(); ++shown) {
            const auto decoded = devices::sim::decodeEscPos(jobs[shown], page);
            std::printf("--- job %zu, %lld bytes\n", shown + 1, static_cast<long long>(jobs[shown].size()));
            if (commands) {
                for (const auto& line : devices::sim::describe(decoded)) std::printf("  %s\n", line.c_str());
            } else {
                std::fputs(devices::sim::printedText(decoded).c_str(), stdout);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
