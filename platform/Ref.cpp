#include "platform/Ref.h"

#include <memory>
#include <vector>

namespace platform {

namespace {
// Anchors are carved from blocks that are never given back: a reference may outlive every scene,
// even the end of the program's statics, and still read its anchor safely.
struct AnchorPool {
    static constexpr std::size_t BlockSize = 1024;
    std::vector<std::unique_ptr<Anchor[]>> blocks;
    Anchor* free = nullptr;

    Anchor* Take() {
        if (!free) {
            blocks.push_back(std::make_unique<Anchor[]>(BlockSize));
            Anchor* block = blocks.back().get();
            for (std::size_t i = 0; i < BlockSize; ++i) block[i].nextFree = i + 1 < BlockSize ? &block[i + 1] : nullptr;
            free = block;
        }
        Anchor* anchor = free;
        free = anchor->nextFree;
        return anchor;
    }
};

AnchorPool& Pool() {
    static auto* pool = new AnchorPool;  // never destroyed, see above
    return *pool;
}
}  // namespace

Anchor* Anchor::Make(Object* object) {
    Anchor* anchor = Pool().Take();
    anchor->object = object;
    anchor->holders = 1;
    return anchor;
}

void Anchor::Recycle() {
    AnchorPool& pool = Pool();
    nextFree = pool.free;
    pool.free = this;
}

}  // namespace platform
