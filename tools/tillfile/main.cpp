// tillfile: converts till files (packet files) from and to CSV, and shows them.
#include <iostream>

#include "commands.h"

int main(int argc, char** argv) {
    return tillfile::run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
