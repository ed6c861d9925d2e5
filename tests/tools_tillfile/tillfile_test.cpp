// tillfile run as a process, the way the till set-up people use it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/data/packetfile.h"

// Starts the tillfile executable as a child process and judges it by its exit status, its captured
// stdout and stderr, and the files it leaves behind. The fixture gives every test a directory of
// its own: write puts the input there, run starts the tool, and slurp or loadPacketFile reads back
// what it produced. The tests expect status 0 for success, 1 for bad input or an unreadable file,
// and 2 for a wrong command line.
extern char** environ;

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The status stays -1 when the process could not be started, which matches none of the statuses
// the tests expect.
struct Result {
    int status = -1;
    std::string out, err;
};

// Binary mode keeps line ends as they were written. A file that cannot be opened gives an empty
// string, not an error.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

class Tillfile : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart, and the test name
        // separates the tests within one process.
        dir = fs::temp_directory_path() /
              ("tillfile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string write(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text has been
        // written out before a child opens the file.
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

    // Blocks until the child ends. Every run truncates the same two capture files, so the texts
    // are copied into the Result and an earlier Result stays valid after a second run.
    Result run(std::vector<std::string> args) const {
        args.insert(args.begin(), TILLFILE_EXE);
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change between here and
        // the spawn. The list has to end with a null pointer.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = path("stdout.txt"), err = path("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files, not pipes: the parent only waits, and a child filling an unread
        // pipe would block for good.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        Result r;
        // posix_spawn does not search PATH, so TILLFILE_EXE has to be a usable path. It returns 0
        // on success and an error number otherwise.
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
            // A child killed by a signal gives 128 plus the signal number, as shells do: signal 11
            // becomes 139, which cannot pass for an expected 1 or 2.
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        posix_spawn_file_actions_destroy(&actions);
        r.out = slurp(out);
        r.err = slurp(err);
        return r;
    }

    fs::path dir;
};

// Accented texts, quotes, commas and line breaks inside quotes, numbers, date-times, nulls.
const std::string kConsumers =
    "CDCONSUMIDOR:string:5,NMCONSUMIDOR:string:30,VRTXENTREGA:float,QTPEDIDOS:integer,IDATIVO:boolean,"
    "DTNASCCONS:datetime\r\n"
    "00001,\"São João, \"\"Zé\"\"\",5.5,3,true,10/05/1980\r\n"
    "00002,\"Conceição\nda Glória\",,0,false,25/12/2023 14:05:09\r\n"
    "00003,\"\",12.25,-7,TRUE,\r\n";

}  // namespace

// Goes from CSV to packet, back to CSV and to a packet again. Reading the first packet through the
// library keeps a mistake that both directions share from cancelling itself out.
TEST_F(Tillfile, RoundTripsACsvThroughAPacketFile) {
    const std::string csv = write("consumidores.csv", kConsumers);
    Result r = run({"from-csv", csv, path("Consumidor.cds")});
    ASSERT_EQ(r.status, 0) << r.err;

    const DataPacket p = loadPacketFile(path("Consumidor.cds"));
    // The second record spans two lines, so three rows also shows that a quoted line break does
    // not end a record.
    ASSERT_EQ(p.rowCount(), 3u);
    EXPECT_EQ(p.field(1).size, 30);
    EXPECT_EQ(p.value(0, "NMCONSUMIDOR").asString(), "São João, \"Zé\"");
    EXPECT_EQ(p.value(1, "NMCONSUMIDOR").asString(), "Conceição\nda Glória");
    EXPECT_TRUE(p.value(1, "VRTXENTREGA").isNull());
    EXPECT_TRUE(p.value(2, "NMCONSUMIDOR").isText());  // "" is an empty text, not null
    EXPECT_EQ(p.value(2, "VRTXENTREGA").asFloat(), 12.25);
    EXPECT_EQ(p.value(2, "QTPEDIDOS").asInteger(), -7);
    EXPECT_EQ(p.value(1, "DTNASCCONS").asDateTime(), DateTime::fromDateTime(2023, 12, 25, 14, 5, 9));
    // Dates are day first: 10/05/1980 is 10 May, and a value without a time equals the plain date.
    EXPECT_EQ(p.value(0, "DTNASCCONS").asDateTime(), DateTime::fromDate(1980, 5, 10));

    r = run({"to-csv", path("Consumidor.cds"), path("back.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    // Only line ends and the case of TRUE may differ from the input. The rest must return byte for
    // byte, including the bare line break inside quotes and the difference between an empty field
    // (null) and "" (empty text).
    std::string expected = kConsumers;
    for (size_t pos; (pos = expected.find("\r\n")) != std::string::npos;) expected.replace(pos, 2, "\n");
    for (size_t pos; (pos = expected.find("TRUE")) != std::string::npos;) expected.replace(pos, 4, "true");
    EXPECT_EQ(slurp(path("back.csv")), expected);

    r = run({"from-csv", path("back.csv"), path("again.cds")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(loadPacketFile(path("again.cds")), p);
}

TEST_F(Tillfile, ShowsFieldsAndFilteredRows) {
    write("c.csv", kConsumers);
    ASSERT_EQ(run({"from-csv", path("c.csv"), path("c.cds")}).status, 0);

    Result r = run({"show", path("c.cds")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("6 fields, 3 rows"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NMCONSUMIDOR  string(30)"), std::string::npos) << r.out;
    // The line break inside the name is printed as a backslash and an n, which keeps the row on
    // one line.
    EXPECT_NE(r.out.find("00002 | Conceição\\nda Glória | <null> | 0 | false | 25/12/2023 14:05:09"),
              std::string::npos)
        << r.out;

    // Row 1 passes with 5.5 and a name. Row 2 fails on its null VRTXENTREGA, and row 3 has 12.25
    // but an empty name.
    r = run({"show", path("c.cds"), "--filter", "VRTXENTREGA > 5 and NMCONSUMIDOR <> ''", "--csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "CDCONSUMIDOR,NMCONSUMIDOR,VRTXENTREGA,QTPEDIDOS,IDATIVO,DTNASCCONS\n"
              "00001,\"São João, \"\"Zé\"\"\",5.5,3,true,10/05/1980\n");

    // Options come in the other order here, and OR is in capitals where the previous filter had a
    // small "and". Row 2 passes by its date; row 3 has a null date and passes by its code alone.
    r = run({"show", path("c.cds"), "--csv", "--filter", "DTNASCCONS >= '01/01/2000' OR CDCONSUMIDOR = '00003'"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(r.out.find('\n') + 1),
              "00002,\"Conceição\nda Glória\",,0,false,25/12/2023 14:05:09\n00003,\"\",12.25,-7,true,\n");
}

TEST_F(Tillfile, BadInputEndsWithAMessageAndNoOutput) {
    struct Case {
        std::string csv;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "no header line"},
        {"NOME\n", "line 1, column 1: header 'NOME' is not NAME:TYPE[:SIZE]"},
        {"NOME:money\n", "unknown type 'money'"},
        {"QT:integer:5\n", "only string columns take a size"},
        {"A:string,a:integer\n", "column a appears twice"},
        {"A:string:3\nabcd\n", "line 2, field A: text of 4 characters is longer than its size 3"},
        {"A:string:3\n\"ção\"\n\"açúcar\"\n", "line 3, field A: text of 6"},
        {"A:string,B:integer\nx\n", "line 2: 1 values for 2 columns"},
        {"A:integer\n1.5\n", "line 2, field A: '1.5' is not a whole number"},
        {"A:float\n\"12,5\"\n", "decimals are written with '.'"},
        {"A:float\nabc\n", "'abc' is not a number"},
        {"A:boolean\nsim\n", "'sim' is not true or false"},
        {"A:datetime\n31/02/2024\n", "'31/02/2024' is not a date-time"},
        {"A:datetime\n25/12/2023 25:00:00\n", "is not a date-time"},
        {"A:string\n\"open\n", "line 2: a quoted field is not closed"},
        {"A:string\n\"x\"y\n", "line 2: unexpected text after the closing quote"},
        {"A:string\n\xff\n", "line 2: the text is not valid UTF-8"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].csv);
        const std::string csv = write("bad" + std::to_string(i) + ".csv", cases[i].csv);
        const std::string out = path("bad" + std::to_string(i) + ".cds");
        Result r = run({"from-csv", csv, out});
        // EXPECT rather than ASSERT lets the remaining cases run after one fails; the trace above
        // tells which input it was.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(csv), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(cases[i].message), std::string::npos) << r.err;
        // A refused input must not leave a partial packet that could later be taken for a good
        // one.
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(Tillfile, UsageAndFileErrors) {
    Result r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("tillfile from-csv IN.csv OUT"), std::string::npos);
    // In the last case the file x need not exist: the missing filter text must be reported as a
    // usage error, before any file error.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"from-csv", "only-one"}, {"convert", "a", "b"}, {"show"}, {"show", "x", "--filter"}}) {
        r = run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    r = run({"show", path("missing.cds")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(path("missing.cds")), std::string::npos) << r.err;

    // Valid JSON up to the point where it stops, inside the field list, like a file whose writing
    // was cut short.
    const std::string damaged = write("damaged.cds", R"({"format":"desk-packet","version":1,"fields":[)");
    r = run({"to-csv", damaged, path("out.csv")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("damaged or truncated"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(path("out.csv")));

    write("c.csv", kConsumers);
    ASSERT_EQ(run({"from-csv", path("c.csv"), path("c.cds")}).status, 0);
    r = run({"show", path("c.cds"), "--filter", "NMCONSUMIDOR = 'x"});
    EXPECT_EQ(r.status, 1);
    // Counting from 1, the unclosed quote is character 16: twelve letters, a space, the equals
    // sign, a space, then the quote.
    EXPECT_NE(r.err.find("position 16"), std::string::npos) << r.err;
}
