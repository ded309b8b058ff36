#include "platform/sprite_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/content_file.h"
#include "platform/type_info.h"

namespace bw {

namespace fs = std::filesystem;

bool SpriteCatalogue::add(SpriteInfo info) {
    if (byName_.count(info.name)) return false;
    byName_[info.name] = static_cast<int>(sprites_.size());
    sprites_.push_back(std::move(info));
    return true;
}

int SpriteCatalogue::idOf(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? -1 : it->second;
}

const SpriteInfo* SpriteCatalogue::get(int id) const {
    return id >= 0 && id < static_cast<int>(sprites_.size()) ? &sprites_[id] : nullptr;
}

std::string SpriteCatalogue::load(const std::string& spritesDir) {
    std::error_code ec;
    if (!fs::is_directory(spritesDir, ec)) return spritesDir + ": no sprite folder";
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(spritesDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->path().filename() == "catalogue.json" && it->is_regular_file(ec))
            files.push_back(it->path());
    if (ec) return spritesDir + ": cannot read the sprite folder (" + ec.message() + ")";
    std::sort(files.begin(), files.end());
    for (auto& file : files) {
        nlohmann::json j;
        if (auto e = readContentJson(file, spritesDir, j); !e.empty()) return e;
        std::string where = file.string();
        if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_object())
            return where + ": not a catalogue (expected {\"sprites\": {...}})";
        for (auto& item : j["sprites"].items()) {
            const std::string& name = item.key();
            const auto& s = item.value();
            std::string at = where + ": sprites." + name;
            if (!s.is_object() || !s.contains("file") || !s["file"].is_string())
                return at + ": needs a \"file\"";
            SpriteInfo info;
            info.name = name;
            // Drawings come from the sprite folder only, whatever the catalogue or a link says.
            fs::path rel = s["file"].get<std::string>();
            fs::path full = file.parent_path() / rel;
            if (rel.empty() || rel.is_absolute() || !liesInside(full, spritesDir))
                return at + ".file: must be a path inside the sprite folder, got '" + rel.string() +
                       "'";
            info.file = full.string();
            auto pair = [&](const char* key, Vec2& out) -> std::string {
                if (!s.contains(key)) return {};
                const auto& v = s[key];
                if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                    return at + "." + key + ": expected two numbers";
                if (!settings::toFloat(v[0], out.x) || !settings::toFloat(v[1], out.y))
                    return at + "." + key + ": a number is out of range";
                return {};
            };
            if (auto e = pair("size", info.size); !e.empty()) return e;
            if (auto e = pair("pivot", info.pivot); !e.empty()) return e;
            if (info.size.x <= 0 || info.size.y <= 0) return at + ".size: must be positive";
            if (!fs::is_regular_file(info.file, ec))
                return at + ".file: " + info.file + " does not exist";
            if (!add(std::move(info))) return at + ": the name is used by another catalogue";
        }
    }
    return {};
}

}  // namespace bw
