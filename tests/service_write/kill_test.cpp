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
        std::vector<char*> argv = {const_cast<char*>(KILL_WORKER), const_cast<char*>(connection.c_str()),
                                   const_cast<char*>(seedText.c_str()), const_cast<char*>(folder.c_str()),
                                   nullptr};
        if (posix_spawn(&pid_, KILL_WORKER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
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
    return slash == std::string::npos ? 0 : static_cast<size_t>(std::atoi(mark.c_str() + slash + 1));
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
        // An order is its head and its tab.
        for (const char* sql :
             {"SELECT V.NRVENDAREST FROM VENDAREST V LEFT JOIN COMANDAVEN C"
              " ON C.CDFILIAL = V.CDFILIAL AND C.NRVENDAREST = V.NRVENDAREST WHERE C.NRVENDAREST IS NULL",
              "SELECT C.NRVENDAREST FROM COMANDAVEN C LEFT JOIN VENDAREST V"
              " ON V.CDFILIAL = C.CDFILIAL AND V.NRVENDAREST = C.NRVENDAREST WHERE V.NRVENDAREST IS NULL"})
            for (const Row& r : c.query(sql).rows) found.push_back("order " + r.at(0).asString() + " in part");
        // An order's payment lines are one whole set.
        std::map<std::string, std::multiset<std::string>> sets;
        for (const Row& r : c.query("SELECT NRVENDAREST, NRCARTBANCODLV FROM MOVCAIXADLV").rows)
            sets[r.at(0).asString()].insert(r.at(1).asString());
        for (const auto& [order, marks] : sets)
            if (marks.count(*marks.begin()) != marks.size() || setSize(*marks.begin()) != marks.size())
                found.push_back("payment lines of order " + order + " in part");
        // A purchase is its k movements, each with its statement line.
        std::map<std::string, size_t> purchases;
        for (const Row& r : c.query("SELECT DSMOVIVEND FROM MOVCAIXA").rows) ++purchases[r.at(0).asString()];
        for (const auto& [mark, n] : purchases)
            if (setSize(mark) != n) found.push_back("credit purchase " + mark + " in part");
        for (const char* sql :
             {"SELECT M.NRSEQUMOVI FROM MOVCAIXA M LEFT JOIN EXTRATOCONS E ON E.CDFILIAL = M.CDFILIAL"
              " AND E.CDCAIXA = M.CDCAIXA AND E.NRSEQMOVCAIXA = M.NRSEQUMOVI WHERE E.NRLINHAEXTCONS IS NULL",
              "SELECT E.NRSEQMOVCAIXA FROM EXTRATOCONS E LEFT JOIN MOVCAIXA M ON M.CDFILIAL = E.CDFILIAL"
              " AND M.CDCAIXA = E.CDCAIXA AND M.NRSEQUMOVI = E.NRSEQMOVCAIXA WHERE M.NRSEQUMOVI IS NULL"})
            for (const Row& r : c.query(sql).rows)
                found.push_back("credit movement " + r.at(0).asString() + " without its statement line");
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
    std::cout << "[ figure ] " << platform::db::engineName(engine()) << ": " << n << " kills, " << partial
              << " partial writes found (" << orders << " orders, " << conta("MOVCAIXADLV")
              << " payment lines, " << purchases << " credit movements stored)" << std::endl;
    EXPECT_GT(orders, 0);
    EXPECT_GT(purchases, 0);
}

INSTANTIATE_DB_TEST_SUITE_P(KillTest);

}  // namespace
}  // namespace service_write_test
