// A till killed at random moments while it records orders, replaces payment
// lines and records credit purchases (kill_worker.cpp): after every kill the
// SQLite file passes its integrity check and no order, payment set or credit
// purchase is there in part.
//
// DESK_KILL_ROUNDS sets the number of kills (30 by default);
// scripts/kill-test.sh runs thousands.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "escrita_fixture.h"

extern char** environ;

namespace service_write_test {
namespace {

// A worker process, killed when it goes out of scope.
class Worker {
  public:
    Worker(const std::string& connection, int seed, const std::string& folder) {
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string seedText = std::to_string(seed);
        std::vector<char*> argv = {
            const_cast<char*>(KILL_WORKER), const_cast<char*>(connection.c_str()),
            const_cast<char*>(seedText.c_str()), const_cast<char*>(folder.c_str()), nullptr};
        if (posix_spawn(&pid_, KILL_WORKER, &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
    }
    ~Worker() {
        kill();
        if (out_ >= 0) ::close(out_);
    }
    // Waits for the worker's "ready" (connected): false when it never came.
    bool ready() {
        pollfd p{out_, POLLIN, 0};
        char buffer[16];
        return pid_ > 0 && ::poll(&p, 1, 30000) == 1 && ::read(out_, buffer, sizeof buffer) > 0;
    }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

int rounds() {
    const char* v = std::getenv("DESK_KILL_ROUNDS");
    return v && *v ? std::atoi(v) : 30;
}

// "<n>/<k>" and "P<seed>.<n>/<k>": the k at the end.
size_t setSize(const std::string& mark) {
    const size_t slash = mark.rfind('/');
    return slash == std::string::npos ? 0
                                      : static_cast<size_t>(std::atoi(mark.c_str() + slash + 1));
}

class KillTest : public WriteTest {
  protected:
    void SetUp() override {
        WriteTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        exec("INSERT INTO PARAVEND (CDFILIAL, CDCLIENTE) VALUES ('0001', 'PADRAO')");
        exec("INSERT INTO FAMSALDOFILI (CDFILIAL, CDFAMILISALD) VALUES ('0001', '001')");
    }

    // The writes found in part, each described.
    std::vector<std::string> partialWrites(platform::db::Connection& c) {
        std::vector<std::string> found;
        if (isSQLite()) {
            const std::string check = c.query("PRAGMA integrity_check").rows.at(0).at(0).asString();
            if (check != "ok") found.push_back("integrity check: " + check);
        }
        // Both sides of a whole write, as sets compared here: the tables have
        // no index for the joins, and the check runs after every kill.
        auto keys = [&](const std::string& sql) {
            std::multiset<std::string> out;
            for (const Row& r : c.query(sql).rows) {
                std::string key;
                for (const Variant& v : r) key += v.asString() + "|";
                out.insert(key);
            }
            return out;
        };
        auto compare = [&](const std::multiset<std::string>& a, const std::multiset<std::string>& b,
                           const std::string& what) {
            if (a != b)
                found.push_back(what + ": " + std::to_string(a.size()) + " against " +
                                std::to_string(b.size()));
        };
        // An order is its head and its tab.
        compare(keys("SELECT NRVENDAREST FROM VENDAREST"),
                keys("SELECT NRVENDAREST FROM COMANDAVEN"), "orders in part (heads against tabs)");
        // An order's payment lines are one whole set.
        std::map<std::string, std::multiset<std::string>> sets;
        for (const Row& r : c.query("SELECT NRVENDAREST, NRCARTBANCODLV FROM MOVCAIXADLV").rows)
            sets[r.at(0).asString()].insert(r.at(1).asString());
        for (const auto& [order, marks] : sets)
            if (marks.count(*marks.begin()) != marks.size() ||
                setSize(*marks.begin()) != marks.size())
                found.push_back("payment lines of order " + order + " in part");
        // A purchase is its k movements, each with its statement line.
        std::map<std::string, size_t> purchases;
        for (const Row& r : c.query("SELECT DSMOVIVEND FROM MOVCAIXA").rows)
            ++purchases[r.at(0).asString()];
        for (const auto& [mark, n] : purchases)
            if (setSize(mark) != n) found.push_back("credit purchase " + mark + " in part");
        compare(keys("SELECT CDFILIAL, CDCAIXA, NRSEQUMOVI FROM MOVCAIXA"),
                keys("SELECT CDFILIAL, CDCAIXA, NRSEQMOVCAIXA FROM EXTRATOCONS"),
                "credit movements against their statement lines");
        return found;
    }
};

TEST_P(KillTest, AKilledTillLeavesNoWriteInPart) {
    std::mt19937 random(std::random_device{}());
    const int n = rounds();
    int partial = 0;
    for (int round = 0; round < n; ++round) {
        {
            Worker worker(connectionString(), round, tempDir());
            ASSERT_TRUE(worker.ready()) << "the worker did not start";
            std::this_thread::sleep_for(std::chrono::milliseconds(random() % 120));
        }
        auto c = connect();
        for (const std::string& p : partialWrites(*c)) {
            ADD_FAILURE() << "after kill " << round + 1 << ": " << p;
            ++partial;
        }
    }
    const int64_t orders = conta("VENDAREST"), purchases = conta("MOVCAIXA");
    std::cout << "[ figure ] " << platform::db::engineName(engine()) << ": " << n << " kills, "
              << partial << " partial writes found (" << orders << " orders, "
              << conta("MOVCAIXADLV") << " payment lines, " << purchases
              << " credit movements stored)" << std::endl;
    EXPECT_GT(orders, 0);
    EXPECT_GT(purchases, 0);
}

INSTANTIATE_DB_TEST_SUITE_P(KillTest);

}  // namespace
}  // namespace service_write_test
