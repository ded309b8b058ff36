#include "platform/trace.h"

#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

namespace bw {

void Trace::event(std::string_view kind) {
    event(kind, nlohmann::json::object());
}

void Trace::event(std::string_view kind, nlohmann::json fields) {
    if (!wanted()) return;
    nlohmann::json line = nlohmann::json::object();
    line["ev"] = kind;
    line["t"] = std::round(time_ * 1000.0) / 1000.0;
    line["frame"] = frame_;
    for (auto& [k, v] : fields.items()) line[k] = v;
    if (out_)
        *out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
              << std::flush;
    for (auto& l : listeners_) l(line);
}

}  // namespace bw
