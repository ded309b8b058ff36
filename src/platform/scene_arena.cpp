#include "platform/scene_arena.h"

#include <algorithm>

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

void SceneArena::addBlock(size_t atLeast) {
    // operator new aligns a block for any ordinary type; a larger alignment is padded.
    const size_t size = std::max(nextBlock_, sizeof(Block) + atLeast);
    auto* block = static_cast<Block*>(::operator new(size));
    block->previous = last_;
    last_ = block;
    next_ = reinterpret_cast<std::byte*>(block) + sizeof(Block);
    end_ = reinterpret_cast<std::byte*>(block) + size;
    nextBlock_ = size * 2;
}

}  // namespace bw
