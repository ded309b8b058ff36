/*
 * Turns traced events into JSON lines and hands them to a stream and to listeners. An event passes
 * the kind check in wants() first, then write() stamps it with the clock last set and delivers it,
 * stream before listeners, in the order they were added.
 */
#include "platform/trace.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

namespace bw {

nlohmann::json TraceValue::json() const {
    switch (kind_) {
        case Kind::Null:
            return nullptr;
        case Kind::Text:
            return text_;
        case Kind::Bool:
            return signed_ != 0;
        case Kind::Signed:
            return signed_;
        case Kind::Unsigned:
            return unsigned_;
        case Kind::Number:
            return number_;
    }
    return nullptr;
}

// The first match wins; the pointer leads into the caller's fields, so it lasts no longer than
// they do.
const TraceValue* TraceEvent::field(std::string_view key) const {
    for (const TraceField& f : fields)
        if (f.key == key) return &f.value;
    return nullptr;
}

nlohmann::json TraceEvent::line() const {
    nlohmann::json line = nlohmann::json::object();
    line["ev"] = kind;
    line["t"] = t;
    line["frame"] = frame;
    // Assigned by key, so a repeated key keeps its last value, and a field called "t" would
    // replace the time.
    for (const TraceField& f : fields) line[std::string(f.key)] = f.value.json();
    return line;
}

Trace::ListenerId Trace::addListener(Listener l) {
    listeners_.push_back({nextId_, std::move(l), {}, {}});
    return nextId_++;
}

Trace::ListenerId Trace::addListener(Interest wants, Reader r) {
    listeners_.push_back({nextId_, {}, std::move(r), std::move(wants)});
    return nextId_++;
}

// Ids are not reused, so an id already removed matches nothing.
void Trace::removeListener(ListenerId id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

bool Trace::wants(std::string_view kind) const {
    if (out_) return true;
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [kind](const Entry& e) { return !e.wants || e.wants(kind); });
}

void Trace::write(std::string_view kind, std::span<const TraceField> fields) {
    // A time of 1.23456 becomes 1235 / 1000, or 1.235.
    const TraceEvent event{kind, std::round(time_ * 1000.0) / 1000.0, frame_, fields};
    // The line is made once, and only for a stream or a listener of lines.
    nlohmann::json line;
    bool made = false;
    auto madeLine = [&]() -> const nlohmann::json& {
        if (!made) line = event.line();
        made = true;
        return line;
    };
    // Invalid UTF-8 is replaced, where dump's default would throw.
    if (out_)
        *out_ << madeLine().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n'
              << std::flush;
    // Interest is asked again here, since another listener or the stream may have let the event
    // through.
    for (const Entry& e : listeners_) {
        if (e.line)
            e.line(madeLine());
        else if (e.wants(kind))
            e.reader(event);
    }
}

}  // namespace bw
