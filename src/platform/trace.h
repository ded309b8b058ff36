#pragma once
// The trace: one JSON object a line for every event a run makes (scene loads, log lines,
// invocations, sounds, effects, ads, URLs). The headless runner checks runs against it.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bw {

class Trace {
  public:
    using Listener = std::function<void(const nlohmann::json&)>;

    // Where the lines go; none by default. Each line is flushed as it is written, so a trace
    // read during play, or after a crash, has every event so far.
    void setStream(std::ostream* out) { out_ = out; }
    void addListener(Listener l) { listeners_.push_back(std::move(l)); }
    bool wanted() const { return out_ || !listeners_.empty(); }

    void setClock(int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    // Adds ev, t and frame to the fields and writes the line. The fields are a JSON object, so
    // code that writes events includes <nlohmann/json.hpp>; the rest of the engine's readers
    // do not pay for it.
    void event(std::string_view kind, nlohmann::json fields);
    void event(std::string_view kind);

  private:
    std::ostream* out_ = nullptr;
    std::vector<Listener> listeners_;
    int64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace bw
