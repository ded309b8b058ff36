#include "platform/scene_loader.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace bw {

namespace {

using Json = nlohmann::json;

class Loader : public SettingContext {
public:
    Loader(Scene& scene, std::string_view file) : scene_(scene), file_(file) {}

    std::string checkSprite(const std::string& name) override {
        if (scene_.engine().sprites().idOf(name) >= 0) return {};
        return "sprite '" + name + "' is not in the catalogue";
    }
    std::string checkSound(const std::string& name) override {
        if (scene_.engine().sounds().has(name)) return {};
        return "sound clip '" + name + "' is not in the sound bank";
    }
    void referObject(const std::string& name, std::function<std::string(GameObject*)> fill) override {
        refs_.push_back({name, path_, std::move(fill)});
    }

    std::string fail(const std::string& path, const std::string& what) const {
        return std::string(file_) + ": " + path + ": " + what;
    }

    std::string objects(const Json& list, const std::string& path, GameObject* parent) {
        if (!list.is_array()) return fail(path, "expected a list of objects");
        for (size_t i = 0; i < list.size(); ++i)
            if (auto e = object(list[i], path + "[" + std::to_string(i) + "]", parent); !e.empty()) return e;
        return {};
    }

    std::string vec(const Json& v, const std::string& path, Vec3& out, float defaultZ, bool allowNumber) {
        if (allowNumber && v.is_number()) {
            out = {0, 0, v.get<float>()};
            return {};
        }
        if (!v.is_array() || (v.size() != 2 && v.size() != 3))
            return fail(path, "expected [x, y] or [x, y, z]");
        float f[3] = {0, 0, defaultZ};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return fail(path, "expected numbers");
            f[i] = v[i].get<float>();
            if (!std::isfinite(f[i])) return fail(path, "expected finite numbers");
        }
        out = {f[0], f[1], f[2]};
        return {};
    }

    std::string object(const Json& j, const std::string& path, GameObject* parent) {
        if (!j.is_object()) return fail(path, "expected an object");
        if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
            return fail(path, "needs a \"name\"");
        std::string name = j["name"].get<std::string>();
        std::string here = path + " (" + name + ")";
        GameObject* o = scene_.create(name, parent);
        names_[name].push_back(o);
        for (auto& [key, v] : j.items()) {
            std::string at = here + "." + key;
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) return fail(at, "expected a string");
                o->setTag(v.get<std::string>());
            } else if (key == "active") {
                if (!v.is_boolean()) return fail(at, "expected true or false");
                o->setActive(v.get<bool>());
            } else if (key == "position") {
                Vec3 p;
                if (auto e = vec(v, at, p, 0, false); !e.empty()) return e;
                o->setLocalPosition(p);
            } else if (key == "rotation") {
                Vec3 r;
                if (auto e = vec(v, at, r, 0, true); !e.empty()) return e;
                o->setLocalEuler(r);
            } else if (key == "scale") {
                Vec3 sc;
                if (auto e = vec(v, at, sc, 1, false); !e.empty()) return e;
                o->setLocalScale(sc);
            } else if (key == "components") {
                if (!v.is_array()) return fail(at, "expected a list of components");
                for (size_t i = 0; i < v.size(); ++i)
                    if (auto e = component(*o, v[i], at + "[" + std::to_string(i) + "]"); !e.empty()) return e;
            } else if (key == "children") {
                if (auto e = objects(v, at, o); !e.empty()) return e;
            } else {
                return fail(at, "unknown key (expected name, tag, active, position, rotation, scale, "
                                "components, children)");
            }
        }
        return {};
    }

    std::string component(GameObject& o, const Json& j, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
            return fail(path, "a component needs a \"type\"");
        std::string type = j["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(type);
        std::string here = path + " (" + type + ")";
        if (!info) return fail(here, "unknown component type '" + type + "'");
        auto c = info->make();
        Component* raw = c.get();
        o.attach(std::move(c), false);
        for (auto& [key, v] : j.items()) {
            if (key == "type") continue;
            std::string at = here + "." + key;
            if (key == "enabled") {
                if (!v.is_boolean()) return fail(at, "expected true or false");
                raw->setEnabled(v.get<bool>());
                continue;
            }
            const Field* f = info->field(key);
            if (!f) return fail(at, "unknown setting of " + type);
            path_ = at;
            if (auto e = f->set(raw, v, *this); !e.empty()) return fail(at, e);
        }
        return {};
    }

    std::string resolve() {
        for (auto& r : refs_) {
            auto it = names_.find(r.name);
            if (it == names_.end()) return fail(r.path, "no object named '" + r.name + "' in this file");
            if (it->second.size() > 1)
                return fail(r.path, "'" + r.name + "' names " + std::to_string(it->second.size()) +
                                        " objects; a reference needs a unique name");
            if (auto e = r.fill(it->second.front()); !e.empty()) return fail(r.path, e);
        }
        return {};
    }

private:
    struct Reference {
        std::string name;
        std::string path;
        std::function<std::string(GameObject*)> fill;
    };
    Scene& scene_;
    std::string_view file_;
    std::string path_;
    std::vector<Reference> refs_;
    std::map<std::string, std::vector<GameObject*>> names_;
};

}  // namespace

std::string buildScene(Scene& scene, const nlohmann::json& file, std::string_view fileName) {
    Loader loader(scene, fileName);
    if (!file.is_object()) return std::string(fileName) + ": expected {\"objects\": [...]}";
    for (auto& [key, v] : file.items()) {
        (void)v;
        if (key != "objects" && key != "comment")
            return loader.fail(key, "unknown key (expected objects)");
    }
    if (!file.contains("objects")) return std::string(fileName) + ": expected {\"objects\": [...]}";
    if (auto e = loader.objects(file["objects"], "objects", nullptr); !e.empty()) return e;
    return loader.resolve();
}

}  // namespace bw
