#include "platform/ui/Animator.h"

#include "platform/Engine.h"

namespace platform {

void Animator::SetTrigger(std::string_view name) {
    lastTrigger_ = name;
    lastTriggerTime_ = gameObject().engine().clock.Time();
    // Enough history for tests and debugging without growing through a long run.
    if (history_.size() >= 64) history_.erase(history_.begin());
    history_.push_back(lastTrigger_);
}

}  // namespace platform
