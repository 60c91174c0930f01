#include "platform/Pool.h"

#include <algorithm>

namespace platform::pool {

void* Refill(std::size_t sizeClass) {
    // Slabs of at least 16 KB, and at least eight blocks for the largest classes.
    const std::size_t blockSize = std::max<std::size_t>(sizeClass, 1) * Granule;
    const std::size_t count = std::max<std::size_t>(16384 / blockSize, 8);
    // Never given back: blocks stay valid for as long as anything may free into them.
    auto* slab = static_cast<char*>(::operator new(blockSize * count));
    FreeBlock* rest = nullptr;
    for (std::size_t i = count; i-- > 1;) {
        auto* block = reinterpret_cast<FreeBlock*>(slab + i * blockSize);
        block->next = rest;
        rest = block;
    }
    freeLists[sizeClass] = rest;
    return slab;
}

}  // namespace platform::pool
