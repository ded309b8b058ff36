#pragma once
// Generation-checked handles: a handle to an object or component that is gone reads as empty.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/assert.h"

namespace bw {

class GameObject;
class Component;

// Slot table shared by every scene of the process. A slot's generation changes when its
// occupant goes away, so an old handle never reaches the next occupant.
template <class T>
class SlotTable {
    struct Slot;

  public:
    struct Id {
        uint32_t index = 0;
        uint32_t generation = 0;  // 0 is never a live generation
        friend bool operator==(Id, Id) = default;
    };

    // The slots as they stand, for many look-ups in a row: good until the next add().
    class View {
      public:
        // A slot's generation is never 0, so an empty handle matches none.
        T* get(Id id) const {
            if (id.index >= size_) return nullptr;
            const Slot& s = slots_[id.index];
            return s.generation == id.generation ? s.item : nullptr;
        }

      private:
        friend class SlotTable;
        View(const Slot* slots, size_t size) : slots_(slots), size_(size) {}
        const Slot* slots_;
        size_t size_;
    };
    View view() const { return {slots_.data(), slots_.size()}; }

    Id add(T* item) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        Slot& s = slots_[index];
        s.item = item;
        return {index, s.generation};
    }
    // The occupant is going away: handles read empty from now on, memory may still be in use.
    void retire(Id id) {
        if (Slot* s = slot(id)) s->item = nullptr;
    }
    // The occupant's memory is gone: the slot can be reused.
    void release(Id id) {
        if (Slot* s = slot(id)) {
            s->item = nullptr;
            if (++s->generation == 0) s->generation = 1;
            free_.push_back(id.index);
        }
    }
    T* get(Id id) const { return view().get(id); }

  private:
    struct Slot {
        T* item = nullptr;  // null once its occupant is retired
        uint32_t generation = 1;
    };
    Slot* slot(Id id) {
        if (id.generation == 0 || id.index >= slots_.size()) return nullptr;
        Slot& s = slots_[id.index];
        return s.generation == id.generation ? &s : nullptr;
    }
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

SlotTable<GameObject>& objectTable();
SlotTable<Component>& componentTable();

// Handle to a scene object.
class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(SlotTable<GameObject>::Id id) : id_(id) {}
    ObjectRef(const GameObject* object);  // NOLINT: a pointer converts to its handle
    GameObject* get() const { return objectTable().get(id_); }
    GameObject* operator->() const {
        GameObject* o = get();
        BW_ASSERT(o, "an object reached through a handle is gone (test the handle first)");
        return o;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool isNull() const { return id_.generation == 0; }
    SlotTable<GameObject>::Id id() const { return id_; }
    friend bool operator==(ObjectRef a, ObjectRef b) { return a.id_ == b.id_; }

  private:
    SlotTable<GameObject>::Id id_{};
};

// Handle to a component of type T (or any component with T = Component).
template <class T = Component>
class Ref {
  public:
    Ref() = default;
    Ref(T* c);  // NOLINT: a pointer converts to its handle
    T* get() const { return static_cast<T*>(componentTable().get(id_)); }
    T* operator->() const {
        T* c = get();
        BW_ASSERT(c, "a component reached through a handle is gone (test the handle first)");
        return c;
    }
    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    SlotTable<Component>::Id id() const { return id_; }

  private:
    SlotTable<Component>::Id id_{};
};

}  // namespace bw
