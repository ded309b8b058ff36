#include "game/stuck_search/completer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "core/drag_handle.h"
#include "core/tap_button.h"
#include "game/stuck_search/hand.h"
#include "game/stuck_search/sight.h"
#include "platform/box_collider.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace bw::stuck {

namespace {

// A region of the motorcycle that a tool works while its position is strictly inside.
struct Region {
    float xMin, xMax, yMin, yMax;
    Vec3 middle() const { return {(xMin + xMax) / 2, (yMin + yMax) / 2, 0}; }
};

// Where each stage wants its tools. A tool is named whole or by the prefix of a numbered family.
// With a hint, the hint numbered k that shows while the tool is held means the target numbered k
// (or the k-th region); without one, the target or the one region is always meant.
struct Aim {
    const char* scene;
    const char* tool;
    const char* hint = nullptr;
    const char* target = nullptr;
    std::vector<Region> regions = {};
    // The tool box: kept under the falling items of one tag, away from those of another.
    const char* under = nullptr;
    const char* avoid = nullptr;
};

const std::vector<Aim>& aims() {
    static const std::vector<Aim> table = {
        {"Sceene-1", "LighterDrag", "HandPointing", "Fire"},
        {"Sceene-4", "hammer", "HandPoint", "Coldshpe"},
        {"Sceene-7", "tool-box", nullptr, nullptr, {}, "toolsCollect", "FruitsCollect"},
        {"Sceene-3", "EngineOrignal", "EngineShadow", "EngineShadow"},
        {"Sceene-3", "SrewDriver", "HandPointing", "Screw"},
        {"Sceene-6", "part", "p_", "p_"},
        {"Sceene-10", "SprayerWire", nullptr, nullptr, {{-3.75f, -0.16f, -6.37f, -4.53f}}},
        {"Sceene-10", "bottel", nullptr, "Sponge"},
        {"Sceene-10", "Sponge", nullptr, nullptr, {{-2.3f, 1.27f, -1.53f, 0.08f}}},
        {"Sceene-10", "Towel", nullptr, nullptr, {{-1.84f, 1.51f, -1.39f, -0.31f}}},
        // Tank, back rim, front rim.
        {"Seeen-9",
         "SprayerWire",
         "HandPointing",
         nullptr,
         {{-5.69f, -3.65f, -4.04f, -2.91f},
          {-7.61f, -6.56f, -5.04f, -3.99f},
          {-2.46f, -1.33f, -5.29f, -4.18f}}},
    };
    return table;
}

// Operations that lead to the next scene, and those a child has no use for here (they quit the
// game, open the store or start the factory over).
const std::set<std::string>& leaving() {
    static const std::set<std::string> ops = {"NextSceene", "NextLevel", "home", "reply",
                                              "PlayBtn"};
    return ops;
}
const std::set<std::string>& useless() {
    static const std::set<std::string> ops = {"yes", "Rateus", "RateUs", "Reply"};
    return ops;
}

std::string operation(const TapButton& b) {
    return b.TouchUp.empty() ? b.TouchDown : b.TouchUp;
}

// The number that follows `prefix` in `name`, or -1.
int numberAfter(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    return std::stoi(name.substr(prefix.size()));
}

// Where the tool's position must go: a target's place, or the middle of a region.
struct Goal {
    Vec3 at;
    bool region = false;
};

class Completer {
  public:
    Completer(Hand& hand, const Sight& sight, Random& random, std::string scene,
              std::vector<std::string> next)
        : hand_(hand),
          sight_(sight),
          random_(random),
          next_(std::move(next)),
          engine_(sight.scene()->engine()),
          scene_(std::move(scene)) {}

    Outcome play(double budget, double idleLimit) {
        const double start = now();
        deadline_ = start + budget;
        double busy = start;
        if (hand_.stopped() || !hand_.error().empty() || left()) return ended();
        if (hand_.down() && !hand_.play("up")) return ended();
        if (hand_.selected() != "mouse" && !hand_.play("mouse")) return ended();
        hand_.comment("the completer plays on");
        while (true) {
            if (hand_.stopped() || !hand_.error().empty() || left()) return ended();
            if (engine_.pendingScene()) {
                if (!hand_.frames(1)) return ended();
                continue;
            }
            if (now() - start > budget) return stuck("not done after " + decimal(budget) + " s");
            if (now() - busy > idleLimit)
                return stuck("nothing to do for " + decimal(idleLimit) + " s");
            if (act()) {
                busy = now();
            } else if (!hand_.frames(12)) {
                return ended();
            }
        }
    }

  private:
    double now() const { return engine_.time(); }
    bool left() const { return sight_.scene() && sight_.scene()->name() != scene_; }

    Outcome ended() const {
        using E = Outcome::End;
        std::string in = sight_.scene() ? sight_.scene()->name() : "";
        if (!hand_.error().empty()) return {E::SearchFault, in, hand_.error()};
        if (left()) {
            bool next = std::find(next_.begin(), next_.end(), in) != next_.end();
            return {next ? E::Next : E::Elsewhere, in, ""};
        }
        if (hand_.stopped()) return {E::Quit, in, ""};
        return {E::Stuck, in, "the hand stopped"};
    }

    Outcome stuck(const std::string& why) const {
        return {Outcome::End::Stuck, scene_, why + "; " + seen()};
    }

    // What a child would see, for the message of a stuck stage.
    std::string seen() const {
        std::ostringstream s;
        s << "live buttons in view:";
        for (auto& [b, spot] : sight_.liveButtons())
            s << " " << b->object().name() << " (" << operation(*b) << ")";
        s << "; tools:";
        for (auto& [h, spot] : sight_.tools()) s << " " << h->object().name();
        s << "; hints:";
        for (GameObject* h : sight_.hints()) s << " " << h->name();
        s << "; enabled buttons out of reach:";
        for (GameObject* o : sight_.scene()->ordered())
            if (auto* b = o->get<TapButton>(); b && b->enabled() && o->activeInHierarchy()) {
                auto* box = o->get<BoxCollider>();
                if (!box || !sight_.spotOn(*box))
                    s << " " << o->name() << " at "
                      << point(box ? box->worldCenter() : o->position());
            }
        if (Camera* cam = sight_.camera()) s << "; camera at " << point(cam->object().position());
        return s.str();
    }

    bool act() {
        std::vector<std::pair<TapButton*, Spot>> leave, others;
        for (auto& entry : sight_.liveButtons()) {
            std::string op = operation(*entry.first);
            if (leaving().count(op))
                leave.push_back(entry);
            else if (!useless().count(op))
                others.push_back(entry);
        }
        if (!leave.empty()) return tap(pick(leave));

        for (auto& [handle, spot] : sight_.tools()) {
            auto skip = skipUntil_.find(handle->object().name());
            if (skip != skipUntil_.end() && now() < skip->second) continue;
            if (sight_.cameraMoving()) return false;
            return take(*handle, spot);
        }
        // A pan is under way: what it brings into view comes next.
        if (sight_.cameraMoving()) return false;

        // The button a hint points at, then any other that has not been tried just now.
        std::pair<TapButton*, Spot>* hinted = nullptr;
        float nearest = 3.0f;
        for (auto& entry : others)
            for (GameObject* h : sight_.hints()) {
                Vec3 at = h->position();
                float d = distance({at.x, at.y, 0}, entry.second.world);
                if (d < nearest && now() - lastTap(entry.first) > 1.0) {
                    nearest = d;
                    hinted = &entry;
                }
            }
        if (hinted) return tap(*hinted);
        std::vector<std::pair<TapButton*, Spot>> fresh;
        for (auto& entry : others)
            if (now() - lastTap(entry.first) > 4.0) fresh.push_back(entry);
        if (!fresh.empty()) return tap(pick(fresh));
        return false;
    }

    template <class T>
    T& pick(std::vector<T>& v) {
        return v[static_cast<size_t>(random_.range(0, static_cast<int>(v.size())))];
    }

    double lastTap(TapButton* b) const {
        auto it = tapped_.find(b->object().name());
        return it == tapped_.end() ? -1e9 : it->second;
    }

    // A tap, then a moment for the button to answer (it usually switches itself off).
    bool tap(std::pair<TapButton*, Spot>& entry) {
        TapButton* b = entry.first;
        std::string name = b->object().name();
        tapped_[name] = now();
        if (!hand_.play("tap " + entry.second.text)) return true;
        for (int i = 0; i < 6 && !left(); ++i) {
            GameObject* o = sight_.find(name);
            auto* again = o ? o->get<TapButton>() : nullptr;
            if (!again || !again->enabled()) break;
            if (!hand_.frames(5)) break;
        }
        return true;
    }

    const Aim* aimFor(const GameObject& tool) const {
        for (const Aim& a : aims())
            if (scene_ == a.scene &&
                (tool.name() == a.tool || numberAfter(tool.name(), a.tool) >= 0))
                return &a;
        return nullptr;
    }

    // The goal that the hints (or the table alone) give now; none when no hint says.
    std::optional<Goal> goalOf(const Aim& aim, const GameObject& tool) const {
        int k = -1;
        if (aim.hint) {
            int own = numberAfter(tool.name(), aim.tool);
            if (own >= 0 && sight_.shown(aim.hint + std::to_string(own))) k = own;
            for (int i = 0; k < 0 && i <= 20; ++i)
                if (sight_.shown(aim.hint + std::to_string(i)) &&
                    (!aim.target || sight_.find(aim.target + std::to_string(i))))
                    k = i;
            if (k < 0) return std::nullopt;
        }
        if (!aim.regions.empty()) {
            size_t i = aim.hint ? static_cast<size_t>(k) : 0;
            if (i >= aim.regions.size()) return std::nullopt;
            return Goal{aim.regions[i].middle(), true};
        }
        GameObject* target = sight_.find(aim.hint ? aim.target + std::to_string(k) : aim.target);
        if (!target) return std::nullopt;
        return Goal{target->position(), false};
    }

    // Whether the pointer is down on the tool and the tool still has its handle.
    bool holding(ObjectRef tool) const {
        GameObject* t = tool.get();
        return t && !left() && hand_.down() && engine_.pointer().pressed() == tool &&
               t->get<DragHandle>();
    }

    // A point of the tool to take hold of, such that the pointer stays in view when the tool
    // is at its goal.
    std::optional<Spot> gripFor(GameObject& tool, const Goal& goal) const {
        auto* box = tool.get<BoxCollider>();
        if (!box) return std::nullopt;
        Vec3 toGoal = goal.at - tool.position();
        std::optional<Spot> best;
        float bestGap = 1e9f;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                Spot s =
                    sight_.spotAt(tool, sight_.pointOf(*box, 0.1f + 0.1f * i, 0.1f + 0.1f * j));
                Vec3 end = s.world + toGoal;
                float gap = std::fabs(0.5f - 0.1f * i) + std::fabs(0.5f - 0.1f * j);
                if (gap < bestGap && sight_.inView(s.world) && sight_.inView(end, 6) &&
                    sight_.reaches(s.world, *box)) {
                    best = s;
                    bestGap = gap;
                }
            }
        return best;
    }

    void skip(const std::string& tool, double seconds) { skipUntil_[tool] = now() + seconds; }

    bool release() { return !hand_.down() || hand_.play("up"); }

    bool take(DragHandle& handle, const Spot& spot) {
        const ObjectRef tool = handle.object().ref();
        const std::string name = handle.object().name();
        const Aim* aim = aimFor(handle.object());
        if (!aim) {
            skip(name, 30);  // a tool this table does not know: nothing to do with it
            return false;
        }
        if (aim->under) return follow(tool, spot, *aim);

        std::optional<Goal> goal = goalOf(*aim, *tool.get());
        Spot grip = spot;
        if (goal)
            if (auto g = gripFor(*tool.get(), *goal)) grip = *g;
        if (!hand_.play("down " + grip.text)) return true;
        if (!holding(tool)) {
            skip(name, 2);
            release();
            return true;
        }
        for (int leg = 0; leg < 4 && holding(tool); ++leg) {
            goal = goalOf(*aim, *tool.get());
            if (!goal) break;
            Vec3 offset = tool.get()->get<DragHandle>()->offset;
            Vec3 to = rounded(goal->at - Vec3{offset.x, offset.y, 0});
            if (!sight_.inView(to)) {
                // Taken at a point that cannot bring it there: let go and take it elsewhere.
                if (!release() || !hand_.frames(2) || !tool.get() || left()) return true;
                auto again = gripFor(*tool.get(), *goal);
                if (!again || !tool.get()->get<DragHandle>()) {
                    skip(name, 5);
                    return true;
                }
                if (!hand_.play("down " + again->text)) return true;
                continue;
            }
            if (!hand_.play("move " + point(to) + " in 0.5") || !hand_.frames(2)) return true;
            if (goal->region) {
                for (int i = 0; i < 40 && holding(tool); ++i)
                    if (!hand_.frames(15)) return true;
            } else {
                // Near enough is usually enough; else a little search around the target.
                static constexpr float kNudge[][2] = {
                    {0.05f, 0}, {-0.05f, 0}, {0, 0.05f}, {0, -0.05f}, {0, 0}};
                for (auto& d : kNudge) {
                    if (!holding(tool)) break;
                    std::optional<Goal> still = goalOf(*aim, *tool.get());
                    if (!still || distance(still->at, goal->at) > 1e-3f)
                        break;  // on to the next target
                    if (!hand_.play("move " + point(to + Vec3{d[0], d[1], 0}) + " in 0.1"))
                        return true;
                }
            }
        }
        release();
        hand_.frames(6);
        return true;
    }

    bool follow(ObjectRef tool, const Spot& spot, const Aim& aim) {
        const std::string name = tool.get()->name();
        if (!hand_.play("down " + spot.text)) return true;
        if (!holding(tool) || scriptName(name).empty()) {
            skip(name, 1);
            release();
            return true;
        }
        std::string line =
            "follow " + scriptName(name) + " under " + aim.under + " avoid " + aim.avoid + " for 2";
        while (holding(tool) && now() < deadline_)
            if (!hand_.play(line)) return true;
        release();
        return true;
    }

    Hand& hand_;
    const Sight& sight_;
    Random& random_;
    std::vector<std::string> next_;
    Engine& engine_;
    std::string scene_;
    double deadline_ = 0;
    std::map<std::string, double> tapped_;     // when each button was tapped last
    std::map<std::string, double> skipUntil_;  // tools left alone for a while
};

}  // namespace

Outcome complete(Hand& hand, const Sight& sight, Random& random, const std::string& scene,
                 const std::vector<std::string>& next, double budget, double idleLimit) {
    if (!sight.scene()) return {Outcome::End::SearchFault, "", "no scene"};
    return Completer(hand, sight, random, scene, next).play(budget, idleLimit);
}

}  // namespace bw::stuck
