#include "backend/draw/KeptItems.h"

#include <algorithm>

namespace backend {

namespace {

// How many first items two lists share.
std::size_t SameStart(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

// Fewer unchanged items than this are painted directly: the kept picture costs a full-screen copy.
constexpr std::size_t WorthKeeping = 8;

}  // namespace

KeptItems::Plan KeptItems::Next(const std::vector<DrawItem>& items) {
    const std::size_t kept = SameStart(items, kept_);
    // The first `held` items are the same in each of the last HeldLists lists.
    std::rotate(same_.begin(), same_.begin() + 1, same_.end());
    same_.back() = SameStart(items, previous_);
    const std::size_t held = *std::min_element(same_.begin(), same_.end());
    Plan plan;
    if (!kept_.empty() && kept == kept_.size() && held < kept + WorthKeeping) {
        plan.count = kept;
    } else if (held >= WorthKeeping) {
        // Painted again once more of the start has held still, or once a kept item changed.
        plan = {held, true};
        kept_.assign(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(held));
    } else {
        kept_.clear();
    }
    previous_ = items;
    return plan;
}

}  // namespace backend
