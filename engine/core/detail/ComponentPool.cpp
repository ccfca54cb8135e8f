#include "engine/core/detail/ComponentPool.h"

#include <algorithm>

namespace Eng::detail {

BlockPool::BlockPool(size_t blockSize) : _blockSize(std::max(blockSize, sizeof(FreeBlock))) {}

void* BlockPool::Allocate() {
    std::lock_guard lock(_mutex);
    if (!_free) {
        // Chunks grow, so a few large ones hold a big scene and a small scene wastes little.
        const size_t blocks = _nextChunkBlocks;
        _nextChunkBlocks = std::min<size_t>(_nextChunkBlocks * 2, 4096);
        auto chunk = std::make_unique<std::byte[]>(blocks * _blockSize);
        // Threaded back to front, so blocks are handed out in address order.
        for (size_t i = blocks; i-- > 0;) {
            auto* block = reinterpret_cast<FreeBlock*>(chunk.get() + i * _blockSize);
            block->next = _free;
            _free = block;
        }
        _chunks.push_back(std::move(chunk));
    }
    FreeBlock* block = _free;
    _free = block->next;
    return block;
}

void BlockPool::Free(void* block) {
    if (!block) return;
    std::lock_guard lock(_mutex);
    auto* b = static_cast<FreeBlock*>(block);
    b->next = _free;
    _free = b;
}

} // namespace Eng::detail
