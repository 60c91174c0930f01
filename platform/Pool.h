#pragma once

#include <cstddef>
#include <new>

// Built with AddressSanitizer, blocks come from the heap one by one, so a use after free of an
// object, a component or a routine frame is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define TAVRINEL_POOL_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRINEL_POOL_HEAP 1
#endif
#endif

namespace platform::pool {

// Small blocks for what the engine makes and drops by the thousand (scene objects, components,
// their lists, routine frames and states): a freed block goes on a free list of its size class and
// is handed out again, with no search and no locking. Memory is never given back to the system;
// a scene that is built again reuses what the last one freed. One set of lists per thread, so a
// block may be freed on another thread than the one that took it.
inline constexpr std::size_t Granule = 16;
inline constexpr std::size_t Largest = 2048;  // larger blocks come from the heap

struct FreeBlock {
    FreeBlock* next;
};
inline constinit thread_local FreeBlock* freeLists[Largest / Granule + 1] = {};

// Carves a fresh slab into blocks of class `sizeClass` and hands out the first.
void* Refill(std::size_t sizeClass);

inline void* Allocate(std::size_t size) {
#ifndef TAVRINEL_POOL_HEAP
    if (size <= Largest) {
        const std::size_t sizeClass = (size + Granule - 1) / Granule;
        if (FreeBlock* block = freeLists[sizeClass]) {
            freeLists[sizeClass] = block->next;
            return block;
        }
        return Refill(sizeClass);
    }
#endif
    return ::operator new(size);
}

// `size` is the one the block was allocated with.
inline void Free(void* block, [[maybe_unused]] std::size_t size) noexcept {
#ifndef TAVRINEL_POOL_HEAP
    if (size <= Largest) {
        const std::size_t sizeClass = (size + Granule - 1) / Granule;
        auto* freed = static_cast<FreeBlock*>(block);
        freed->next = freeLists[sizeClass];
        freeLists[sizeClass] = freed;
        return;
    }
#endif
    ::operator delete(block);
}

// For the engine's containers of small, short-lived lists.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace platform::pool
