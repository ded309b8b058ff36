/*
 * Keeps a name-to-accessor map through which game state is read and written as text. Entries hold
 * functions that fetch a reference on each call, so a looked-up field works on the live value, not
 * a snapshot. The GameManager fields are registered during static initialisation, and other
 * classes add theirs through the same function.
 */
#include "core/game_state_fields.h"

#include <charconv>
#include <map>

#include "core/game_manager.h"

namespace bw {

namespace {
std::map<std::string, StateField, std::less<>>& fields() {
    // Built on first call, so a registration from another file's static initialiser finds a
    // working map whatever the initialisation order.
    static std::map<std::string, StateField, std::less<>> f;
    return f;
}

#define BW_STATE_INT(f) \
    registerStateField(#f, intField([]() -> int& { return GameManager::Instance().f; }))
#define BW_STATE_BOOL(f) \
    registerStateField(#f, boolField([]() -> bool& { return GameManager::Instance().f; }))
const bool kGameStateFields = [] {
    BW_STATE_INT(HammerCount);
    BW_STATE_INT(toolsCount);
    BW_STATE_INT(ScrewCount);
    BW_STATE_INT(SetCount);
    BW_STATE_INT(partCount);
    BW_STATE_BOOL(Rect1);
    BW_STATE_BOOL(Rect2);
    BW_STATE_BOOL(Rect3);
    BW_STATE_INT(tankcolor);
    BW_STATE_INT(backRim);
    BW_STATE_INT(FrontRim);
    return true;
}();
#undef BW_STATE_INT
#undef BW_STATE_BOOL
}  // namespace

std::optional<StateField> stateField(std::string_view name) {
    auto it = fields().find(name);
    if (it == fields().end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> stateFieldNames() {
    std::vector<std::string> names;
    for (auto& [name, field] : fields()) names.push_back(name);
    return names;
}

void registerStateField(std::string name, StateField field) {
    // Registering a name again replaces the earlier entry.
    fields()[std::move(name)] = std::move(field);
}

StateField intField(std::function<int&()> value) {
    return {[value] { return std::to_string(value()); },
            [value](const std::string& text) {
                int v = 0;
                auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
                // The whole text must be a number: "12x" stops at the x and is refused, as are
                // empty or overflowing texts, leaving the field unchanged.
                if (ec != std::errc() || p != text.data() + text.size()) return false;
                value() = v;
                return true;
            }};
}

StateField boolField(std::function<bool&()> value) {
    return {[value] { return std::string(value() ? "true" : "false"); },
            [value](const std::string& text) {
                // Exact lower-case words only; "1" or "True" is refused.
                if (text != "true" && text != "false") return false;
                value() = text == "true";
                return true;
            }};
}

}  // namespace bw
