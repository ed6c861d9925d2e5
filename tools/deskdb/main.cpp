// deskdb: creates, fills and checks a delivery desk database.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/access/access_tables.h"
#include "app/access/operators.h"
#include "host/conexao.h"
#include "host/proxcodigo.h"
#include "platform/data/datetime.h"
#include "schema/demo.h"
#include "password_input.h"
#include "schema/schema.h"

namespace {

using platform::db::Connection;

// Goes to standard output for --help or an empty command line, and to standard error after a
// UsageError.
constexpr const char* kUsage =
    "usage: deskdb COMMAND URL [options]\n"
    "  URL is sqlite:PATH or a libpq URI (postgresql://...)\n"
    "commands:\n"
    "  init URL [--force]     create the schema (the desk's and the reference host's tables);\n"
    "                         --force replaces existing tables (rows are lost)\n"
    "  demo URL               load the demo branch and its menu (docs/demo-data.md)\n"
    "  synth URL --consumers N --orders-per-consumer M\n"
    "                         fill a large synthetic branch (one transaction)\n"
    "  synth URL --catalogue N [--branch CODE]\n"
    "                         price N synthetic products at the branch (default 0900)\n"
    "                         for the sale screen (one transaction); with the options above\n"
    "                         the branch is filled first\n"
    "  check URL              report missing tables, columns, indexes and procedures\n"
    "  operator-password URL --operator CODE\n"
    "                         set a host operator's password, typed without echo (or one\n"
    "                         line from standard input); only its hash is stored\n";

// Marks a mistake in the command line. main catches it ahead of std::exception, so it ends with
// the usage text and status 2, while any other exception gives its message alone and status 1.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The command line as given, for the messages about it.
std::vector<std::string> arguments;

// An argument as a message may show it (platform::db::shownArgument), else
// by its position only.
std::string shown(const std::string& arg) {
    if (std::optional<std::string> s = platform::db::shownArgument(arg)) return *s;
    // The search is by value, so an argument given twice is reported at its first position.
    // Positions count from the command: in "synth sqlite:x --consumers abc" the text abc is
    // argument 4.
    for (size_t i = 0; i < arguments.size(); ++i)
        if (arguments[i] == arg) return "(argument " + std::to_string(i + 1) + ", not shown)";
    return "(an argument, not shown)";
}

// Takes a whole decimal number from zero up. Callers rely on the refusal of negatives, since
// cmdSynth uses -1 for "not given".
int64_t number(const std::string& option, const std::string& text) {
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so "12x" leaves end at the x and is
    // refused. An empty text would leave end on the terminator with v at 0, hence its own test.
    if (text.empty() || *end != '\0' || v < 0)
        throw UsageError(option + " needs a whole number, not " + shown(text));
    return v;
}

// What a command needs from its connection. Read and Till both keep the timeout a Connection
// starts with; they differ only in the session set-up that Till adds.
enum class Use { Create, Load, Read, Till };

// A load (init, demo, synth) runs without the bound of a till's calls: index
// builds take longer. Where the tool acts as a till it gets the desk's own
// session set-up. Only init creates a database file.
std::unique_ptr<Connection> connect(const std::string& url, Use use = Use::Load) {
    auto c = std::make_unique<Connection>();
    c->name = "deskdb";
    c->connectionString = url;
    c->createIfMissing = use == Use::Create;
    // Like the other settings, this has to be in place before open(); the till's session set-up
    // works on the opened connection and so comes after it.
    if (use == Use::Create || use == Use::Load) c->timeout = {};
    c->open();
    if (use == Use::Till) host::SetADODBSession(*c);
    return c;
}

int cmdInit(const std::string& url, const std::vector<std::string>& opts) {
    bool force = false;
    // All options are read before connecting, so a mistyped one can neither create a database file
    // nor replace tables.
    for (const std::string& o : opts) {
        if (o == "--force") force = true;
        else throw UsageError("init: unknown option " + shown(o));
    }
    auto c = connect(url, Use::Create);
    schema::createSchema(*c, force);
    // A libpq URI may carry a password, so the URL is printed only in its redacted form.
    std::cout << "schema created in " << platform::db::redactConnectionString(url) << "\n";
    return 0;
}

int cmdDemo(const std::string& url, const std::vector<std::string>& opts) {
    if (!opts.empty()) throw UsageError("demo: unknown option " + shown(opts[0]));
    auto c = connect(url);
    schema::loadDemo(*c);
    std::cout << "demo branch " << schema::kDemoFilial << " loaded\n";
    return 0;
}

int cmdSynth(const std::string& url, const std::vector<std::string>& opts) {
    // -1 stands for "not given", which keeps 0 usable as a real count: --catalogue 0 alone passes
    // the checks below.
    int64_t consumers = -1, orders = -1, catalogue = -1;
    std::string branch = schema::kSynthFilial;
    for (size_t i = 0; i < opts.size(); ++i) {
        const std::string& o = opts[i];
        // Every option here takes a value, so a last argument standing alone is refused whether
        // its name is known or not. Each ++i below relies on this test to have a value to step to.
        if (i + 1 >= opts.size()) throw UsageError("synth: unknown or incomplete option " + shown(o));
        if (o == "--consumers") consumers = number(o, opts[++i]);
        else if (o == "--orders-per-consumer") orders = number(o, opts[++i]);
        else if (o == "--catalogue") catalogue = number(o, opts[++i]);
        else if (o == "--branch") branch = opts[++i];
        else throw UsageError("synth: unknown or incomplete option " + shown(o));
    }
    // Either count asks for the branch fill, and the fill needs both. With --consumers 10 alone,
    // orders is still -1 and the command is refused; with --catalogue 500 alone this is false and
    // only the pricing runs.
    const bool branchWanted = consumers >= 0 || orders >= 0;
    if (branchWanted && (consumers < 0 || orders < 0))
        throw UsageError("synth needs --consumers N and --orders-per-consumer M together");
    if (!branchWanted && catalogue < 0)
        throw UsageError("synth needs --consumers N and --orders-per-consumer M, or --catalogue N");
    auto c = connect(url);
    // Started once, after connecting. When both steps run, the time printed for the catalogue
    // therefore includes the branch fill.
    const auto start = std::chrono::steady_clock::now();
    auto seconds = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // The fill comes before the pricing, so the catalogue step finds the new branch in place.
    // --branch has no effect here: the fill reports kSynthFilial, and only synthCatalogue receives
    // the chosen code.
    if (branchWanted) {
        auto progress = [&](const std::string& what, int64_t done, int64_t total) {
            // The carriage return redraws one line on standard error, and the trailing blanks
            // cover the end of a longer previous text. Standard output stays free for the result
            // lines.
            std::fprintf(stderr, "\r%-10s %lld/%lld  %.1f s   ", what.c_str(),
                         static_cast<long long>(done), static_cast<long long>(total), seconds());
            // Only the finished "indexes" step ends the redrawn line; a newline after every step
            // would leave one line for each.
            if (what == "indexes" && done == total) std::fputc('\n', stderr);
            std::fflush(stderr);
        };
        schema::SynthResult r = schema::synth(*c, consumers, orders, progress);
        std::printf("synthetic branch %s: %lld consumers, %lld orders, %lld items in %.1f s%s\n",
                    schema::kSynthFilial, static_cast<long long>(r.consumers),
                    static_cast<long long>(r.orders), static_cast<long long>(r.items), seconds(),
                    r.indexesRebuilt ? " (indexes built after the rows)" : "");
    }
    if (catalogue >= 0) {
        schema::CatalogueSynthResult r = schema::synthCatalogue(*c, branch, catalogue);
        std::printf("synthetic catalogue of branch %s: %lld products priced (%lld new) in %.1f s\n",
                    branch.c_str(), static_cast<long long>(r.products),
                    static_cast<long long>(r.newProducts), seconds());
    }
    return 0;
}

// The problems go to standard output, one per line, and their count to standard error, so the list
// can be piped on its own. Status 1 means that at least one was found.
int cmdCheck(const std::string& url, const std::vector<std::string>& opts) {
    if (!opts.empty()) throw UsageError("check: unknown option " + shown(opts[0]));
    auto c = connect(url, Use::Read);
    std::vector<std::string> problems = schema::checkSchema(*c);
    for (const std::string& p : problems) std::cout << p << "\n";
    if (!problems.empty()) {
        std::cerr << "deskdb: " << problems.size() << " problem(s) found\n";
        return 1;
    }
    std::cout << "schema complete\n";
    return 0;
}

// Not listed in the usage: draws order, tab and description numbers for the
// concurrency tests, one per line ("V n", "C n", "D n"), every third round
// inside a transaction as order recording does.
int cmdDrawNumbers(const std::string& url, const std::vector<std::string>& opts) {
    std::string branch = "0001";
    int64_t rounds = 50;
    // Options are read in pairs, name then value, hence the step of two.
    for (size_t i = 0; i + 1 < opts.size(); i += 2) {
        if (opts[i] == "--branch") branch = opts[i + 1];
        else if (opts[i] == "--rounds") rounds = number(opts[i], opts[i + 1]);
        else throw UsageError("draw-numbers: unknown option " + shown(opts[i]));
    }
    auto c = connect(url, Use::Till);
    host::TdtmQorProxCodigo numbers(*c);
    // Taken once before the loop, so the description numbers of all rounds are drawn for the same
    // moment.
    const platform::DateTime now = platform::DateTime::now();
    for (int64_t r = 0; r < rounds; ++r) {
        std::optional<platform::db::Transaction> tx;
        // Rounds 0, 3, 6 and so on get a transaction; in the others tx stays empty and the draws
        // run outside one. With 4 rounds, the first and the last are wrapped.
        if (r % 3 == 0) tx.emplace(*c);
        std::string v = numbers.PrxVendaRest(branch);
        std::string t = numbers.PrxComandaVen(branch);
        std::string d = numbers.PrxDsComanda(branch, now);
        // The commit precedes the printing, so a number drawn in a transaction is shown only once
        // that transaction has gone through.
        if (tx) tx->commit();
        std::cout << "V " << v << "\nC " << t << "\nD " << d << "\n";
    }
    return 0;
}

int cmdOperatorPassword(const std::string& url, const std::vector<std::string>& opts) {
    std::string code;
    for (size_t i = 0; i < opts.size(); ++i) {
        // A later --operator replaces an earlier one. Without a value after it, the option falls
        // through to the error.
        if (opts[i] == "--operator" && i + 1 < opts.size()) code = opts[++i];
        else throw UsageError("operator-password: unknown or incomplete option " + shown(opts[i]));
    }
    if (code.empty()) throw UsageError("operator-password needs --operator CODE");
    auto c = connect(url);
    // The host tables are set up before the lookup, and the lookup comes before the prompt, so an
    // unknown code is refused before anyone types a password.
    schema::createHostTables(*c);
    if (!app::access::findOperator(*c, code))
        throw app::access::OperatorError("O operador " + code + " não existe.");
    std::string password = deskdb::readPassword("password for operator " + code + ": ");
    app::access::setOperatorPassword(*c, code, password);
    password.assign(password.size(), '\0');
    std::cout << "password of operator " << code << " set\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Must be filled before the first call of shown(), which looks up positions in it.
    arguments = args;
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        // The same text is printed in both cases, but a bare call counts as wrong usage and
        // returns 2, while asking for help returns 0.
        return args.empty() ? 2 : 0;
    }
    try {
        // Every command takes its URL as the second argument. This test also makes args[1] and the
        // start of opts below valid.
        if (args.size() < 2) throw UsageError(shown(args[0]) + " needs a URL");
        const std::string& cmd = args[0];
        const std::string& url = args[1];
        std::vector<std::string> opts(args.begin() + 2, args.end());
        if (cmd == "init") return cmdInit(url, opts);
        if (cmd == "demo") return cmdDemo(url, opts);
        if (cmd == "synth") return cmdSynth(url, opts);
        if (cmd == "check") return cmdCheck(url, opts);
        if (cmd == "draw-numbers") return cmdDrawNumbers(url, opts);
        if (cmd == "operator-password") return cmdOperatorPassword(url, opts);
        throw UsageError("unknown command " + shown(cmd));
    } catch (const UsageError& e) {
        std::cerr << "deskdb: " << e.what() << "\n" << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "deskdb: " << e.what() << "\n";
        return 1;
    }
}
