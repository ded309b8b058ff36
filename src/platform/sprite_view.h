#pragma once
// Draws a sprite of the catalogue with a colour, a size and the sprite's pivot.
#include <string>

#include "platform/component.h"
#include "platform/math.h"

namespace bw {

class SpriteView final : public Component {
    BW_COMPONENT(SpriteView)
  public:
    std::string sprite;  // catalogue name; empty draws nothing
    Color color{1, 1, 1, 1};
    int sortingOrder = 0;

    // The size in world units: the catalogue's unless the view sets its own, which a change of
    // sprite keeps.
    Vec2 size() const;
    void setSize(Vec2 s) { ownSize = s; }
    bool hasOwnSize() const { return ownSize.x > 0 || ownSize.y > 0; }
    Vec2 ownSize{0, 0};  // 0 x 0: the catalogue's size

    void setSprite(const std::string& name);
    // The toolkit's view of the same thing: a sprite's id is its index in the catalogue.
    int spriteIdByName(const std::string& name) const;
    void setSpriteId(int id);
    int spriteId() const;
    Vec2 pivot() const;
    uint64_t creationOrder() const { return order_; }

    void awake() override;

  private:
    uint64_t order_ = 0;
};

}  // namespace bw
