#pragma once
// The trace: one JSON object a line for every event a run makes (scene loads, log lines,
// invocations, sounds, effects, ads, URLs). The headless runner checks runs against it.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace bw {

// A field's value as the caller has it: text is viewed, not copied, so an event that nobody
// reads costs no allocation. Lives only for the call that traces it.
class TraceValue {
  public:
    enum class Kind { Null, Text, Bool, Signed, Unsigned, Number };

    TraceValue() = default;
    TraceValue(std::string_view text) : kind_(Kind::Text), text_(text) {}
    TraceValue(const char* text) : TraceValue(std::string_view(text)) {}
    TraceValue(const std::string& text) : TraceValue(std::string_view(text)) {}
    TraceValue(bool b) : kind_(Kind::Bool), signed_(b) {}
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) TraceValue(I n) {
        if constexpr (std::is_signed_v<I>) {
            kind_ = Kind::Signed;
            signed_ = n;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = n;
        }
    }
    TraceValue(double d) : kind_(Kind::Number), number_(d) {}

    Kind kind() const { return kind_; }
    std::string_view text() const { return text_; }  // Text only
    nlohmann::json json() const;

  private:
    Kind kind_ = Kind::Null;
    std::string_view text_;
    int64_t signed_ = 0;  // also a Bool's 0 or 1
    uint64_t unsigned_ = 0;
    double number_ = 0;
};

struct TraceField {
    std::string_view key;
    TraceValue value;
};

// One event as it is traced, before anything is made of it.
struct TraceEvent {
    std::string_view kind;
    double t = 0;  // game time, rounded to the millisecond as the line shows it
    int64_t frame = 0;
    std::span<const TraceField> fields;

    const TraceValue* field(std::string_view key) const;
    nlohmann::json line() const;  // the whole line: ev, t, frame and the fields
};

class Trace {
  public:
    using Listener = std::function<void(const nlohmann::json&)>;
    using Reader = std::function<void(const TraceEvent&)>;
    // Which kinds of event a reader reads; nothing is built for it of the others.
    using Interest = std::function<bool(std::string_view kind)>;
    using ListenerId = int;

    // Where the lines go; none by default. Each line is flushed as it is written, so a trace
    // read during play, or after a crash, has every event so far.
    void setStream(std::ostream* out) { out_ = out; }
    // Every event, as its line.
    ListenerId addListener(Listener l);
    // The events of the kinds `wants` accepts (asked at each event), as they are traced.
    ListenerId addListener(Interest wants, Reader r);
    void removeListener(ListenerId id);
    // Whether an event of this kind would reach a stream or a listener: when not, the caller
    // need not gather its fields.
    bool wants(std::string_view kind) const;

    void setClock(int64_t frame, double time) {
        frame_ = frame;
        time_ = time;
    }
    // Adds ev, t and frame to the fields and writes the line.
    void event(std::string_view kind, std::initializer_list<TraceField> fields = {}) {
        if (wants(kind)) write(kind, std::span<const TraceField>(fields.begin(), fields.size()));
    }

  private:
    struct Entry {
        ListenerId id;
        Listener line;  // or
        Reader reader;
        Interest wants;  // empty for a line listener, which takes every kind
    };
    void write(std::string_view kind, std::span<const TraceField> fields);

    std::ostream* out_ = nullptr;
    std::vector<Entry> listeners_;
    ListenerId nextId_ = 1;
    int64_t frame_ = 0;
    double time_ = 0;
};

}  // namespace bw
