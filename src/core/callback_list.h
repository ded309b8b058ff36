#pragma once
// A list of callbacks with add and remove, raised in the order they were added.
#include <functional>
#include <utility>
#include <vector>

namespace bw {

template <class... Args>
class CallbackList {
  public:
    using Callback = std::function<void(Args...)>;
    // Returns a number that removes the callback again.
    int add(Callback c) {
        items_.push_back({++next_, std::move(c)});
        return next_;
    }
    void remove(int id) {
        std::erase_if(items_, [id](const auto& i) { return i.first == id; });
    }
    bool empty() const { return items_.empty(); }
    void raise(Args... args) const {
        auto copy = items_;
        for (auto& [id, c] : copy) c(args...);
    }

  private:
    std::vector<std::pair<int, Callback>> items_;
    int next_ = 0;
};

}  // namespace bw
