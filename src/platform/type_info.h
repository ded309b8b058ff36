#pragma once
// What the engine knows of a component class: its name, how to make one, the settings a scene
// file may give it and the operations that may be invoked on it by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/math.h"
#include "platform/operation.h"
#include "platform/scene_arena.h"

namespace bw {

class Camera;
template <class T>
class Ref;

// Looks up what a setting refers to while a scene file is read.
class SettingContext {
  public:
    virtual ~SettingContext() = default;
    // Error text, or empty when the name is fine.
    virtual std::string checkSprite(const std::string& name) = 0;
    virtual std::string checkSound(const std::string& name) = 0;
    // The reference is filled once every object of the file exists. The name is a view into the
    // file being read, which outlives the filling.
    virtual void referObject(std::string_view name,
                             std::function<std::string(GameObject*)> fill) = 0;
    // Runs once every reference is filled and every object of the file has its components:
    // for checks that need the object another setting names. Returns an error text, or empty.
    virtual void checkWhenBuilt(std::function<std::string()> check) = 0;
};

using Json = nlohmann::json;

struct Field {
    std::string name;
    // Writes the value into the object at `target`; returns an error text, or empty.
    std::function<std::string(void* target, const Json& value, SettingContext& ctx)> set;
};

// Fields of a plain record (a setting made of named numbers, such as a rectangle).
template <class R>
struct RecordFields {
    std::vector<std::pair<std::string, float R::*>> floats;
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    // The same in memory the caller owns (a scene's arena): the caller runs the destructor and
    // never frees the memory.
    Component* (*makeIn)(SceneArena& arena) = nullptr;
    std::vector<Field> fields;
    std::vector<Operation> operations;

    const Field* field(std::string_view n) const;
    const Operation* operation(std::string_view n) const;
};

namespace settings {
// A JSON number as a float; false when it is no number or too large for a float.
bool toFloat(const Json& v, float& out);
std::string read(int& out, const Json& v);
std::string read(float& out, const Json& v);
std::string read(bool& out, const Json& v);
std::string read(std::string& out, const Json& v);
// The string as a view into the JSON value, for names only looked up.
std::string readView(std::string_view& out, const Json& v);
std::string read(Vec2& out, const Json& v);
std::string read(Vec3& out, const Json& v);
std::string read(Color& out, const Json& v);
std::string readStrings(std::vector<std::string>& out, const Json& v);
std::string readEnum(int& out, const Json& v,
                     const std::vector<std::pair<std::string, int>>& names);
std::string readRecordFloat(float& out, const Json& record, const std::string& key);
// The first key of the record that `known` refuses, as "KEY: unknown setting", or empty.
std::string unknownKeys(const Json& record, const std::function<bool(std::string_view)>& known);
std::string fillCamera(Ref<Camera>& out, GameObject* object);
// Empty when some component of the target has the operation, or when there is no target.
std::string checkOperation(const ObjectRef& target, const std::string& op);
}  // namespace settings

// Collects a class's fields and operations in its describe function.
template <class C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class V>
    void field(std::string name, V C::*member) {
        info_.fields.push_back({std::move(name), [member](void* t, const Json& v, SettingContext&) {
                                    return settings::read(static_cast<C*>(t)->*member, v);
                                }});
    }
    void sprite(std::string name, std::string C::*member) {
        info_.fields.push_back(
            {std::move(name), [member](void* t, const Json& v, SettingContext& ctx) {
                 std::string& out = static_cast<C*>(t)->*member;
                 if (auto e = settings::read(out, v); !e.empty()) return e;
                 return out.empty() ? std::string{} : ctx.checkSprite(out);
             }});
    }
    void spriteList(std::string name, std::vector<std::string> C::*member) {
        info_.fields.push_back(
            {std::move(name), [member](void* t, const Json& v, SettingContext& ctx) {
                 auto& out = static_cast<C*>(t)->*member;
                 if (auto e = settings::readStrings(out, v); !e.empty()) return e;
                 for (size_t i = 0; i < out.size(); ++i)
                     if (auto e = ctx.checkSprite(out[i]); !e.empty())
                         return "[" + std::to_string(i) + "]: " + e;
                 return std::string{};
             }});
    }
    void sound(std::string name, std::string C::*member) {
        info_.fields.push_back(
            {std::move(name), [member](void* t, const Json& v, SettingContext& ctx) {
                 std::string& out = static_cast<C*>(t)->*member;
                 if (auto e = settings::read(out, v); !e.empty()) return e;
                 return out.empty() ? std::string{} : ctx.checkSound(out);
             }});
    }
    void object(std::string name, ObjectRef C::*member) {
        reference(std::move(name), member, [](ObjectRef& out, GameObject* o) {
            out = ObjectRef(o);
            return std::string{};
        });
    }
    void camera(std::string name, Ref<Camera> C::*member) {
        reference(std::move(name), member,
                  [](Ref<Camera>& out, GameObject* o) { return settings::fillCamera(out, o); });
    }
    // A setting that names an operation invoked on the object that `target` refers to. A scene
    // file whose name no component of that object has is refused with the setting's path;
    // names set at run time are checked when invoked.
    void operation(std::string name, std::string C::*member, ObjectRef C::*target) {
        info_.fields.push_back(
            {std::move(name), [member, target](void* t, const Json& v, SettingContext& ctx) {
                 C* self = static_cast<C*>(t);
                 if (auto e = settings::read(self->*member, v); !e.empty()) return e;
                 if ((self->*member).empty()) return std::string{};
                 ctx.checkWhenBuilt([self, member, target] {
                     return settings::checkOperation(self->*target, self->*member);
                 });
                 return std::string{};
             }});
    }
    template <class E>
    void enumeration(std::string name, E C::*member,
                     std::vector<std::pair<std::string, int>> names) {
        info_.fields.push_back(
            {std::move(name), [member, names](void* t, const Json& v, SettingContext&) {
                 int value = 0;
                 if (auto e = settings::readEnum(value, v, names); !e.empty()) return e;
                 static_cast<C*>(t)->*member = static_cast<E>(value);
                 return std::string{};
             }});
    }
    template <class R>
    void record(std::string name, R C::*member, RecordFields<R> fields) {
        info_.fields.push_back(
            {std::move(name), [member, fields](void* t, const Json& v, SettingContext&) {
                 auto known = [&fields](std::string_view key) {
                     for (auto& f : fields.floats)
                         if (f.first == key) return true;
                     return false;
                 };
                 if (auto e = settings::unknownKeys(v, known); !e.empty()) return e;
                 R& out = static_cast<C*>(t)->*member;
                 for (auto& [key, ptr] : fields.floats)
                     if (auto e = settings::readRecordFloat(out.*ptr, v, key); !e.empty()) return e;
                 return std::string{};
             }});
    }
    template <auto Fn>
    void op(std::string name) {
        info_.operations.push_back(makeOperation<Fn>(std::move(name)));
    }
    // Takes over the fields and operations of a base class.
    template <class Base>
    void inherit() {
        TypeBuilder<Base> base(info_);
        Base::describe(base);
    }

  private:
    // A setting that names an object of the scene: filled once the whole scene is built, so it
    // may name an object further down the file.
    template <class M, class Fill>
    void reference(std::string name, M C::*member, Fill fill) {
        info_.fields.push_back(
            {std::move(name), [member, fill](void* t, const Json& v, SettingContext& ctx) {
                 std::string_view n;
                 if (auto e = settings::readView(n, v); !e.empty()) return e;
                 if (n.empty()) return std::string{};
                 C* self = static_cast<C*>(t);
                 ctx.referObject(
                     n, [self, member, fill](GameObject* o) { return fill(self->*member, o); });
                 return std::string{};
             }});
    }

    TypeInfo& info_;
};

// Gives a component the settings of a JSON object, as a scene file would but from outside one,
// so without references to sprites, sounds or objects. Returns "KEY: what", or empty.
std::string applySettings(void* component, const TypeInfo& type, const Json& values);

// Every component class registers itself here, so scene files can name it.
class TypeRegistry {
  public:
    static TypeRegistry& instance();
    void add(const TypeInfo* info);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

  private:
    // Hashed: a scene load looks up every component's type.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> types_;
};

template <class C>
TypeInfo buildTypeInfo(std::string name) {
    TypeInfo info;
    info.name = std::move(name);
    info.make = [] { return std::make_unique<C>(); };
    info.makeIn = [](SceneArena& arena) -> Component* {
        return new (arena.allocate(sizeof(C), alignof(C))) C();
    };
    TypeBuilder<C> b(info);
    C::describe(b);
    return info;
}

}  // namespace bw

// Inside a component class: declares its type information.
#define BW_COMPONENT(Class)                                   \
  public:                                                     \
    static const ::bw::TypeInfo& staticType();                \
    const ::bw::TypeInfo& type() const override {             \
        return staticType();                                  \
    }                                                         \
    static void describe(::bw::TypeBuilder<Class>& t);        \
    std::unique_ptr<::bw::Component> clone() const override { \
        return ::bw::cloneComponent<Class>(*this);            \
    }                                                         \
                                                              \
  private:

// In the component's source: defines its type information and registers it.
#define BW_REGISTER_COMPONENT(Class, Name)                                   \
    const ::bw::TypeInfo& Class::staticType() {                              \
        static const ::bw::TypeInfo info = ::bw::buildTypeInfo<Class>(Name); \
        return info;                                                         \
    }                                                                        \
    namespace {                                                              \
    const bool registered_##Class = [] {                                     \
        ::bw::TypeRegistry::instance().add(&Class::staticType());            \
        return true;                                                         \
    }();                                                                     \
    }
