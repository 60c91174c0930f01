#pragma once

#include <functional>
#include <vector>

#include "platform/Input.h"

namespace platform {

// A screen control that calls its listeners when clicked while interactable.
class Button : public ScreenControl {
public:
    void AddListener(std::function<void()> listener) { onClick_.push_back(std::move(listener)); }
    void RemoveAllListeners() { onClick_.clear(); }
    void OnPointerClick() override { Click(); }
    // What a click does; also used by scripted players that press the button directly.
    void Click() {
        if (!interactable) return;
        auto listeners = onClick_;  // a listener may rebind the button
        for (auto& listener : listeners) listener();
    }

private:
    std::vector<std::function<void()>> onClick_;
};

}  // namespace platform
