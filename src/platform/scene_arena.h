#pragma once
// Memory for what a scene file builds: handed out by bumping a pointer, never given back one
// piece at a time, freed whole with the scene.
#include <cstddef>
#include <memory_resource>

namespace bw {

class SceneArena final : public std::pmr::memory_resource {
  public:
    // The first block's size: what the same file's build took before, and an eighth more for what
    // the scene's awake and enable hooks make, so a build takes one block.
    explicit SceneArena(size_t firstBlock = 0);
    ~SceneArena() override;
    SceneArena(const SceneArena&) = delete;
    SceneArena& operator=(const SceneArena&) = delete;

    // Bytes handed out, with their alignment padding.
    size_t used() const { return used_; }

  private:
    void* do_allocate(size_t bytes, size_t align) override;
    void do_deallocate(void*, size_t, size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }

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

}  // namespace bw
