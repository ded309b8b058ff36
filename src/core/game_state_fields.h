#pragma once
// Reads and writes the game state and the class-wide counters by name, for the runner's
// --state option and its `state` conditions.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

struct StateField {
    std::function<std::string()> get;
    std::function<bool(const std::string&)> set;  // false when the text does not fit the field
};

// "HammerCount" for a game state field, "S1MoltenMetal.CountFire" for a class-wide counter.
std::optional<StateField> stateField(std::string_view name);
// Every field's name, in name order.
std::vector<std::string> stateFieldNames();
// Classes register their class-wide counters here.
void registerStateField(std::string name, StateField field);

// Helpers for int and bool counters, reached through a function so nothing is made before use.
StateField intField(std::function<int&()> value);
StateField boolField(std::function<bool&()> value);

}  // namespace bw
