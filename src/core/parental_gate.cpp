#include "core/parental_gate.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite_view.h"

namespace bw {

BW_REGISTER_COMPONENT(ParentalGate, "ParentalGate")

namespace {

// The gate draws from a stream of its own, so that a question asked never moves the game's
// other random draws (the falling items, the blinking hints).
constexpr const char* kStream = "parental gate";

// The question's row in the panel's units: the glyphs (the signs with room around them), a gap,
// then the two answer boxes.
constexpr float kDigitAdvance = 0.54f;
constexpr float kSignAdvance = 0.72f;
constexpr float kAnswerGap = 0.16f;
constexpr float kBoxAdvance = 0.84f;
constexpr int kGlyphs = 6;  // "19+19=" is the longest

void setLocalX(GameObject& o, float x) {
    Vec3 p = o.localPosition();
    p.x = x;
    o.setLocalPosition(p);
}

}  // namespace

void ParentalGate::describe(TypeBuilder<ParentalGate>& t) {
    t.object("Panel", &ParentalGate::Panel);
    t.spriteList("digits", &ParentalGate::digits);
    t.sprite("plus", &ParentalGate::plus);
    t.sprite("equals", &ParentalGate::equals);
    t.op<&ParentalGate::Digit>("Digit");
    t.op<&ParentalGate::Zero>("Zero");
    t.op<&ParentalGate::Close>("Close");
}

void ParentalGate::openLink(Engine& engine, const std::string& guards, const std::string& url) {
    if (!engine.build().parentalGate) {
        engine.app().openUrl(url);
        return;
    }
    ParentalGate* gate = engine.scene() ? in(*engine.scene()) : nullptr;
    if (!gate) {
        // A child alone with the game must not be let out because a scene lacks its gate.
        engine.log().error(guards + ": no parental gate in scene '" +
                           (engine.scene() ? engine.scene()->name() : std::string()) +
                           "', so the link stays shut");
        return;
    }
    gate->ask(guards, url);
}

ParentalGate* ParentalGate::in(const Scene& scene) {
    for (GameObject* o : scene.ordered())
        if (auto* gate = o->get<ParentalGate>(); gate && gate->isActiveAndEnabled()) return gate;
    return nullptr;
}

bool ParentalGate::holdsBack(const Scene& scene) {
    const ParentalGate* gate = in(scene);
    return gate && (gate->open_ || gate->backHeldOver_);
}

Random& ParentalGate::numbers() {
    return engine().stream(kStream);
}

GameObject* ParentalGate::part(const std::string& name) const {
    return object().scene().find(name);
}

void ParentalGate::ask(const std::string& guards, const std::string& url) {
    if (open_) return;  // one question at a time
    GameObject* panel = Panel.get();
    if (!panel) {
        engine().log().error(guards + ": the parental gate has no panel, so the link stays shut");
        return;
    }
    Random& r = numbers();
    a_ = r.range(kLowest, kHighest + 1);
    b_ = r.range(kLowest, kHighest + 1);
    typed_.clear();
    guards_ = guards;
    url_ = url;
    open_ = true;
    // A Back hold that began before the question must end before Back answers it.
    backHeldOver_ = engine().input().backHeld();
    // Over whatever the camera shows now: the showcase has panned by the time it asks.
    if (Camera* camera = object().scene().mainCamera()) {
        Vec3 at = camera->object().position();
        panel->setPosition({at.x, at.y, panel->position().z});
    }
    panel->setActive(true);
    layOutQuestion();
    for (int i = 0; i < 2; ++i)
        if (GameObject* t = part("GateTyped" + std::to_string(i)))
            if (auto* view = t->get<SpriteView>()) view->setEnabled(false);
    engine().trace().event("gate",
                           {{"action", "shown"}, {"guards", guards_}, {"a", a_}, {"b", b_}});
}

void ParentalGate::layOutQuestion() {
    struct Glyph {
        std::string sprite;
        float advance;
    };
    std::vector<Glyph> glyphs;
    auto number = [&](int n) {
        if (n >= 10) glyphs.push_back({digitSprite(n / 10), kDigitAdvance});
        glyphs.push_back({digitSprite(n % 10), kDigitAdvance});
    };
    number(a_);
    glyphs.push_back({plus, kSignAdvance});
    number(b_);
    glyphs.push_back({equals, kSignAdvance});

    float width = kAnswerGap + 2 * kBoxAdvance;
    for (const Glyph& g : glyphs) width += g.advance;
    float x = -width / 2;
    for (int i = 0; i < kGlyphs; ++i) {
        GameObject* object = part("GateQuestion" + std::to_string(i));
        auto* view = object ? object->get<SpriteView>() : nullptr;
        if (!view) continue;
        const bool used = static_cast<size_t>(i) < glyphs.size();
        const Glyph* g = used ? &glyphs[static_cast<size_t>(i)] : nullptr;
        view->setEnabled(g && !g->sprite.empty());
        if (!g) continue;
        if (!g->sprite.empty()) view->setSprite(g->sprite);
        setLocalX(*object, x + g->advance / 2);
        x += g->advance;
    }
    x += kAnswerGap;
    for (int i = 0; i < 2; ++i, x += kBoxAdvance)
        if (GameObject* box = part("GateAnswer" + std::to_string(i)))
            setLocalX(*box, x + kBoxAdvance / 2);
}

std::string ParentalGate::digitSprite(int digit) const {
    if (digit < 0 || static_cast<size_t>(digit) >= digits.size()) {
        engine().log().error("ParentalGate: digits has no sprite for " + std::to_string(digit));
        return {};
    }
    return digits[static_cast<size_t>(digit)];
}

void ParentalGate::Digit(int ab) {
    if (ab < 1 || ab > 9) {
        engine().log().error("ParentalGate: Digit takes 1 to 9 (the 0 key calls Zero), not " +
                             std::to_string(ab));
        return;
    }
    type(ab);
}

void ParentalGate::Zero() {
    type(0);
}

void ParentalGate::type(int digit) {
    // A key whose release outlived the panel answers nothing.
    if (!open_ || typed_.size() >= 2) return;
    typed_ += static_cast<char>('0' + digit);
    if (GameObject* t = part("GateTyped" + std::to_string(typed_.size() - 1)))
        if (auto* view = t->get<SpriteView>()) {
            std::string sprite = digitSprite(digit);
            if (!sprite.empty()) view->setSprite(sprite);
            view->setEnabled(true);
        }
    if (typed_.size() < 2) return;
    const bool right = std::stoi(typed_) == a_ + b_;
    engine().trace().event(
        "gate", {{"action", right ? "passed" : "failed"}, {"guards", guards_}, {"typed", typed_}});
    const std::string url = url_;
    shut();
    if (right) engine().app().openUrl(url);
}

void ParentalGate::Close() {
    if (!open_) return;
    engine().trace().event("gate", {{"action", "closed"}, {"guards", guards_}, {"by", "close"}});
    shut();
}

void ParentalGate::update() {
    // Back is read as held, as the menu reads it: one hold closes the panel once, and the same
    // hold does not go on to the menu's exit dialog (see holdsBack).
    if (!engine().input().backHeld()) {
        backHeldOver_ = false;
        return;
    }
    if (!open_ || backHeldOver_) return;
    backHeldOver_ = true;
    engine().trace().event("gate", {{"action", "closed"}, {"guards", guards_}, {"by", "back"}});
    shut();
}

void ParentalGate::shut() {
    open_ = false;
    url_.clear();
    if (GameObject* panel = Panel.get()) panel->setActive(false);
}

}  // namespace bw
