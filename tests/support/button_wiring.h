#pragma once
// How a scene's tap buttons reach its controller, checked the same way for every scene: one
// operation each, called on release and never on the press, sent to the controller's object.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/tap_button.h"
#include "platform/game_object.h"
#include "platform/scene.h"

namespace bw::test {

struct Wiring {
    std::string button;
    std::string op;                  // called when a press is released over the button
    std::optional<int> number = {};  // the number it sends along, where the check asks for it
    // The stage sets this button's look itself, so the button's own press changes no sprite.
    bool stageSetsLook = false;
};

inline void expectWiring(Scene& scene, const std::string& target,
                         const std::vector<Wiring>& buttons) {
    GameObject* controller = scene.findAny(target);
    EXPECT_NE(controller, nullptr) << "no object '" << target << "' in " << scene.name();
    for (const Wiring& w : buttons) {
        GameObject* o = scene.findAny(w.button);
        TapButton* b = o ? o->get<TapButton>() : nullptr;
        if (!b) {
            ADD_FAILURE() << "'" << w.button << "' has no tap button";
            continue;
        }
        EXPECT_EQ(b->targetObject.get(), controller) << w.button;
        EXPECT_EQ(b->TouchUp, w.op) << w.button;
        EXPECT_EQ(b->TouchDown, "") << w.button << ": one press, one call";
        if (w.number) {
            EXPECT_EQ(b->ObjectNumber, *w.number) << w.button;
        }
        if (w.stageSetsLook) {
            EXPECT_EQ(b->buttonDownSprite + b->buttonUpSprite + b->buttonPressedSprite, "")
                << w.button;
        }
    }
}

}  // namespace bw::test
