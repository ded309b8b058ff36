#include "platform/sprite_view.h"

#include "platform/engine.h"
#include "platform/game_object.h"

namespace bw {

BW_REGISTER_COMPONENT(SpriteView, "SpriteView")

namespace {
uint64_t gNextOrder = 0;
}

void SpriteView::describe(TypeBuilder<SpriteView>& t) {
    t.sprite("sprite", &SpriteView::sprite);
    t.field("color", &SpriteView::color);
    t.field("sortingOrder", &SpriteView::sortingOrder);
    t.field("size", &SpriteView::ownSize);
}

void SpriteView::awake() {
    order_ = ++gNextOrder;
}

Vec2 SpriteView::size() const {
    if (hasOwnSize()) return ownSize;
    if (const SpriteInfo* s = engine().sprites().find(sprite)) return s->size;
    return {1, 1};
}

Vec2 SpriteView::pivot() const {
    if (const SpriteInfo* s = engine().sprites().find(sprite)) return s->pivot;
    return {0.5f, 0.5f};
}

void SpriteView::setSprite(const std::string& name) {
    if (!name.empty() && engine().sprites().idOf(name) < 0)
        engine().log().error("sprite '" + name + "' is not in the catalogue (on " +
                             object().name() + ")");
    sprite = name;
}

int SpriteView::spriteIdByName(const std::string& name) const {
    int id = engine().sprites().idOf(name);
    if (id < 0) engine().log().error("sprite '" + name + "' is not in the catalogue");
    return id;
}

void SpriteView::setSpriteId(int id) {
    if (const SpriteInfo* s = engine().sprites().get(id)) sprite = s->name;
}

int SpriteView::spriteId() const {
    return engine().sprites().idOf(sprite);
}

}  // namespace bw
