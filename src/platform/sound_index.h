#pragma once
// The names of the clips of the sound bank, so scenes can be checked against it.
#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace bw {

class SoundIndex {
  public:
    // Reads the clip names of every *.json file of the folder. Returns an error text, or empty.
    std::string load(const std::string& soundsDir);
    void add(std::string name) { names_.insert(std::move(name)); }
    bool has(std::string_view name) const { return names_.find(name) != names_.end(); }
    size_t size() const { return names_.size(); }

  private:
    std::set<std::string, std::less<>>
        names_;  // found by view: a scene load checks every clip it names
};

}  // namespace bw
