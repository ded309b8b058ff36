#include "platform/scene_loader.h"

#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"

namespace bw {

namespace {

using Json = nlohmann::json;

// The game's scenes nest a few levels; the loader and every walk of the hierarchy recurse.
constexpr int kMaxObjectDepth = 32;

// One step of where in the file a value sits: ".key", "[index]", " (label)" (an object's name
// or a component's type). Views into the file being read.
struct Step {
    std::string_view key;  // ".key", or the first word
    long index = -1;
    std::string_view label;

    void appendTo(std::string& out) const {
        if (!key.empty()) {
            if (!out.empty()) out += '.';
            out += key;
        }
        if (index >= 0) out += "[" + std::to_string(index) + "]";
        if (!label.empty()) out += " (" + std::string(label) + ")";
    }
};

// The path of a value, built into text only when a message needs it: a file of hundreds of
// objects is read without making a path string for every key.
struct Path {
    const Path* parent = nullptr;
    Step step;

    int depth() const { return parent ? parent->depth() + 1 : 1; }
    void appendTo(std::string& out) const {
        if (parent) parent->appendTo(out);
        step.appendTo(out);
    }
    std::string str() const {
        std::string out;
        appendTo(out);
        return out;
    }
    Path at(std::string_view k) const { return {this, {k, -1, {}}}; }
    Path item(size_t i) const { return {this, {{}, static_cast<long>(i), {}}}; }
};

// A path copied out of the loader's walk: steps_[begin, end).
struct KeptPath {
    size_t begin = 0;
    size_t end = 0;
};

class Loader : public SettingContext {
  public:
    // With `record`, keeps the types and settings met; with `replay`, takes them from there and
    // checks nothing again.
    Loader(Scene& scene, std::string_view file, BuildPlan* record, const BuildPlan* replay)
        : scene_(scene), file_(file), record_(record), replay_(replay) {
        if (!replay_) return;
        objects_.reserve(replay_->objects);
        refs_.reserve(replay_->references);
        scene_.reserveObjects(replay_->objects);
    }
    void keepCounts() {
        record_->objects = objects_.size();
        record_->references = refs_.size();
    }

    std::string checkSprite(const std::string& name) override {
        if (replay_ || scene_.engine().sprites().idOf(name) >= 0) return {};
        return "sprite '" + name + "' is not in the catalogue";
    }
    std::string checkSound(const std::string& name) override {
        if (replay_ || scene_.engine().sounds().has(name)) return {};
        return "sound clip '" + name + "' is not in the sound bank";
    }
    void referObject(std::string_view name, std::function<std::string(GameObject*)> fill) override {
        // A replayed file filled its references before, so no message needs their paths.
        refs_.push_back({name, replay_ ? KeptPath{} : keepPath(), std::move(fill)});
    }
    void checkWhenBuilt(std::function<std::string()> check) override {
        if (replay_) return;
        checks_.push_back({keepPath(), std::move(check)});
    }

    std::string fail(const std::string& path, const std::string& what) const {
        return std::string(file_) + ": " + path + ": " + what;
    }
    std::string fail(const Path& path, const std::string& what) const {
        return fail(path.str(), what);
    }
    std::string fail(const KeptPath& path, const std::string& what) const {
        std::string text;
        for (size_t i = path.begin; i < path.end; ++i) steps_[i].appendTo(text);
        return fail(text, what);
    }

    std::string objects(const Json& list, const Path& path, GameObject* parent, int depth) {
        if (!list.is_array()) return fail(path, "expected a list of objects");
        for (size_t i = 0; i < list.size(); ++i) {
            Path item = path.item(i);
            if (auto e = object(list[i], item, parent, depth); !e.empty()) return e;
        }
        return {};
    }

    std::string vec(const Json& v, const Path& path, Vec3& out, float defaultZ, bool allowNumber) {
        float f[3] = {0, 0, defaultZ};
        if (allowNumber && v.is_number()) {
            if (!settings::toFloat(v, f[2])) return fail(path, "a number is out of range");
            out = {0, 0, f[2]};
            return {};
        }
        if (!v.is_array() || (v.size() != 2 && v.size() != 3))
            return fail(path, "expected [x, y] or [x, y, z]");
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return fail(path, "expected numbers");
            if (!settings::toFloat(v[i], f[i])) return fail(path, "a number is out of range");
        }
        out = {f[0], f[1], f[2]};
        return {};
    }

    // A position, rotation or scale.
    std::string transform(const Json& v, const Path& path, Vec3& out, float defaultZ,
                          bool allowNumber) {
        if (replay_) {
            out = replay_->transforms[transforms_++];
            return {};
        }
        std::string e = vec(v, path, out, defaultZ, allowNumber);
        if (record_ && e.empty()) record_->transforms.push_back(out);
        return e;
    }

    std::string object(const Json& j, Path& here, GameObject* parent, int depth) {
        if (!j.is_object()) return fail(here, "expected an object");
        if (depth > kMaxObjectDepth)
            return fail(
                here, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        auto nameIt = j.find(std::string_view("name"));
        if (nameIt == j.end() || !nameIt->is_string() ||
            nameIt->get_ref<const std::string&>().empty())
            return fail(here, "needs a \"name\"");
        const std::string& name = nameIt->get_ref<const std::string&>();
        here.step.label = name;
        GameObject* o = scene_.create(name, parent);
        objects_.push_back(o);
        for (auto it = j.begin(); it != j.end(); ++it) {
            // Compared as views: the length rejects most keys before a byte is read.
            const std::string_view key = it.key();
            const Json& v = it.value();
            if (key == "name") continue;
            Path at = here.at(key);
            if (key == "tag") {
                if (!v.is_string()) return fail(at, "expected a string");
                o->setTag(v.get<std::string>());
            } else if (key == "active") {
                if (!v.is_boolean()) return fail(at, "expected true or false");
                o->setActive(v.get<bool>());
            } else if (key == "position") {
                Vec3 p;
                if (auto e = transform(v, at, p, 0, false); !e.empty()) return e;
                o->setLocalPosition(p);
            } else if (key == "rotation") {
                Vec3 r;
                if (auto e = transform(v, at, r, 0, true); !e.empty()) return e;
                o->setLocalEuler(r);
            } else if (key == "scale") {
                Vec3 sc;
                if (auto e = transform(v, at, sc, 1, false); !e.empty()) return e;
                o->setLocalScale(sc);
            } else if (key == "components") {
                if (!v.is_array()) return fail(at, "expected a list of components");
                o->reserveComponents(v.size());
                for (size_t i = 0; i < v.size(); ++i) {
                    Path item = at.item(i);
                    if (auto e = component(*o, v[i], item); !e.empty()) return e;
                }
            } else if (key == "children") {
                if (v.is_array()) o->reserveChildren(v.size());
                if (auto e = objects(v, at, o, depth + 1); !e.empty()) return e;
            } else {
                return fail(at,
                            "unknown key (expected name, tag, active, position, rotation, scale, "
                            "components, children)");
            }
        }
        return {};
    }

    std::string component(GameObject& o, const Json& j, Path& here) {
        auto typeIt = j.is_object() ? j.find(std::string_view("type")) : j.end();
        if (!j.is_object() || typeIt == j.end() || !typeIt->is_string())
            return fail(here, "a component needs a \"type\"");
        const std::string& type = typeIt->get_ref<const std::string&>();
        here.step.label = type;
        const TypeInfo* info =
            replay_ ? replay_->types[types_++] : TypeRegistry::instance().find(type);
        if (!info) return fail(here, "unknown component type '" + type + "'");
        BW_ASSERT(info->name == type, "a build plan replayed on another file");
        if (record_) record_->types.push_back(info);
        Component* raw = o.addByType(*info, false);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string_view key = it.key();
            const Json& v = it.value();
            if (key == "type") continue;
            Path at = here.at(key);
            if (key == "enabled") {
                if (!v.is_boolean()) return fail(at, "expected true or false");
                raw->setEnabled(v.get<bool>());
                continue;
            }
            const Field* f = replay_ ? replay_->fields[fields_++] : info->field(key);
            if (!f) return fail(at, "unknown setting of " + type);
            BW_ASSERT(f->name == key, "a build plan replayed on another file");
            if (record_) record_->fields.push_back(f);
            path_ = &at;
            std::string e = f->set(raw, v, *this);
            path_ = nullptr;
            if (!e.empty()) return fail(at, e);
        }
        return {};
    }

    std::string resolve() {
        for (auto& r : refs_) {
            // A reference takes the first object of its name in file order and refuses a shared
            // name. A scan: files name a few dozen objects, and most names differ in length.
            GameObject* first = nullptr;
            size_t count = 0;
            for (GameObject* o : objects_)
                if (o->name().size() == r.name.size() && o->name() == r.name) {
                    if (!first) first = o;
                    ++count;
                    if (replay_) break;  // the name was found unique before
                }
            if (!first)
                return fail(r.path, "no object named '" + std::string(r.name) + "' in this file");
            if (count > 1)
                return fail(r.path, "'" + std::string(r.name) + "' names " + std::to_string(count) +
                                        " objects; a reference needs a unique name");
            if (auto e = r.fill(first); !e.empty()) return fail(r.path, e);
        }
        for (auto& c : checks_)
            if (auto e = c.check(); !e.empty()) return fail(c.path, e);
        return {};
    }

  private:
    struct Reference {
        std::string_view name;
        KeptPath path;
        std::function<std::string(GameObject*)> fill;
    };
    struct Check {
        KeptPath path;
        std::function<std::string()> check;
    };
    // Copies the steps of the setting being read, for a message after the file is read.
    KeptPath keepPath() {
        KeptPath kept{steps_.size(), steps_.size()};
        if (!path_) return kept;
        kept.end += static_cast<size_t>(path_->depth());
        steps_.resize(kept.end);
        size_t i = kept.end;
        for (const Path* p = path_; p; p = p->parent) steps_[--i] = p->step;
        return kept;
    }
    Scene& scene_;
    std::string_view file_;
    BuildPlan* record_;
    const BuildPlan* replay_;
    size_t types_ = 0;  // the next of the replayed plan's types and fields
    size_t fields_ = 0;
    size_t transforms_ = 0;
    const Path* path_ = nullptr;  // the setting being read, for references
    std::vector<Reference> refs_;
    std::vector<Check> checks_;
    std::vector<Step> steps_;           // the kept paths of references and checks
    std::vector<GameObject*> objects_;  // in file order
};

}  // namespace

namespace {

std::string build(Scene& scene, const nlohmann::json& file, std::string_view fileName,
                  BuildPlan* record, const BuildPlan* replay) {
    Loader loader(scene, fileName, record, replay);
    if (!file.is_object()) return std::string(fileName) + ": expected {\"objects\": [...]}";
    for (auto& [key, v] : file.items()) {
        (void)v;
        if (key != "objects" && key != "comment")
            return loader.fail(key, "unknown key (expected objects)");
    }
    if (!file.contains("objects")) return std::string(fileName) + ": expected {\"objects\": [...]}";
    Path root{nullptr, {"objects", -1, {}}};
    if (auto e = loader.objects(file["objects"], root, nullptr, 1); !e.empty()) return e;
    if (record) loader.keepCounts();
    return loader.resolve();
}

}  // namespace

std::string buildScene(Scene& scene, const nlohmann::json& file, std::string_view fileName,
                       BuildPlan* plan) {
    BuildPlan made;
    std::string e = build(scene, file, fileName, plan ? &made : nullptr, nullptr);
    if (plan && e.empty()) *plan = std::move(made);
    return e;
}

std::string buildChecked(Scene& scene, const nlohmann::json& file, std::string_view fileName,
                         const BuildPlan& plan) {
    return build(scene, file, fileName, nullptr, &plan);
}

}  // namespace bw
