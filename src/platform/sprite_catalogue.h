#pragma once
// The sprites of the game: each one's SVG file, its size in world units and its pivot.
// A sprite's id is its index here.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace bw {

struct SpriteInfo {
    std::string name;
    std::string file;  // full path of the SVG
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};  // fractions of the size from the left and bottom edges
};

class SpriteCatalogue {
  public:
    // Reads every catalogue.json below the folder. Returns an error text, or empty.
    std::string load(const std::string& spritesDir);
    // Adds one sprite (tests and generated content); false if the name is taken.
    bool add(SpriteInfo info);
    int idOf(std::string_view name) const;  // -1 when the catalogue lacks it
    const SpriteInfo* get(int id) const;
    const SpriteInfo* find(std::string_view name) const { return get(idOf(name)); }
    size_t size() const { return sprites_.size(); }
    const std::vector<SpriteInfo>& all() const { return sprites_; }

  private:
    std::vector<SpriteInfo> sprites_;
    // Looked up by view: a scene load asks for dozens of names and should copy none of them.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> byName_;
};

}  // namespace bw
