#pragma once
// Runs a program of ours as a child process with its output caught in files.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace spawn_test {

struct Result {
    int exitCode = -1;
    std::string out, err;
};

struct Child {
    pid_t pid = -1;
    std::string outFile, errFile;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts argv[0] with its standard output and error going to files in dir.
inline Child start(const std::vector<std::string>& args, const std::string& dir, int tag = 0) {
    Child c;
    c.outFile = dir + "/out" + std::to_string(tag) + ".txt";
    c.errFile = dir + "/err" + std::to_string(tag) + ".txt";
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, c.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, c.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&c.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) c.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return c;
}

inline Result wait(const Child& c) {
    Result r;
    if (c.pid < 0) return r;
    int status = 0;
    if (waitpid(c.pid, &status, 0) == c.pid && WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.out = slurp(c.outFile);
    r.err = slurp(c.errFile);
    return r;
}

inline Result run(const std::vector<std::string>& args, const std::string& dir) {
    return wait(start(args, dir));
}

}  // namespace spawn_test
