#pragma once
// A PostgreSQL server of the test program's own, for cases that stop, start or
// freeze it (the shared test server of DESK_TEST_PG_URL is never touched).
// It is started by scripts/pg-test-server.sh on first use and stopped when the
// program ends.
#include <string>

namespace test_support {

class OwnServer {
  public:
    // The one server of the program; empty url() when it could not be started.
    static OwnServer& get();
    const std::string& url() const { return url_; }
    const std::string& failure() const { return failure_; }

    void halt();    // stops it, keeping its data
    void resume();  // starts it again
    void freeze();  // stops its processes in their tracks
    void thaw();
    void stop();

  private:
    OwnServer();
    void run(const std::string& command);
    std::string dir_, url_, failure_;
};

// Freezes the server for a scope; thawed again whatever happens.
class Frozen {
  public:
    explicit Frozen(OwnServer& server) : server_(server) { server_.freeze(); }
    ~Frozen() { thaw(); }
    Frozen(const Frozen&) = delete;
    Frozen& operator=(const Frozen&) = delete;
    void thaw() {
        if (frozen_) server_.thaw();
        frozen_ = false;
    }

  private:
    OwnServer& server_;
    bool frozen_ = true;
};

}  // namespace test_support
