/*
 * Turns a component's member function into a named record that can be called without knowing its
 * class. makeOperation reads the class and the argument kind from the function's type through
 * MemberFn, then stores a captureless lambda that casts the component back and unpacks the Arg.
 */
#pragma once
// Operations that buttons, tween callbacks and other components invoke by name.
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/handle.h"

namespace bw {

enum class ArgKind { None, Int, Object };

std::string_view argKindName(ArgKind kind);

// The single argument an invocation carries.
struct Arg {
    ArgKind kind = ArgKind::None;
    int number = 0;
    ObjectRef object;

    static Arg none() { return {}; }
    static Arg of(int n) { return {ArgKind::Int, n, {}}; }
    static Arg of(ObjectRef o) { return {ArgKind::Object, 0, o}; }
    friend bool operator==(const Arg& a, const Arg& b) {
        return a.kind == b.kind && a.number == b.number && a.object == b.object;
    }
};

struct Operation {
    std::string name;
    ArgKind kind = ArgKind::None;
    // Null until makeOperation fills it. A plain function pointer is enough because the member
    // function is a template argument, not captured state.
    void (*call)(Component&, const Arg&) = nullptr;
};

namespace detail {
// Declared without a body, so a member function of any other signature fails to compile in
// makeOperation.
template <class F>
struct MemberFn;
template <class C>
struct MemberFn<void (C::*)()> {
    using Class = C;
    static constexpr ArgKind kind = ArgKind::None;
};
template <class C>
struct MemberFn<void (C::*)(int)> {
    using Class = C;
    static constexpr ArgKind kind = ArgKind::Int;
};
template <class C>
struct MemberFn<void (C::*)(GameObject*)> {
    using Class = C;
    static constexpr ArgKind kind = ArgKind::Object;
};
}  // namespace detail

// Builds an operation from a member function: void(), void(int) or void(GameObject*).
template <auto Fn>
Operation makeOperation(std::string name) {
    using Traits = detail::MemberFn<decltype(Fn)>;
    using C = typename Traits::Class;
    Operation op;
    op.name = std::move(name);
    op.kind = Traits::kind;
    op.call = [](Component& c, const Arg& arg) {
        // The cast is unchecked: the component passed in must be a C. The kind of arg is not
        // looked at either, so an Int operation called with Arg::none() receives 0.
        auto& self = static_cast<C&>(c);
        if constexpr (Traits::kind == ArgKind::None) {
            (void)arg;
            (self.*Fn)();
        } else if constexpr (Traits::kind == ArgKind::Int) {
            (self.*Fn)(arg.number);
        } else {
            (self.*Fn)(arg.object.get());
        }
    };
    return op;
}

}  // namespace bw
