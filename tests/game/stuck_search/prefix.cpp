#include "game/stuck_search/prefix.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/tap_button.h"
#include "game/stuck_search/hand.h"
#include "game/stuck_search/sight.h"
#include "platform/box_collider.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace bw::stuck {

namespace {

std::string seconds(float s) {
    return decimal(s);
}

class Prefix {
  public:
    Prefix(Hand& hand, const Sight& sight, Random& random)
        : hand_(hand),
          sight_(sight),
          random_(random),
          scene_(sight.scene() ? sight.scene()->name() : "") {}

    bool play(int gestures) {
        for (int i = 0; i < gestures && going(); ++i) {
            if (!gesture()) break;
            if (going() && roll(10) < 7 && !line("wait " + seconds(random_.range(0.1f, 1.5f))))
                return ok();
        }
        return ok();
    }

  private:
    // Still in the scene it started in, with the game running.
    bool going() const {
        return !hand_.stopped() && sight_.scene() && sight_.scene()->name() == scene_;
    }
    // A line that did not play is a fault of the search, unless the game stopped or left.
    bool ok() const { return hand_.error().empty(); }
    // Plays a line; false when it failed or the game stopped or left the scene.
    bool line(const std::string& text) { return hand_.play(text) && going(); }

    int roll(int n) { return random_.range(0, n); }

    template <class T>
    const T& pick(const std::vector<T>& v) {
        return v[static_cast<size_t>(roll(static_cast<int>(v.size())))];
    }

    // What a child presses: mostly the live buttons and whatever can be touched, now and then
    // the bare screen.
    Spot target() {
        int r = roll(100);
        if (r < 45) {
            auto buttons = sight_.liveButtons();
            if (!buttons.empty()) return pick(buttons).second;
        }
        if (r < 90) {
            auto things = sight_.touchable();
            if (!things.empty()) return pick(things);
        }
        return sight_.spotAt(sight_.anywhere(random_));
    }

    // The same thing again, wherever it is now; the spot itself when it cannot be reached.
    Spot again(const Spot& s) {
        if (GameObject* o = s.object.get(); o && o->activeInHierarchy())
            if (auto* box = o->get<BoxCollider>())
                if (auto again = sight_.spotOn(*box, &random_)) return *again;
        return sight_.inView(s.world) ? sight_.spotAt(s.world)
                                      : sight_.spotAt(sight_.anywhere(random_));
    }

    bool pointer() {
        int r = roll(100);
        const char* want = r < 60 ? "mouse" : r < 92 ? "touch" : r < 96 ? "finger 1" : "finger 2";
        return hand_.selected() == want || line(want);
    }

    // Each gesture returns false when the prefix cannot go on (the hand says why, if anything
    // went wrong); it leaves every pointer up.
    bool gesture() {
        int r = roll(100);
        if (r < 22) return tap();
        if (r < 50) return slideOffAndBack();
        if (r < 60) return hold();
        if (r < 75) return fastDrag();
        if (r < 85) return fingers(2);
        if (r < 92) return fingers(3);
        return back();
    }

    bool tap() { return pointer() && line("tap " + target().text); }

    bool hold() {
        return pointer() &&
               line("hold " + target().text + " " + seconds(random_.range(0.8f, 4.0f)));
    }

    bool back() { return line(roll(2) ? "back" : "back " + seconds(random_.range(0.05f, 0.6f))); }

    // A press on a button that slides off it, comes back and is released over it, and a second
    // tap soon after: a child's unsure press.
    bool slideOffAndBack() {
        auto buttons = sight_.liveButtons();
        Spot on = buttons.empty() ? target() : pick(buttons).second;
        if (!pointer() || !line("down " + on.text)) return ok();
        GameObject* o = on.object.get();
        auto* box = o ? o->get<BoxCollider>() : nullptr;
        Vec3 off = sight_.anywhere(random_);
        for (int i = 0; i < 20 && box && sight_.over(off, *box); ++i)
            off = sight_.anywhere(random_);
        if (!line("move " + point(off) +
                  (roll(3) ? " in " + seconds(random_.range(0.02f, 0.3f)) : "")))
            return ok();
        if (!line("wait " + seconds(random_.range(0.05f, 0.6f)))) return ok();
        Spot back = again(on);
        if (!line("move " + point(back.world) +
                  (roll(3) ? " in " + seconds(random_.range(0.02f, 0.3f)) : "")))
            return ok();
        if (roll(2) && !line("wait " + seconds(random_.range(0.02f, 0.5f)))) return ok();
        if (!line("up")) return ok();
        static const std::vector<int> gaps = {0, 0, 0, 1, 1, 2, 2, 3, 4, 6, 10, 20, 40};
        if (roll(10) < 8) {
            if (!hand_.frames(pick(gaps)) || !going()) return ok();
            return line("tap " + again(on).text);
        }
        return true;
    }

    // A quick swipe from something to anywhere, straight or in a few jerks.
    bool fastDrag() {
        Spot from;
        auto tools = sight_.tools();
        if (!tools.empty() && roll(2)) {
            from = pick(tools).second;
        } else {
            from = target();
        }
        if (!pointer() || !line("down " + from.text)) return ok();
        int jerks = roll(3) ? 1 : 2 + roll(3);
        for (int i = 0; i < jerks; ++i) {
            Vec3 to = roll(3) ? sight_.anywhere(random_, 10) : again(target()).world;
            if (!line("move " + point(to) + " in " + seconds(random_.range(0.03f, 0.3f))))
                return ok();
        }
        if (roll(2) && !hand_.frames(1 + roll(20))) return ok();
        return line("up");
    }

    // Two or three fingers down at once, sometimes on the same button, held, one of them perhaps
    // swiping, lifted in any order.
    bool fingers(int count) {
        std::vector<int> ids = {0, 1, 2, 3};
        std::vector<int> down;
        Spot first = target();
        for (int i = 0; i < count; ++i) {
            int id = ids[static_cast<size_t>(roll(static_cast<int>(ids.size())))];
            ids.erase(std::find(ids.begin(), ids.end(), id));
            Spot at = i > 0 && roll(10) < 3 ? again(first) : target();
            if (!hand_.fingerDown(id, at.world)) return false;
            down.push_back(id);
            if (!going() || !hand_.frames(roll(4)) || !going()) return release(down);
        }
        if (!hand_.play("wait " + seconds(random_.range(0.05f, 1.5f)))) return release(down);
        if (roll(10) < 4) {
            int jerks = 1 + roll(4);
            for (int i = 0; i < jerks && going(); ++i)
                if (!hand_.fingerMove(down.front(), sight_.anywhere(random_, 10))) return false;
        }
        while (!down.empty()) {
            size_t k = static_cast<size_t>(roll(static_cast<int>(down.size())));
            if (!hand_.fingerUp(down[k])) return false;
            down.erase(down.begin() + static_cast<long>(k));
            if (!down.empty() && !hand_.frames(roll(4))) return release(down);
        }
        return true;
    }

    // The game left the scene with fingers still down: lift them, so the script ends clean.
    bool release(std::vector<int>& down) {
        for (int id : down)
            if (!hand_.fingerUp(id) && hand_.error().empty()) break;
        down.clear();
        return ok();
    }

    Hand& hand_;
    const Sight& sight_;
    Random& random_;
    std::string scene_;
};

}  // namespace

bool playPrefix(Hand& hand, const Sight& sight, Random& random, int gestures) {
    return Prefix(hand, sight, random).play(gestures);
}

}  // namespace bw::stuck
