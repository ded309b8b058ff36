#pragma once
// The bikeworks program run headless as CTest runs it, its output and exit status read back.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace bw::test {

struct ProgramRun {
    int status = -1;  // the exit status; -1 when it did not start or did not exit
    std::string out;
    // The end of the output, short enough for a failure message.
    std::string tail(size_t chars = 2000) const {
        return out.substr(out.size() > chars ? out.size() - chars : 0);
    }
};

inline ProgramRun runCommand(const std::string& cmd) {
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// `bikeworks --headless <args>`; stderr goes into `out` too unless `withStderr` is false.
inline ProgramRun runBikeworks(const std::string& args, bool withStderr = true) {
    std::string cmd = std::string("'") + BIKEWORKS_BINARY + "' --headless " + args;
    if (withStderr) cmd += " 2>&1";
    return runCommand(cmd);
}

// `bikeworks <args>` as a player starts it, with a window; stopped after `seconds` if it runs on.
inline ProgramRun runDesktop(const std::string& args, int seconds = 10) {
    return runCommand("timeout " + std::to_string(seconds) + " '" + BIKEWORKS_BINARY + "' " + args +
                      " 2>&1");
}

}  // namespace bw::test
