#include "platform/scene_arena.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace bw {

namespace {
constexpr size_t kMinBlock = 4096;
}

SceneArena::SceneArena(size_t firstBlock)
    : nextBlock_(std::max(sizeof(Block) + firstBlock + firstBlock / 8, kMinBlock)) {}

SceneArena::~SceneArena() {
    while (last_) {
        Block* previous = last_->previous;
        ::operator delete(last_);
        last_ = previous;
    }
}

void* SceneArena::do_allocate(size_t bytes, size_t align) {
    auto padding = [align](const std::byte* at) {
        return (align - reinterpret_cast<uintptr_t>(at) % align) % align;
    };
    if (!next_ || padding(next_) + bytes > static_cast<size_t>(end_ - next_)) {
        // operator new aligns a block for any ordinary type; a larger alignment is padded.
        size_t size = std::max(nextBlock_, sizeof(Block) + bytes + align);
        auto* block = static_cast<Block*>(::operator new(size));
        block->previous = last_;
        last_ = block;
        next_ = reinterpret_cast<std::byte*>(block) + sizeof(Block);
        end_ = reinterpret_cast<std::byte*>(block) + size;
        nextBlock_ = size * 2;
    }
    const size_t pad = padding(next_);
    void* out = next_ + pad;
    next_ += pad + bytes;
    used_ += pad + bytes;
    return out;
}

}  // namespace bw
