// Small allocations for the emscripten builds (the site and the node program): the game makes and
// drops many small objects a frame, and the general allocator that emscripten ships took a quarter
// of a headless run's time under node. Blocks of up to MaxSmall bytes come from pages of one size
// each and go back onto that size's free list; larger ones go to malloc. The builds have no threads.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t Granule = 16;  // every block is aligned to this, as malloc's are
constexpr std::size_t MaxSmall = 512;
constexpr std::size_t Classes = MaxSmall / Granule;
constexpr std::size_t PageBits = 16;
constexpr std::size_t PageSize = std::size_t{1} << PageBits;
constexpr std::size_t PagesAtOnce = 16;  // taken from malloc together

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* freeLists[Classes + 1];
// The size class of each page of the 32-bit address space; 0: not one of ours.
std::uint8_t pageClass[(std::uint64_t{1} << 32) >> PageBits];
std::uintptr_t spare = 0, spareEnd = 0;  // pages taken from malloc and not given a class yet

std::size_t ClassOf(std::size_t size) { return size == 0 ? 1 : (size + Granule - 1) / Granule; }

bool AddPage(std::size_t cls) {
    if (spare == spareEnd) {
        void* pages = std::aligned_alloc(PageSize, PageSize * PagesAtOnce);
        if (!pages) return false;
        spare = reinterpret_cast<std::uintptr_t>(pages);
        spareEnd = spare + PageSize * PagesAtOnce;
    }
    const std::uintptr_t page = spare;
    spare += PageSize;
    pageClass[page >> PageBits] = static_cast<std::uint8_t>(cls);
    const std::size_t size = cls * Granule;
    for (std::uintptr_t at = page + (PageSize / size - 1) * size;; at -= size) {
        auto* block = reinterpret_cast<FreeBlock*>(at);
        block->next = freeLists[cls];
        freeLists[cls] = block;
        if (at == page) break;
    }
    return true;
}

void* Allocate(std::size_t size) noexcept {
    if (size > MaxSmall) return std::malloc(size);
    const std::size_t cls = ClassOf(size);
    if (!freeLists[cls] && !AddPage(cls)) return nullptr;
    FreeBlock* block = freeLists[cls];
    freeLists[cls] = block->next;
    return block;
}

void Release(void* pointer) noexcept {
    if (!pointer) return;
    const std::size_t cls = pageClass[reinterpret_cast<std::uintptr_t>(pointer) >> PageBits];
    if (cls == 0) {
        std::free(pointer);
        return;
    }
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = freeLists[cls];
    freeLists[cls] = block;
}

void* AllocateOrThrow(std::size_t size) {
    while (true) {
        if (void* pointer = Allocate(size)) return pointer;
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
    }
}

}  // namespace

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Release(pointer); }
