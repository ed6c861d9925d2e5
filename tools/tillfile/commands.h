#pragma once
// The tillfile commands; main() only hands over the arguments and the streams.
#include <iosfwd>
#include <string>
#include <vector>

namespace tillfile {

// Runs one command line (without the program name). Returns the exit status:
// 0 done, 1 failed (message on err), 2 wrong usage.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tillfile
