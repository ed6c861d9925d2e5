/*
 * Runs a private PostgreSQL server by calling a shell script with a command and the server's
 * folder. The first get() makes the folder and starts the server; the outcome is kept in either
 * url_ or failure_, and later calls return the same object without a new attempt.
 */
#include "support/own_server.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace test_support {

namespace {

std::string script() { return PG_TEST_SERVER_SCRIPT; }

OwnServer* instance = nullptr;

// Stops the server, if one was started, when the program ends.
class StopAtExit : public ::testing::Environment {
  public:
    void TearDown() override {
        if (instance) instance->stop();
    }
};

// Registered during static initialisation, before RUN_ALL_TESTS; googletest owns the object and
// calls its TearDown after the last test.
[[maybe_unused]] ::testing::Environment* const stopAtExit =
    ::testing::AddGlobalTestEnvironment(new StopAtExit);

}  // namespace

OwnServer& OwnServer::get() {
    if (!instance) instance = new OwnServer();
    return *instance;
}

OwnServer::OwnServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "desk-own-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        failure_ = "cannot create a folder for the server";
        return;
    }
    dir_ = pattern;
    // Error output is merged in, so a failed start can report the script's own words.
    FILE* out = ::popen((script() + " start " + dir_ + " 2>&1").c_str(), "r");
    if (!out) {
        failure_ = "cannot run " + script();
        return;
    }
    std::string text;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
    const int status = ::pclose(out);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    // Success needs both exit status 0 and output that begins with the URI scheme.
    if (status != 0 || text.rfind("postgresql://", 0) != 0) {
        failure_ = "the server did not start: " + text;
        return;
    }
    url_ = text;
}

void OwnServer::run(const std::string& command) {
    if (std::system((script() + " " + command + " " + dir_).c_str()) != 0)
        throw std::runtime_error("pg-test-server.sh " + command + " failed");
}

void OwnServer::halt() { run("halt"); }
void OwnServer::resume() { run("resume"); }
void OwnServer::freeze() { run("freeze"); }
void OwnServer::thaw() { run("thaw"); }

void OwnServer::stop() {
    // The folder name is set before the start is tried, so a failed start is also stopped here;
    // clearing it makes a second call do nothing.
    if (dir_.empty()) return;
    std::system((script() + " stop " + dir_ + " >/dev/null 2>&1").c_str());
    dir_.clear();
    url_.clear();
}

}  // namespace test_support
