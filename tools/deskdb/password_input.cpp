/*
 * Reads a password as one line from a pipe or file, or twice from a terminal whose echo a scoped
 * guard switches off, with the prompts on standard error.
 */
#include "password_input.h"

#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

namespace deskdb {
namespace {

// Turns the terminal's echo off for its lifetime.
class NoEcho {
  public:
    NoEcho() {
        if (tcgetattr(STDIN_FILENO, &saved_) != 0) return;
        termios quiet = saved_;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        // Stays false if either terminal call fails, so the destructor puts back only settings
        // that were saved and changed.
        active_ = tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet) == 0;
    }
    ~NoEcho() {
        if (active_) tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_);
    }
    NoEcho(const NoEcho&) = delete;
    NoEcho& operator=(const NoEcho&) = delete;

  private:
    termios saved_{};
    bool active_ = false;
};

std::string readLine() {
    std::string line;
    if (!std::getline(std::cin, line)) throw std::runtime_error("no password was given");
    // Input with CRLF line ends would otherwise leave a carriage return in the password.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

}  // namespace

std::string readPassword(const std::string& prompt) {
    if (!isatty(STDIN_FILENO)) return readLine();
    std::string first, second;
    {
        // The block restores the echo before the comparison, and also when readLine throws.
        NoEcho noEcho;
        std::cerr << prompt << std::flush;
        first = readLine();
        std::cerr << "\nrepeat: " << std::flush;
        second = readLine();
        std::cerr << "\n";
    }
    if (first != second) throw std::runtime_error("the two passwords differ; nothing was changed");
    return first;
}

}  // namespace deskdb
