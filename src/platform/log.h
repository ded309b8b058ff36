#pragma once
// The platform log: free-text diagnostics and error lines, mirrored into the trace.
#include <string>
#include <string_view>

namespace bw {

class Trace;

class Log {
public:
    explicit Log(Trace* trace = nullptr) : trace_(trace) {}
    void info(std::string_view text);
    void error(std::string_view text);
    // Also print the lines on standard error (the desktop game does).
    void setEcho(bool echo) { echo_ = echo; }
    int errorCount() const { return errors_; }

private:
    Trace* trace_;
    bool echo_ = false;
    int errors_ = 0;
};

// The log of the running engine (a plain one on standard error when none runs).
Log& platformLog();
void setPlatformLog(Log* log);

}  // namespace bw
