/*
 * Finds component types, settings and operations by name, and turns JSON values into the C++
 * values of settings. The setters that TypeBuilder makes call the readers below; a reader writes
 * its out parameter and returns an empty string, or returns an error text. Callers put the key or
 * index in front of that text, so the final message leads to the bad value. fillCamera and
 * checkOperation need finished objects, so the setters hand them to the SettingContext as
 * callbacks instead of calling them at once.
 */
#include "platform/type_info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/camera.h"
#include "platform/game_object.h"

namespace bw {

// The first match wins. inherit() appends the base's fields to the same list, so of two equal
// names the one described earlier is found. The pointer leads into the vector and holds only while
// that is not changed.
const Field* TypeInfo::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const Operation* TypeInfo::operation(std::string_view n) const {
    for (auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
    // Made on the first call: components register from static initializers in other source files,
    // whose order is not fixed, so a plain global might not exist yet.
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(const TypeInfo* info) {
    // Only the pointer is kept, so the info must outlive the registry's use of it; the register
    // macro passes a function's static. A second type of the same name replaces the first.
    types_[info->name] = info;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : types_) out.push_back(t);
    // The map is hashed and has no useful order; sorting by name makes the list the same each
    // time.
    std::sort(out.begin(), out.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return out;
}

std::string_view argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "no argument";
        case ArgKind::Int:
            return "an int";
        case ArgKind::Object:
            return "a scene object";
    }
    return "?";
}

namespace {
// Refuses sprite and sound names with an error but drops object references and late checks
// silently: such a setting succeeds and the member keeps its old value.
class NoReferences : public SettingContext {
  public:
    std::string checkSprite(const std::string&) override { return "names no sprites here"; }
    std::string checkSound(const std::string&) override { return "names no sounds here"; }
    void referObject(std::string_view, std::function<std::string(GameObject*)>) override {}
    void checkWhenBuilt(std::function<std::string()>) override {}
};
}  // namespace

std::string applySettings(void* component, const TypeInfo& type, const Json& values) {
    if (!values.is_object()) return "expected an object";
    NoReferences ctx;
    for (auto& [key, value] : values.items()) {
        const Field* f = type.field(key);
        if (!f) return key + ": unknown setting of " + type.name;
        // The first error ends the loop, and settings applied before it stay applied. The setter
        // casts the bare pointer to the described class, so component and type must belong
        // together.
        if (auto e = f->set(component, value, ctx); !e.empty()) return key + ": " + e;
    }
    return {};
}

namespace settings {

namespace {
std::string typeName(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "a list";
    return "an object";
}
std::string expected(const char* what, const Json& v) {
    return std::string("expected ") + what + ", got " + typeName(v);
}
std::string floats(float* out, size_t n, const Json& v, const char* what) {
    if (!v.is_array() || v.size() != n) return expected(what, v);
    // Entries before a bad one are already written when this fails, so callers pass a local array
    // and copy it only on success.
    for (size_t i = 0; i < n; ++i) {
        if (!v[i].is_number()) return expected(what, v);
        if (!toFloat(v[i], out[i])) return "a number is out of range";
    }
    return {};
}
}  // namespace

bool toFloat(const Json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused too. A
    // double such as 1e39 is beyond the float range, and casting it would be undefined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

std::string read(int& out, const Json& v) {
    // Goes by how the number is stored: 3 passes, while 3.0 is a floating-point value and is
    // refused.
    if (!v.is_number_integer()) return expected("a whole number", v);
    // Whole numbers from 2^63 up are kept unsigned and would wrap read as signed.
    bool fits = v.is_number_unsigned()
                    ? v.get<uint64_t>() <= INT32_MAX
                    : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX;
    if (!fits) return "the number is out of range";
    out = static_cast<int>(v.get<int64_t>());
    return {};
}

std::string read(float& out, const Json& v) {
    if (!v.is_number()) return expected("a number", v);
    if (!toFloat(v, out)) return "the number is out of range";
    return {};
}

std::string read(bool& out, const Json& v) {
    if (!v.is_boolean()) return expected("true or false", v);
    out = v.get<bool>();
    return {};
}

std::string read(std::string& out, const Json& v) {
    if (!v.is_string()) return expected("a string", v);
    out = v.get_ref<const std::string&>();
    return {};
}

std::string readView(std::string_view& out, const Json& v) {
    if (!v.is_string()) return expected("a string", v);
    // No copy is made: the view is good only while the JSON value lives unchanged.
    out = v.get_ref<const std::string&>();
    return {};
}

std::string read(Vec2& out, const Json& v) {
    float f[2];
    if (auto e = floats(f, 2, v, "two numbers [x, y]"); !e.empty()) return e;
    out = {f[0], f[1]};
    return {};
}

std::string read(Vec3& out, const Json& v) {
    float f[3];
    if (auto e = floats(f, 3, v, "three numbers [x, y, z]"); !e.empty()) return e;
    out = {f[0], f[1], f[2]};
    return {};
}

std::string read(Color& out, const Json& v) {
    float f[4];
    if (auto e = floats(f, 4, v, "four numbers [r, g, b, a]"); !e.empty()) return e;
    out = {f[0], f[1], f[2], f[3]};
    return {};
}

std::string readStrings(std::vector<std::string>& out, const Json& v) {
    if (!v.is_array()) return expected("a list of names", v);
    // The new list replaces the old one. On a bad entry the ones before it remain: [\"a\", 5]
    // leaves \"a\" in the list and reports entry [1].
    out.clear();
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_string()) return "[" + std::to_string(i) + "]: " + expected("a name", v[i]);
        out.push_back(v[i].get<std::string>());
    }
    return {};
}

std::string readEnum(int& out, const Json& v,
                     const std::vector<std::pair<std::string, int>>& names) {
    if (v.is_string()) {
        const std::string& given = v.get_ref<const std::string&>();
        // The match is exact, case included. On failure out is not touched, and the error lists
        // the accepted names.
        for (auto& [n, value] : names)
            if (n == given) {
                out = value;
                return {};
            }
    }
    std::string list;
    for (auto& [n, value] : names) list += (list.empty() ? "" : ", ") + n;
    if (!v.is_string()) return expected(("one of " + list).c_str(), v);
    return "'" + v.get<std::string>() + "' is not one of " + list;
}

std::string readRecordFloat(float& out, const Json& record, const std::string& key) {
    auto it = record.find(key);
    // A missing key is no error and leaves the member as it was, so a record may give just some of
    // its numbers.
    if (it == record.end()) return {};
    if (auto e = read(out, *it); !e.empty()) return key + ": " + e;
    return {};
}

std::string unknownKeys(const Json& record, const std::function<bool(std::string_view)>& known) {
    // The record setter calls this before it reads any number, so a value that is no object is
    // refused here.
    if (!record.is_object()) return expected("an object", record);
    for (auto& [k, v] : record.items()) {
        (void)v;
        if (!known(k)) return k + ": unknown setting";
    }
    return {};
}

std::string fillCamera(Ref<Camera>& out, GameObject* object) {
    Camera* c = object ? object->get<Camera>() : nullptr;
    // A null object gets the same error with '?' for its name, and out is left alone.
    if (!c) return "'" + (object ? object->name() : std::string("?")) + "' has no Camera";
    out = Ref<Camera>(c);
    return {};
}

std::string checkOperation(const ObjectRef& target, const std::string& op) {
    const GameObject* o = target.get();
    if (!o) return {};
    for (const auto& c : o->components())
        if (c->typeInfo().operation(op)) return {};
    return "no component of '" + o->name() + "' has an operation '" + op + "'";
}

}  // namespace settings
}  // namespace bw
