#pragma once
// The platform log: free-text diagnostics and error lines, mirrored into the trace.
#include <string>
#include <string_view>

namespace bw {

class Trace;

// Which lines the log also prints on standard error.
enum class LogEcho { None, Errors, All };

class Log {
  public:
    explicit Log(Trace* trace = nullptr) : trace_(trace) {}
    void info(std::string_view text);
    void error(std::string_view text);
    // The desktop game prints its errors, and every line with --verbose; the trace always
    // has every line.
    void setEcho(LogEcho echo) { echo_ = echo; }
    int errorCount() const { return errors_; }

  private:
    Trace* trace_;
    LogEcho echo_ = LogEcho::None;
    int errors_ = 0;
};

// The log of the running engine (a plain one on standard error when none runs).
Log& platformLog();
void setPlatformLog(Log* log);

}  // namespace bw
