#pragma once
// Reading a password for the tool: from the terminal without echo (asked
// twice), or one line from standard input when that is not a terminal.
#include <string>

namespace deskdb {

// The password typed; std::runtime_error when the two entries differ or
// standard input ends first.
std::string readPassword(const std::string& prompt);

}  // namespace deskdb
