#pragma once
// Memory for what a scene file builds: handed out by bumping a pointer, never given back one
// piece at a time, freed whole with the scene.
#include <cstddef>
#include <cstdint>
#include <new>

namespace bw {

class SceneArena {
  public:
    // The first block's size: what the same file's build took before, and an eighth more for what
    // the scene's awake and enable hooks make, so a build takes one block.
    explicit SceneArena(size_t firstBlock = 0);
    ~SceneArena();
    SceneArena(const SceneArena&) = delete;
    SceneArena& operator=(const SceneArena&) = delete;

    void* allocate(size_t bytes, size_t align) {
        size_t pad = padding(next_, align);
        if (!next_ || pad + bytes > static_cast<size_t>(end_ - next_)) {
            addBlock(bytes + align);
            pad = padding(next_, align);
        }
        void* out = next_ + pad;
        next_ += pad + bytes;
        used_ += pad + bytes;
        return out;
    }
    // Bytes handed out, with their alignment padding.
    size_t used() const { return used_; }

  private:
    static size_t padding(const std::byte* at, size_t align) {
        return (align - reinterpret_cast<uintptr_t>(at) % align) % align;
    }
    void addBlock(size_t atLeast);

    // Each block starts with the address of the one made before it.
    struct Block {
        Block* previous;
    };
    Block* last_ = nullptr;
    std::byte* next_ = nullptr;
    std::byte* end_ = nullptr;
    size_t nextBlock_;
    size_t used_ = 0;
};

// A container's memory in a scene's arena, or on the heap without one.
template <class T>
class ArenaAllocator {
  public:
    using value_type = T;
    explicit ArenaAllocator(SceneArena* arena = nullptr) : arena_(arena) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena_(other.arena()) {}  // NOLINT

    T* allocate(size_t n) {
        if (arena_) return static_cast<T*>(arena_->allocate(n * sizeof(T), alignof(T)));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t) {
        if (!arena_) ::operator delete(p);
    }
    SceneArena* arena() const { return arena_; }
    // A copy of a list is its copier's, on the heap: it may outlive the scene.
    ArenaAllocator select_on_container_copy_construction() const { return ArenaAllocator(); }
    friend bool operator==(const ArenaAllocator& a, const ArenaAllocator& b) {
        return a.arena_ == b.arena_;
    }

  private:
    SceneArena* arena_;
};

}  // namespace bw
