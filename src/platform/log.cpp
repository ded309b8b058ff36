/*
 * Writes each line to the trace, when the log has one, and to standard error as far as the echo
 * level allows. While no log is set, platformLog hands out a static one that echoes everything.
 */
#include "platform/log.h"

#include <iostream>

#include <nlohmann/json.hpp>

#include "platform/trace.h"

namespace bw {

namespace {
Log* gLog = nullptr;
}

Log& platformLog() {
    static Log fallback(nullptr);
    if (!gLog) fallback.setEcho(LogEcho::All);
    return gLog ? *gLog : fallback;
}

void setPlatformLog(Log* log) {
    gLog = log;
}

void Log::info(std::string_view text) {
    if (trace_) trace_->event("log", {{"text", text}});
    if (echo_ == LogEcho::All) std::cerr << text << '\n';
}

void Log::error(std::string_view text) {
    ++errors_;
    if (trace_) trace_->event("error", {{"text", text}});
    if (echo_ != LogEcho::None) std::cerr << "error: " << text << '\n';
}

}  // namespace bw
